#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

#include <optional>
#include <utility>

/** The small flat knob of the modulation-unit panels: an open track, a pointer bar across a
    disc that fills while the mouse is over it, a value arc over the track, the caption below and
    optionally the value text under it ("valDispFlag" 1). A bipolar knob ("centerFlag" 1) splits
    its track at the top, shows a marker triangle above the knob and grows its value arc from the
    top outwards, leaving a dead zone around the centre; its "-" and "+" marks hide under the
    mouse. A disabled knob, or one named "----", shows no value and "----" on both lines.

    Properties: "centerFlag", "valDispFlag", "textyfactor" (default 1.0), "fontsize" and
    "fontsize2" (default 0.58 each). No background is painted. */
class ZuCLAF_FlatKnob : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatKnob() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    //==============================================================================
    struct Layout
    {
        int side;              ///< s, the knob square's side
        int textTop, textHeight;
        float cx, cy, radius;  ///< knob centre and radius r
        float trackRadius;     ///< 0.9 r
        float stroke;          ///< arc thickness from the width argument
        float discDiameter;    ///< the disc around the pointer
    };

    static Layout layout (float w, float h, float width, float textYFactor);

    /** The value arc (from, to) in radians, or none: from the start to the pointer, or for a
        bipolar knob from 0.08 pi off the top outwards, none within 0.08 pi of the centre. */
    static std::optional<std::pair<double, double>> valueArc (float proportion, float rotaryStart,
                                                              float rotaryEnd, bool bipolar);

    /** Value line height: the rounded-down half of the text height; the caption takes the rest. */
    static int valueLineHeight (int textHeight) { return juce::jmin (textHeight / 2, textHeight); }

    /** The band of the "-" and "+" marks for a knob of diameter d (from the widget's top). */
    static juce::Rectangle<int> endMarkBand (float w, float diameter);

    static constexpr double trackStart = 1.3 * juce::MathConstants<double>::pi;
    static constexpr double trackEnd = 2.7 * juce::MathConstants<double>::pi;
    static constexpr double splitLeftEnd = 1.92 * juce::MathConstants<double>::pi;
    static constexpr double splitRightStart = 2.08 * juce::MathConstants<double>::pi;
    static constexpr double deadZone = 0.08 * juce::MathConstants<double>::pi;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatKnob)
};
