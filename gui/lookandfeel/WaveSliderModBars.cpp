/*
 * Works out and paints one horizontal bar per modulation slot on a slider. Plain functions turn
 * sizes into two stacked bands and turn a depth into one or two x ranges, and draw joins them with
 * the depth, polarity and colour stored on the slider. The caller picks the total band height, for
 * which two helpers here give values, and passes in the thumb position and the track.
 */
#include "gui/lookandfeel/WaveSliderModBars.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
using Shade = KnobArcGeometry::Shade;

constexpr float bandTopFactor = 0.08f;   // of the height
constexpr float firstSlotShare = 0.47f;
constexpr float lengthFactor = 0.85f;    // of the width, at full depth
constexpr auto defaultColour = "0xff202020";

// NaN and infinity count as 0 as well, so a bad size ends as a band of no height, which draw
// skips.
float atLeastZero (float v) { return std::isfinite (v) ? juce::jmax (v, 0.0f) : 0.0f; }
} // namespace

std::array<WaveSliderModBars::Band, 2> WaveSliderModBars::bands (float h, float total)
{
    const auto top = bandTopFactor * atLeastZero (h);
    total = atLeastZero (total);
    // The second band is pushed to the bottom of the total and is no taller than the first, which
    // leaves a small gap. With h 100 and total 20 the bands are 8 to 17.4 and 18.6 to 28.
    const auto first = juce::jmin (firstSlotShare * total, total);
    const auto second = juce::jmin (total - first, first);

    return { { { top, first }, { top + total - second, second } } };
}

float WaveSliderModBars::waveMorphBandHeight (float h)
{
    return atLeastZero (1.2f * 0.26f * h);
}

float WaveSliderModBars::pulseWidthBandHeight (float h)
{
    // The floor makes this height move in steps: h 50 gives 50 - 2 x 18 = 14, times 1.2 is 16.8.
    h = atLeastZero (h);
    return 1.2f * atLeastZero (h - 2.0f * std::floor (0.37f * h));
}

WaveSliderModBars::Segments WaveSliderModBars::segments (Style style, float origin, double depth,
                                                         bool bipolarSource, float w, float trackX,
                                                         float trackWidth)
{
    Segments s;

    // Depth 0 has to leave here, because the extra pixel added to the length below would still
    // draw a stub.
    if (depth == 0.0 || ! std::isfinite (depth) || ! std::isfinite (origin))
        return s;

    auto length = lengthFactor * atLeastZero (w) * (float) std::abs (juce::jlimit (-1.0, 1.0, depth));

    if (style == Style::oneColour)
        length = std::floor (length);

    // The bar reaches one pixel beyond its length before the track cuts it off. With w 100, origin
    // 50, depth 0.5 and a track from 0 to 100, the length is 42.5 and the ends are 6.5 and 93.5.
    const auto left = juce::jmax (trackX, origin - 1.0f - length);
    const auto right = juce::jmin (origin + 1.0f + length, trackX + trackWidth);

    if (bipolarSource && style == Style::shadedHalves)
    {
        const auto rising = depth > 0.0;
        s.parts[0] = { left, origin, rising ? Shade::darker : Shade::brighter };
        s.parts[1] = { origin, right, rising ? Shade::brighter : Shade::darker };
        s.count = 2;
    }
    else if (bipolarSource)
    {
        s.parts[0] = { left, right, Shade::plain };
        s.count = 1;
    }
    else
    {
        s.parts[0] = { origin, depth > 0.0 ? right : left, Shade::plain };
        s.count = 1;
    }

    return s;
}

void WaveSliderModBars::draw (juce::Graphics& g, const juce::Slider& slider, Style style, float origin,
                              float bandHeight, float trackX, float trackWidth)
{
    static const juce::Identifier depthKeys[] = { "Mod1", "Mod2" };
    static const juce::Identifier polarityKeys[] = { "polindex1", "polindex2" };
    static const juce::Identifier colourKeys[] = { "mod1trkcolor", "mod2trkcolor" };

    const auto w = (float) slider.getWidth();
    const auto slotBands = bands ((float) slider.getHeight(), bandHeight);

    for (size_t slot = 0; slot < slotBands.size(); ++slot)
    {
        const auto band = slotBands[slot];
        const auto bar = segments (style, origin, WidgetLookFrame::readDouble (slider, depthKeys[slot], 0.0),
                                   WidgetLookFrame::readInt (slider, polarityKeys[slot], 0) == 1, w,
                                   trackX, trackWidth);
        const auto colour = WidgetLookFrame::readColour (slider, colourKeys[slot], defaultColour);
        // The line is centred in its band and fills half of its height, so a quarter stays free
        // above and below.
        const auto y = band.top + band.height / 2.0f;
        const auto thickness = band.height / 2.0f;

        if (thickness <= 0.0f)
            continue;

        for (int i = 0; i < bar.count; ++i)
        {
            const auto& part = bar.parts[(size_t) i];

            if (part.from == part.to)
                continue;

            juce::Path line;
            line.addLineSegment ({ part.from, y, part.to, y }, thickness);
            g.setColour (KnobArcGeometry::shaded (colour, part.shade));
            g.fillPath (line);
        }
    }
}
