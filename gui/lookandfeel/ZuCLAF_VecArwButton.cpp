/*
 * Draws an arrow button entirely in the background callback, with the button's text serving as the
 * direction switch rather than a caption. Both boxes come from the button's size, the arrow's
 * being derived from the hover frame's.
 */
#include "gui/lookandfeel/ZuCLAF_VecArwButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "resources/icons/ZuIconData.h"

juce::Rectangle<float> ZuCLAF_VecArwButton::frameArea (float width, float height)
{
    return juce::Rectangle<float> (juce::jmax (0.0f, width), juce::jmax (0.0f, height)).reduced (1.0f);
}

juce::Rectangle<float> ZuCLAF_VecArwButton::arrowBox (float width, float height)
{
    const auto frame = frameArea (width, height);
    // The height sets the margin on all sides, so a wide button keeps even margins: 30 x 20 gives
    // a frame of 28 x 18 and a box of 24.4 x 14.4.
    return frame.reduced (0.1f * frame.getHeight());
}

void ZuCLAF_VecArwButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    if (! b.isEnabled())
        return;

    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto arrow = b.getButtonText() == "<" ? IconLookFrame::load (ZuIconData::svgArwL)
                                                : IconLookFrame::load (ZuIconData::svgArwR);

    IconLookFrame::fill (g, IconLookFrame::fitted (arrow, arrowBox (w, h)),
                         b.findColour (b.isDown() ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId));

    if (highlighted)
    {
        // withAlpha replaces the text-off colour's own alpha, so the frame is equally faint
        // whatever that colour's transparency.
        g.setColour (b.findColour (juce::TextButton::textColourOffId).withAlpha (hoverFrameAlpha));
        g.drawRect (frameArea (w, h), 1.0f);
    }
}
