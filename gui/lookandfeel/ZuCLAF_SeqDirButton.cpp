#include "gui/lookandfeel/ZuCLAF_SeqDirButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/SelectorSegmentLook.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float arrowInsetFactor = 0.31f;
constexpr float captionMarginFactor = 0.12f;   // of the height, at least 2 px a side
constexpr float captionFitScale = 0.85f;       // squeeze a caption may take before its font shrinks
} // namespace

juce::Rectangle<int> ZuCLAF_SeqDirButton::arrowBox (int width, int height)
{
    const auto h = juce::jmax (0, height);
    return juce::Rectangle<int> (juce::jmax (0, width), h).reduced ((int) (arrowInsetFactor * (float) h));
}

void ZuCLAF_SeqDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool down)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));
    SelectorSegmentLook::drawBody (g, b, cornerSize, highlighted, down);
}

void ZuCLAF_SeqDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;

    const auto text = b.getButtonText();
    const auto colour = SelectorSegmentLook::iconColour (b);

    if (text == ">" || text == "<")
    {
        const auto arrow = text == ">" ? IconLookFrame::load (ZuIconData::arrowRightSvgData)
                                       : IconLookFrame::load (ZuIconData::arrowLeftSvgData);
        IconLookFrame::fill (g, IconLookFrame::fitted (arrow, arrowBox (b.getWidth(), b.getHeight()).toFloat()),
                             colour);
        return;
    }

    // The caption keeps a margin inside its segment rather than running from edge to edge,
    // and takes a smaller font before it is squeezed out of shape.
    const auto area = b.getLocalBounds().reduced (juce::jmax (2, (int) (captionMarginFactor * (float) b.getHeight())), 0);
    const auto font = WidgetLookFrame::shrunkToFit (
        ButtonLookFrame::captionFont (*this, "SemiBold", (float) b.getHeight(),
                                      WidgetLookFrame::readFloat (b, "fontsizefactor", defaultFontFactor),
                                      ButtonLookFrame::HeightIs::fontHeight),
        { text }, (float) area.getWidth(), captionFitScale);
    ButtonLookFrame::drawCaption (g, text, area, font, colour);
}
