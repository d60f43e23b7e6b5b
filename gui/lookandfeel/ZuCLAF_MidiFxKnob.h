#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The knob of the MIDI-effect knob units: in the top-left square of the widget, a thick track arc in "thumboutlinecolor", a thin outer ring, a dark body with a gradient disc and a pointer while active (enabled and named), the name and optionally ("valDispFlag" 1) the value text below it, and for a bipolar knob ("centerFlag" 1) a 12 o'clock mark plus "-" and "+" signs that hide under the mouse. A disabled or unnamed ("----") knob shows a grey body and "----". */
class ZuCLAF_MidiFxKnob : public ZuCLAF_Base
{
public:
    ZuCLAF_MidiFxKnob() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    double arcStart = 1.25, arcEnd = 2.75;   // the arcs' own range, in multiples of pi

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MidiFxKnob)
};
