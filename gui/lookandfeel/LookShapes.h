#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small shapes several knob and slider looks build the same way. Every function takes plain
    numbers and quietly gives an empty path or draws nothing where a size is zero, negative or not
    finite, so no look ever hands the renderer a NaN. */
class LookShapes
{
public:
    LookShapes() = delete;

    /** An arc about (cx, cy) from angle `from` to `to` (radians, clockwise from twelve o'clock),
        started as a new sub-path. */
    static juce::Path arc (float cx, float cy, float radius, double from, double to);

    /** Fills the outline of the arc stroked with the given stroke; an arc of no length, a radius
        of zero or less, or a stroke of no thickness draws nothing. */
    static void strokeArc (juce::Graphics&, float cx, float cy, float radius, double from,
                           double to, const juce::PathStrokeType&, juce::Colour);

    /** A rectangle given about the origin, turned by angle and moved to (cx, cy). */
    static juce::Path turnedRectangle (juce::Rectangle<float> aboutOrigin, float angle,
                                       float cx, float cy);

    /** The closed five-cornered thumb hanging from the top edge: its tip at (x, tipY), its sides
        halfWidth either side down to shoulderY, its top at y = 1. */
    static juce::Path hangingThumb (float x, float tipY, float halfWidth, float shoulderY);

    /** A copy of path fitted into area (stretched unless proportions are kept) and stroked; an
        empty area or stroke draws nothing. */
    static void strokeFitted (juce::Graphics&, const juce::Path& path, juce::Rectangle<float> area,
                              bool keepProportions, float thickness, juce::Colour);

    /** Two vertical lines along the left and right edges of a w x h widget. */
    static void edgeLines (juce::Graphics&, float w, float h, float thickness, juce::Colour);

    /** Whether every number is finite and the rectangle has some area. */
    static bool usable (juce::Rectangle<float> r) { return r.isFinite() && ! r.isEmpty(); }
};
