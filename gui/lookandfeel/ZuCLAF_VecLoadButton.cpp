/*
 * Paints a flat button with a fixed caption: the background pass draws fill, box and outline, and
 * the text pass writes the word over them. Pressing changes the box and the word, hovering changes
 * the outline, so the two can show together.
 */
#include "gui/lookandfeel/ZuCLAF_VecLoadButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

void ZuCLAF_VecLoadButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool down)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", juce::Colours::black.toString()));

    const auto box = b.getLocalBounds().toFloat().reduced (0.5f);

    // A button 1 pixel wide or high leaves no box after the inset, so it shows just the background
    // colour.
    if (box.isEmpty())
        return;

    const auto enabled = b.isEnabled();
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (enabled && down ? onColour : b.findColour (juce::TextButton::buttonColourId));
    g.fillRect (box);

    // A disabled button takes the other branch and keeps its plain outline.
    if (enabled && highlighted)
    {
        g.setColour (onColour);
        g.drawRect (box, hoverOutlineWidth);
    }
    else
    {
        g.setColour (WidgetLookFrame::readColour (b, "outlinecolor", "0xff000000"));
        g.drawRect (box, 1.0f);
    }
}

void ZuCLAF_VecLoadButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool down)
{
    const auto font = ButtonLookFrame::captionFont (*this, "Medium", (float) b.getHeight(),
                                                    WidgetLookFrame::readFloat (b, "fontsizefactor", defaultFontFactor),
                                                    ButtonLookFrame::HeightIs::fontHeight);
    // The caption is a literal; changing the button's text has no effect here.
    ButtonLookFrame::drawCaption (g, "Load", b.getLocalBounds(), font,
                                  b.findColour (ButtonLookFrame::captionColourId (down)));
}
