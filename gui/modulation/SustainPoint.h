#pragma once

#include "gui/modulation/MpenvConstrainer.h"

#include <functional>

/** The sustain handle: a marker on the top edge of the envelope editor that the user drags
    sideways. It reports its resting place 100 ms after the last move, so a drag writes the
    sustain parameter once rather than on every pixel. */
class SustainPoint : public juce::Component, private juce::Timer
{
public:
    SustainPoint();
    ~SustainPoint() override;

    MpenvConstrainer constrainer;
    /** Called when the handle has come to rest after a drag. */
    std::function<void()> onSettled;
    /** Called on release so the editor can redraw its sustain line. */
    std::function<void()> onReleased;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr juce::uint32 markerColour = 0xffdddddd;

private:
    void timerCallback() override;

    juce::Path marker;
    juce::Point<int> grab;
    bool grabbed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SustainPoint)
};
