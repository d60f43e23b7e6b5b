/*
 * Draws a vertical slider in one of two forms chosen by the component's name. "Oct" gives a column
 * of five cells with the chosen one lit and labelled; other names give an outlined lane filled
 * from the value line down, with the name at the top and, for some names, a percentage at the
 * bottom. The name is therefore both caption and switch, and renaming a slider changes how it is
 * drawn.
 */
#include "gui/lookandfeel/ZuCLAF_ArpMSlider.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr int octaveCells = 5;

bool showsPercent (const juce::String& name)
{
    return name == "Vel" || name == "Gate" || name == "Prob" || name == "Mod";
}

void drawOctaveCells (juce::Graphics& g, juce::LookAndFeel& look, juce::Slider& s, juce::Colour track)
{
    const auto w = (float) juce::jmax (0, s.getWidth() - 1);
    // The cells share the height less one pixel at top and bottom: a slider 102 high has cells of
    // 20 between y 1 and 101.
    const auto cellH = 0.2f * (float) juce::jmax (0, s.getHeight() - 2);
    const auto v = juce::jlimit (0, 4, (int) s.getValue());
    // Cells are counted from the top while values grow upwards, so the index is flipped. Value 4
    // lights cell 0 with "+2", value 2 the middle cell with "0", and value 0 the last cell with
    // "-2".
    const auto selected = 4 - v;
    const auto n = v - 2;
    const auto label = (v > 2 ? "+" : "") + juce::String (n);

    for (auto i = 0; i < octaveCells; ++i)
    {
        const juce::Rectangle<float> cell { 0.5f, 1.0f + (float) i * cellH, w, cellH };
        if (i != selected)
        {
            g.setColour (track.withAlpha (0.3f));
            g.drawRect (cell, 0.5f);
        }
        else if (s.isEnabled())
        {
            g.setColour (track.withAlpha (0.25f));
            g.fillRect (cell);
            g.setColour (track.brighter (0.5f));
            g.drawRect (cell, 0.5f);
            WidgetLookFrame::drawFittedText (g, label, cell.toNearestInt(),
                                             WidgetLookFrame::fontWithPointHeight (look, "Medium", 0.98f * cellH),
                                             track.brighter (0.5f), juce::Justification::centred, 0.3f);
        }
    }
}
} // namespace

void ZuCLAF_ArpMSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle, juce::Slider& s)
{
    g.fillAll (s.findColour (juce::Slider::backgroundColourId));
    const auto track = s.findColour (juce::Slider::trackColourId);
    const auto name = s.getName();

    if (name == "Oct")
    {
        drawOctaveCells (g, *this, s, track);
        return;
    }

    const auto m = 0.03f * (float) width;
    const auto left = (float) x + m;
    const auto laneW = juce::jmax ((float) width - 2.0f * m, 0.0f);
    const juce::Rectangle<float> cell { left, (float) y, laneW, (float) height };

    g.setColour (track.withAlpha (0.4f));
    g.drawRect (cell, 0.5f);

    // A disabled slider, or one whose position is not finite, shows just the background and the
    // outline.
    if (! s.isEnabled() || ! std::isfinite (sliderPos))
        return;

    const auto bright = track.brighter (0.7f);
    g.setColour (track.withAlpha (0.08f));
    // The height is held at 0 or above in case the position lies below the lane. With y 0, height
    // 100 and position 30 the fill is 70 high.
    g.fillRect (juce::Rectangle<float> { left, sliderPos, laneW, juce::jmax (0.0f, (float) (y + height) - sliderPos) });
    g.setColour (bright);
    g.drawLine (left, sliderPos, left + laneW, sliderPos, 1.2f);

    const auto w = (float) s.getWidth(), h = (float) s.getHeight();
    const auto narrow = w < h;
    const juce::Rectangle<float> area { left, (float) y + 0.1f * (float) height, laneW, 0.8f * (float) height };
    // In a narrow slider the width limits the font too: 40 x 100 gives the smaller of 17.2 and 33.
    const auto nameFont = WidgetLookFrame::fontWithPointHeight (
        *this, "Medium", narrow ? juce::jmin (0.43f * w, 0.33f * h) : 0.26f * h);
    const auto valueFont = WidgetLookFrame::fontWithPointHeight (
        *this, "Medium", narrow ? juce::jmin (0.43f * w, 0.31f * h) : 0.31f * h);
    // A value of 0.5 reads "50"; names outside the percent list get an empty text, which adds no
    // glyphs.
    const auto valueText = showsPercent (name) ? juce::String (juce::roundToInt (s.getValue() * 100.0)) : juce::String();

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (nameFont, name, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centredTop, 1, 0.3f);
    glyphs.addFittedText (valueFont, valueText, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centredBottom, 1, 0.3f);
    // Both texts go into one path and are filled once, so overlapping glyphs do not build up a
    // stronger tint.
    juce::Path text;
    glyphs.createPath (text);
    g.setColour (bright.withAlpha (0.4f));
    g.fillPath (text);
}
