#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The value control of the modulatable controls: a slider that ignores the right button (the
    slot knobs beside it own that gesture), can snap to a centre detent, and repaints whenever one
    of its three modulation values changes (they refer to the slots' depth values, so the rings
    it draws follow the slot knobs). */
class ZuValueKnob : public juce::Slider,
                    private juce::Value::Listener
{
public:
    ZuValueKnob();
    ~ZuValueKnob() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    double snapValue (double attemptedValue, DragMode) override;

    /** Values inside [low, high) snap to `centre` while `on`. */
    void setSnap (bool on, double centre, double low, double high);

    juce::String paramId;                       // the bound parameter's ID
    std::array<juce::Value, 3> modValues;       // slot depths; a change repaints

    using juce::Slider::valueChanged;

private:
    void valueChanged (juce::Value&) override { repaint(); }

    bool snapOn = false;
    double snapCentre = 0.5, snapLow = 0.49, snapHigh = 0.51;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuValueKnob)
};
