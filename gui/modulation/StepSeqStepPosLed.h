#pragma once

#include "gui/foundation/ZuGuiBase.h"

#include <vector>

class StepSeqData;

/** The live position of one step-sequencer unit's running engines: in step mode the column
    under each step a sequencer is on, in envelope mode a small square at each envelope's
    position. It copies the engine's traces when the model flags them ready (no lock: the audio
    thread refills them only while the flag is clear) and polls only while showing and enabled. */
class StepSeqStepPosLed : public ZuGuiBase
{
public:
    enum DisplayMode { stepColumns = 0, envelopePositions = 1 };

    StepSeqStepPosLed (StepSeqData&, int unitIndex, juce::Colour, int displayMode);
    ~StepSeqStepPosLed() override;

    /** The column under each step bar, x counted from the first bar's left edge. */
    void setColumns (const juce::Array<juce::Rectangle<int>>& columns);

    void timerCallback (int timerID) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    enum TimerIds { copyTimer = 0, drawTimer = 1, watchTimer = 2 };
    static constexpr int pollMs = 41, watchMs = 600;

    const std::vector<int>& getHeldSteps() const noexcept       { return steps; }
    const std::vector<float>& getHeldPositions() const noexcept { return positions; }

private:
    StepSeqData& data;
    const int unitIndex, displayMode;
    int height = 0;
    bool received = false, drawMark = false;
    juce::Array<juce::Rectangle<int>> columns;
    juce::Rectangle<float> markerBox, bounds;
    const juce::Colour drawColour;
    juce::CriticalSection columnLock;
    std::vector<int> steps, stepCopy;
    std::vector<float> positions, positionCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeqStepPosLed)
};
