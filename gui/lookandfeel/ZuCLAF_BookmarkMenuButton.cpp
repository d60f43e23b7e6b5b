/*
 * Paints an icon button in two passes: JUCE's text button calls drawButtonBackground first, for
 * the fill and hover frame, then drawButtonText, which draws an icon in place of the text. The
 * component name selects the icon, so renaming a button can change its picture.
 */
#include "gui/lookandfeel/ZuCLAF_BookmarkMenuButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float iconInsetFactor = 0.11f;

juce::Path iconFor (const juce::String& name)
{
    if (name == "bookmark") return IconLookFrame::load (ZuIconData::bookmarkSvgData);
    if (name == "up") return IconLookFrame::load (ZuIconData::upSvgData);
    if (name == "folder") return IconLookFrame::load (ZuIconData::folderSvgData);
    // "menu" has no test of its own and relies on this fallback.
    return IconLookFrame::load (ZuIconData::menuSvgData);
}
} // namespace

juce::Rectangle<float> ZuCLAF_BookmarkMenuButton::iconBox (float width, float height)
{
    // Negative sizes count as 0. A 30 x 20 button has insets of 3.3 and 2.2, so the box is 23.4 x
    // 15.6.
    const auto w = juce::jmax (0.0f, width), h = juce::jmax (0.0f, height);
    return juce::Rectangle<float> (w, h).reduced (iconInsetFactor * w, iconInsetFactor * h);
}

void ZuCLAF_BookmarkMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                      bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    const auto frame = b.getLocalBounds().toFloat().reduced (1.0f);

    if (highlighted && ! frame.isEmpty())
    {
        g.setColour (juce::Colour (hoverFrameColour));
        g.drawRoundedRectangle (frame, hoverFrameCorner, 1.0f);
    }
}

void ZuCLAF_BookmarkMenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    IconLookFrame::fill (g, IconLookFrame::fitted (iconFor (b.getName()),
                                                   iconBox ((float) b.getWidth(), (float) b.getHeight())),
                         b.findColour (ButtonLookFrame::captionColourId (b.isDown())));
}
