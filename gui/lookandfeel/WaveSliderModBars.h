#pragma once

#include "gui/lookandfeel/KnobArcGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The modulation bars of the two wave-shape sliders: per slot ("Mod1", "Mod2") a horizontal bar
    near the top that runs from the thumb as far as the depth carries it, never past the track's
    ends, in the slot's source colour ("mod1trkcolor", "mod2trkcolor"). A bipolar slot ("polindex1",
    "polindex2" exactly 1) runs both ways. */
class WaveSliderModBars
{
public:
    WaveSliderModBars() = delete;

    enum class Style
    {
        shadedHalves,   ///< exact lengths; a bipolar bar has a darker and a brighter half
        oneColour       ///< lengths cut to whole pixels; a bipolar bar is one colour
    };

    struct Band
    {
        float top, height;
    };

    /** Slot 1 takes the upper 47 % of a band of the given total height starting at 0.08 h, slot 2
        at most as much below it. */
    static std::array<Band, 2> bands (float h, float total);

    static float waveMorphBandHeight (float h);
    static float pulseWidthBandHeight (float h);

    struct Segment
    {
        float from, to;
        KnobArcGeometry::Shade shade;
    };

    struct Segments
    {
        std::array<Segment, 2> parts {};
        int count = 0;
    };

    /** The bar of one slot from origin along a track [trackX, trackX + trackWidth] in a widget w
        wide; depth 0 gives none. */
    static Segments segments (Style, float origin, double depth, bool bipolarSource, float w,
                              float trackX, float trackWidth);

    /** Draws both slots' bars. */
    static void draw (juce::Graphics&, const juce::Slider&, Style, float origin, float bandHeight,
                      float trackX, float trackWidth);
};
