/*
 * Paints a close button as a fill with a cross icon over it, choosing the cross's colour by mode
 * and state. Toggling buttons show the mouse with a wash behind the cross, others by recolouring
 * the cross. The icon is loaded and fitted anew at each paint.
 */
#include "gui/lookandfeel/ZuCLAF_CloseButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

juce::Rectangle<float> ZuCLAF_CloseButton::crossBox (float width, float height, float reduceFactor)
{
    const auto w = juce::jmax (0.0f, width), h = juce::jmax (0.0f, height);
    // The inset comes from the height alone and applies to all four sides, so a wide button gets a
    // wide box.
    return juce::Rectangle<float> (w, h).reduced (IconLookFrame::insetFromHeight (reduceFactor, h));
}

void ZuCLAF_CloseButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    // A button that is switched on gets the same cross colour as one being pressed.
    const auto active = b.isDown() || b.getToggleState();
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);
    const auto textOn = b.findColour (juce::TextButton::textColourOnId);
    const auto textOff = b.findColour (juce::TextButton::textColourOffId);

    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    juce::Colour crossColour;

    if (b.getClickingTogglesState())
    {
        if (highlighted)
        {
            g.setColour (onColour.withAlpha (hoverWashAlpha));
            g.fillRect (b.getLocalBounds());
        }

        crossColour = active ? textOn : textOff;
    }
    else
    {
        // A press outranks hovering, since both are normally true at once.
        crossColour = active ? textOn : (highlighted ? onColour : textOff);
    }

    const auto cross = IconLookFrame::fitted (IconLookFrame::load (ZuIconData::svgCloseData),
                                              crossBox ((float) b.getWidth(), (float) b.getHeight(),
                                                        WidgetLookFrame::readFloat (b, "reducefactor",
                                                                                    defaultReduceFactor)));
    // A disabled cross keeps the colour chosen above and is told apart by being outlined only.
    if (b.isEnabled())
        IconLookFrame::fill (g, cross, crossColour);
    else
        IconLookFrame::stroke (g, cross, disabledStroke, crossColour);
}
