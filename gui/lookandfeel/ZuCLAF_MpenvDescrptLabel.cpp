/*
 * Paints two fixed lines of help text in a label, whose own text is never read. lines splits the
 * height, and drawLabel sets both lines in one font, so they match in size even when their areas
 * differ by a pixel.
 */
#include "gui/lookandfeel/ZuCLAF_MpenvDescrptLabel.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float minimumHorizontalScale = 0.5f;
} // namespace

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> ZuCLAF_MpenvDescrptLabel::lines (int width,
                                                                                        int height)
{
    auto upper = juce::Rectangle<int> (0, 0, juce::jmax (0, width), juce::jmax (0, height));
    // removeFromBottom also shrinks upper, so the two areas meet without a gap or overlap. A
    // height of 25 leaves 13 above and 12 below.
    const auto lower = upper.removeFromBottom (upper.getHeight() / 2);
    return { upper, lower };
}

void ZuCLAF_MpenvDescrptLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto [upper, lower] = lines (label.getWidth(), label.getHeight());
    // At that height the default factor gives 13 x 0.6 = 7.8.
    const auto font = WidgetLookFrame::font (
        *this, WidgetLookFrame::readText (label, "fontface", "Medium"),
        WidgetLookFrame::readFloat (label, "fontsize", defaultFontFactor) * (float) upper.getHeight());
    const auto colour = label.findColour (juce::Label::textColourId);
    const auto justification = label.getJustificationType();

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    WidgetLookFrame::drawFittedText (g, upperText, upper, font, colour, justification,
                                     minimumHorizontalScale);
    WidgetLookFrame::drawFittedText (g, lowerText, lower, font, colour, justification,
                                     minimumHorizontalScale);
}
