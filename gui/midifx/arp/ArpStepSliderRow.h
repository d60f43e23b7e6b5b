#pragma once

#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The 32 step sliders of an arpeggiator lane and the mouse routing they share. The sliders take
    no mouse events themselves: the row hands each event to the step under the pointer, and a
    drag picks its step by x alone, so one sweep sets every step it crosses to the pointer's
    height. Subclasses lay the steps out and colour them. Message thread only. */
class ArpStepSliderRow : public ZuGuiBase
{
public:
    static constexpr int numSteps = 32;

    ArpStepSliderRow();
    ~ArpStepSliderRow() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** Binds step k (1..32) to the parameter prefix + k. */
    void bindSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix);
    /** Shows exactly the first n steps; hidden steps keep their values. */
    void setStepSize (int n);
    /** Enables step j exactly when entry j is set (for at most 32 entries). */
    void setStepOnOffList (std::vector<bool> stepsOn);
    /** Rotates the values of the steps in the range by one place: 0 left, 1 right. */
    void stepShift (int direction, juce::Range<int> steps);
    /** Sets steps from prefix + k properties present in the tree, plus the offset. */
    void restoreSteps (const juce::ValueTree& tree, const juce::String& prefix, float offset);
    void setAllSteps (double value);

    /** The enabled, visible step whose rectangle holds the point, or none. */
    juce::Slider* getSliderAtLocation (juce::Point<int> p);

    int getStepCount() const noexcept { return stepCount; }
    juce::Slider& step (int index) { return sliders[(size_t) index]; }
    const juce::RectangleList<int>& getStepRects() const noexcept { return stepRects; }
    void setStepRects (const juce::RectangleList<int>& rects) { stepRects = rects; }

protected:
    /** Gives each step its rectangle and sets the probe line and drag limits from them. */
    void placeSteps (int topOffset, int probeHeight);

    /** A step: a vertical bar, born without the text box a default slider makes and drops. */
    struct StepSlider : juce::Slider
    {
        StepSlider() : juce::Slider (LinearBarVertical, NoTextBox) {}
    };

    std::array<StepSlider, numSteps> sliders;
    juce::RectangleList<int> stepRects;
    int stepCount = 16;
    int stepTop = 0, probeY = 0, dragMinX = 1, dragMaxX = -1;

private:
    void hand (juce::Slider& s, const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&));

    juce::Slider* active = nullptr;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpStepSliderRow)
};
