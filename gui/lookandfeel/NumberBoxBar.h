#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZuCLAF_Base;

#include <optional>

/** The value bar and outline shared by the number-box looks. A bar maps the slider's raw value
    against the box's "maxval" (and "minval"); a range of zero, or anything not finite, gives no
    bar rather than a division by zero. Bars are held within the widget, which is where the paint
    clip would cut them anyway, so a value far beyond the range still hands the renderer sane
    numbers. */
class NumberBoxBar
{
public:
    NumberBoxBar() = delete;

    /** value / maxValue, or none for a zero range. */
    static std::optional<double> ratio (double value, double maxValue);
    /** (value - minValue) / (maxValue - minValue), or none for a zero range. */
    static std::optional<double> ratio (double value, double minValue, double maxValue);

    /** Width of a bar growing from the left: inner x r, at least 0 and at most limit. */
    static float leftBarWidth (double r, float inner, float limit);

    /** A bar between the centre of an inner width starting at x = 1 and the position inner x
        position + 1, as (left, right); none at the centre itself. Both ends are held within
        [0, limit]. */
    static std::optional<juce::Range<float>> centredBar (double position, float inner, float limit);

    /** The box outline: 2 pixels wide while an enabled box is hovered, else 1; at 75 % of the
        colour's alpha while disabled. */
    static void drawOutline (juce::Graphics&, const juce::Slider&, juce::Rectangle<float> box,
                             juce::Colour);

    /** The three flat number boxes: whole-area background and "bglayercolor" layer (not for
        noBackground), the box fill, then, while enabled, the value bar ("barflag", "bipolar",
        "maxval", and "minval" for withMinimum) and the value text, and last the outline. */
    enum class Variant { standard, noBackground, withMinimum };

    static void paintBox (juce::Graphics&, juce::Slider&, ZuCLAF_Base& look, int width, int height,
                          Variant);

    /** Width of a flat box's bar from x = 0.5 in a box `width` wide (inner width width - 1): the
        value's share of the range, the range being -maxValue..maxValue for a bipolar box and
        minValue..maxValue for withMinimum. Never below 0 nor past the widget's right edge; 0 for a
        zero range. */
    static float boxBarWidth (Variant, double value, double minValue, double maxValue, bool bipolar,
                              float width);

    /** The two boxes that carry the parameter's name at the left and the value at the right (the
        value alone, centred, for an unnamed slider). Their bar is filled in the track colour and
        grows from the centre for a bipolar value ("bipolar") or, in the XY box, also for a
        unipolar one ("dispbipolar"). */
    enum class NamedVariant { parameterName, vectorXy };

    static void paintNamedBox (juce::Graphics&, juce::Slider&, ZuCLAF_Base& look, int width, int height,
                               NamedVariant);

    /** The bar of a named box over the inner width (box width - 2) as (left, right), or none. */
    static std::optional<juce::Range<float>> namedBar (NamedVariant, double value, double rangeStart,
                                                       double maxValue, bool bipolar, bool displayBipolar,
                                                       float width);

    /** The side margin of a named box's text area, at least 2 pixels. */
    static int namedTextMargin (NamedVariant, int localWidth);

    /** Outline thickness and alpha factor for the states. */
    static float outlineThickness (bool enabled, bool hovered) { return enabled && hovered ? 2.0f : 1.0f; }
    static float outlineAlpha (bool enabled) { return enabled ? 1.0f : 0.75f; }
};
