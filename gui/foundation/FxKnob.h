#pragma once

#include "gui/foundation/FxUnitShared.h"
#include "gui/foundation/ZuSlider.h"

#include <array>

/** The editor's knob: a right click opens the MIDI-learn window for paramID, a drag can snap to
    a centre, and three modulation-depth values the owner binds repaint it when they change. */
class FxKnob : public ZuSlider,
               public juce::Value::Listener
{
public:
    FxKnob() = default;
    ~FxKnob() override;

    void mouseDown (const juce::MouseEvent&) override;
    /** The snap target for a value inside [snapRangeLow, snapRangeHigh) while snapToCenter is
        set; any other value unchanged. */
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    using juce::Slider::valueChanged;
    void valueChanged (juce::Value&) override;

    bool snapToCenter = false;
    double snapTarget = 0.5;
    juce::String paramID;          // the bound parameter; the owner sets it after binding
    double snapRangeLow = 0.49;    // inclusive
    double snapRangeHigh = 0.51;   // exclusive
    std::array<juce::Value, 3> modDepthValues;

private:
    juce::SharedResourcePointer<FxUnitShared> unitShared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxKnob)
};
