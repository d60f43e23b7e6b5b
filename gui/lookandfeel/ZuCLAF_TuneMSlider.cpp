/*
 * Paints a slider as a column of cells, working from its value and bounds and ignoring the
 * positions JUCE passes in. Cells are numbered from the top while values grow upwards, so value v
 * lights cell 24 - v. Later steps paint over earlier ones: grid, centre outline, lit cell, label.
 */
#include "gui/lookandfeel/ZuCLAF_TuneMSlider.h"

namespace
{
const juce::Colour cellOutline { 0xff383838 };
const juce::Colour centreOutline { 0xff656565 };
constexpr int centreCell = 12;
constexpr int labelDistance = 6;
constexpr float labelHeightFactor = 5.1f;
} // namespace

void ZuCLAF_TuneMSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& s)
{
    g.fillAll (s.findColour (juce::Slider::backgroundColourId));
    if (! s.isEnabled())
        return;

    const auto w = (float) juce::jmax (0, s.getWidth() - 1);
    const auto h = (float) s.getHeight();
    const auto cellH = 0.04f * h;
    // 25 cells of 0.04 x the height fill it, so this comes out at about 0.
    const auto top = (h - (float) cellCount * cellH) / 2.0f;
    const auto cell = [&] (int i) { return juce::Rectangle<float> { 0.5f, top + (float) i * cellH, w, cellH }; };

    g.setColour (cellOutline);
    for (auto i = 0; i < cellCount; ++i)
        g.drawRect (cell (i), 0.5f);

    g.setColour (centreOutline);
    g.drawRect (cell (centreCell), 0.8f);

    // Fractions are cut off and values outside 0..24 held to the ends, so the lit cell exists.
    const auto v = juce::jlimit (0, cellCount - 1, (int) s.getValue());
    g.setColour (s.findColour (juce::Slider::thumbColourId));
    g.fillRect (cell (cellCount - 1 - v));

    const auto t = v - centreCell;
    if (t == 0)
        return;

    // The label sits six cells from the lit one, on the side of the centre, so it never leaves
    // the column.
    const auto labelCell = t > 0 ? cellCount - 1 - v + labelDistance : cellCount - 1 - v - labelDistance;
    // Value 19 is "+7": cell 5 lit, label at 11. Value 5 is "-7": cell 19 lit, label at 13; the
    // number brings its own minus.
    drawText (g, (t > 0 ? "+" : "") + juce::String (t), "Medium", cell (labelCell), labelHeightFactor,
              s.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred);
}
