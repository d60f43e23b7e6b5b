/*
 * Paints a die icon as the whole face of a button. The icon is parsed once in the constructor, and
 * each paint fits that path into the rectangle from dieBox, so diePath itself stays unscaled for
 * buttons of any size.
 */
#include "gui/lookandfeel/ZuCLAF_RcButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "resources/icons/ZuIconData.h"

#include <cmath>

namespace
{
constexpr float outerInsetFactor = 0.08f;
constexpr float minimumOuterInset = 1.0f;
constexpr float innerInsetFactor = 0.05f;

float nearestEven (float v)
{
    return std::nearbyint (v);   // the default rounding mode sends halves to the even neighbour
}
} // namespace

ZuCLAF_RcButton::ZuCLAF_RcButton()
    : diePath (IconLookFrame::load (ZuIconData::diceSvgData))
{
}

juce::Rectangle<float> ZuCLAF_RcButton::dieBox (float width, float height)
{
    const juce::Rectangle<float> bounds (juce::jmax (0.0f, width), juce::jmax (0.0f, height));
    // For 40 x 30 the insets are 2.4 and then 1.26, giving 3.66, 3.66, 32.68 and 22.68, which
    // round to { 4, 4, 33, 23 }. Below a height of 12.5 the one-pixel minimum takes over.
    const auto outer = bounds.reduced (juce::jmax (outerInsetFactor * bounds.getHeight(), minimumOuterInset));
    const auto inner = outer.reduced (innerInsetFactor * outer.getHeight());

    // Whole pixels keep the pips crisp.
    return { nearestEven (inner.getX()), nearestEven (inner.getY()), nearestEven (inner.getWidth()),
             nearestEven (inner.getHeight()) };
}

void ZuCLAF_RcButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                            bool highlighted, bool)
{
    const auto bounds = b.getLocalBounds().toFloat();
    const auto offColour = b.findColour (juce::TextButton::textColourOffId);
    const auto colour = b.isDown() ? b.findColour (juce::TextButton::textColourOnId) : offColour;
    const auto die = IconLookFrame::fitted (diePath, dieBox (bounds.getWidth(), bounds.getHeight()));

    if (! b.isEnabled())
    {
        IconLookFrame::stroke (g, die, disabledStroke, colour);
        return;
    }

    IconLookFrame::fill (g, die, colour);

    if (highlighted)
    {
        // The frame follows the button's bounds, not the die, and keeps the text-off colour even
        // while the die shows the pressed one.
        g.setColour (offColour.withAlpha (hoverFrameAlpha));
        g.drawRect (bounds, 1.0f);
    }
}
