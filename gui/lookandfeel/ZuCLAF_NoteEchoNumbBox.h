#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The note echo's step-shift boxes: the bare value text in "SemiBold" at a point height of "fontsize" x the height (default 0.7), faint when disabled, with a 1 px frame while enabled under the mouse. */
class ZuCLAF_NoteEchoNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_NoteEchoNumbBox() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_NoteEchoNumbBox)
};
