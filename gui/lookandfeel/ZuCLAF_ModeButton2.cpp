/*
 * Paints the two names one above the other, leaving their text, colours and drawing order to
 * ZuCLAF_ModeButton::drawNames. This look supplies only the two areas, the font and its own hover
 * lines.
 */
#include "gui/lookandfeel/ZuCLAF_ModeButton2.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_ModeButton.h"

namespace
{
// Both areas and the font size come from this one value, so they stay in step. A height of 25
// gives 12: the halves cover rows 0 to 11 and 12 to 23.
int halfOf (int h)
{
    return juce::jmax (0, (int) (0.5f * (float) h));
}
} // namespace

juce::Rectangle<int> ZuCLAF_ModeButton2::topHalf (int w, int h)
{
    return { 0, 0, w, halfOf (h) };
}

juce::Rectangle<int> ZuCLAF_ModeButton2::bottomHalf (int w, int h)
{
    return { 0, halfOf (h), w, halfOf (h) };
}

void ZuCLAF_ModeButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    if (! highlighted)
        return;

    // Centred on the edges themselves, so half of each line falls inside the button.
    const auto r = b.getLocalBounds().toFloat();
    g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
    g.drawLine ({ r.getTopLeft(), r.getTopRight() }, 1.0f);
    g.drawLine ({ r.getBottomLeft(), r.getBottomRight() }, 1.0f);
}

void ZuCLAF_ModeButton2::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto w = b.getWidth(), h = b.getHeight();
    // Sized from one half and not the whole button: at a height of 40 and the default factor the
    // font height is 16.
    const auto font = ButtonLookFrame::captionFont (
        *this, "SemiBold", (float) halfOf (h),
        WidgetLookFrame::readFloat (b, "fontsize", ZuCLAF_ModeButton::defaultFontFactor),
        ButtonLookFrame::HeightIs::fontHeight);

    ZuCLAF_ModeButton::drawNames (g, b, { topHalf (w, h), bottomHalf (w, h) }, font);
}
