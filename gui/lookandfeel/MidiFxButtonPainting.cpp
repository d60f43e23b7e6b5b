/*
 * Computes icon boxes and paints backgrounds for buttons, with every inset going through
 * reducedBy. drawReducibleIconToggle paints from back to front: background, optional frame, then
 * the icon fitted into the box from reducibleIconArea.
 */
#include "gui/lookandfeel/MidiFxButtonPainting.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float marginFactor = 0.08f;
constexpr float minimumMargin = 1.0f;
} // namespace

juce::Rectangle<float> MidiFxButtonPainting::reducedBy (juce::Rectangle<float> r, float d)
{
    return { r.getX() + d, r.getY() + d, juce::jmax (0.0f, r.getWidth() - 2.0f * d),
             juce::jmax (0.0f, r.getHeight() - 2.0f * d) };
}

juce::Rectangle<float> MidiFxButtonPainting::reducibleIconArea (const juce::Button& b)
{
    auto area = reducedBy (b.getLocalBounds().toFloat(), 1.0f);

    if (b.getProperties().contains ("reduce"))
    {
        const auto factor = WidgetLookFrame::readFloat (b, "reduce", 0.0f);
        // The inset is a share of the height already reduced by 1 pixel. A 40 x 22 button gives 38
        // x 20, and a factor of 0.1 then takes 2 from each side, leaving 34 x 16 at (3, 3). From
        // 0.5 upwards no height is left.
        if (factor > 0.0f)
            area = reducedBy (area, juce::jmin (factor, 1.0f) * area.getHeight());
    }

    return area;
}

void MidiFxButtonPainting::drawReducibleIconToggle (juce::Graphics& g, const juce::Button& b,
                                                    const juce::Path& icon, bool highlighted)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (b.getLocalBounds(), 1);
    }

    IconLookFrame::fill (g, IconLookFrame::fitted (icon, reducibleIconArea (b)),
                         ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));
}

juce::Rectangle<float> MidiFxButtonPainting::marginIconArea (const juce::Button& b)
{
    // The minimum takes over below a height of 12.5: height 50 gives 4, height 10 gives 1 instead
    // of 0.8.
    const auto d = juce::jmax (marginFactor * (float) b.getHeight(), minimumMargin);
    return reducedBy (b.getLocalBounds().toFloat(), d);
}

void MidiFxButtonPainting::fillBgColour (juce::Graphics& g, const juce::Button& b)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));
}
