#pragma once

#include "gui/foundation/KnobPathHelper.h"
#include "gui/foundation/ZuCLAF_Base.h"

#include <optional>
#include <utility>

/** The macro knob: a wide open track reaching a little past the pointer's range, a value arc over
    it, a pointer from near the centre towards the arc, the caption in "SemiBold" below, and four
    corner brackets while the mouse is over an active knob. A bipolar knob ("centerFlag" 1) leaves
    a dead zone around the centre where no arc shows and always carries its "-"/"+" marks. A
    disabled or unassigned ("----") knob keeps only its track, caption and marks.

    No background is painted. */
class ZuCLAF_FlatKnob2 : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatKnob2() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    //==============================================================================
    struct Layout
    {
        int side;                    ///< s, the knob square's side
        juce::Rectangle<int> text;   ///< caption area before its one-pixel drop
        float cx, cy, radius;        ///< knob centre and radius r
        float trackRadius;           ///< 0.95 r
        float stroke;                ///< arc thickness, at least 1
    };

    static Layout layout (float w, float h, float width);

    /** The value arc (from, to): from the track's start to the pointer, or for a bipolar knob from
        the pointer to the dead zone's edge; none for a bipolar proportion in 0.48..0.52. */
    static std::optional<std::pair<double, double>> valueArc (float proportion, float rotaryStart,
                                                              float rotaryEnd, bool bipolar);

    /** The band of the "-" and "+" marks, just below the knob's circle. */
    static juce::Rectangle<int> endMarkBand (float w, const Layout&);

    static constexpr double trackStart = 1.2 * juce::MathConstants<double>::pi;
    static constexpr double trackEnd = 2.8 * juce::MathConstants<double>::pi;
    static constexpr double deadZoneStart = 1.97 * juce::MathConstants<double>::pi;
    static constexpr double deadZoneEnd = 2.03 * juce::MathConstants<double>::pi;

private:
    KnobPathHelper frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatKnob2)
};
