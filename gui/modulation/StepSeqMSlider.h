#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuSlider.h"
#include "gui/lookandfeel/ZuCLAF_MSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The 32 step bars of one step-sequencer unit. The bars take no mouse input themselves: this
    component forwards each event to the enabled bar under the pointer, so a sweep with the
    button held sets every bar passed. Only bars inside the start/end window are enabled. */
class StepSeqMSlider : public ZuGuiBase
{
public:
    explicit StepSeqMSlider (int unitIndex);
    ~StepSeqMSlider() override;

    /** Binds bar k - 1 to "stepseqmenv<N>_stepval<k>". */
    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Enables the bars start <= i < end and keeps drags inside them. */
    void setStrtEndPos (juce::Range<int> window);
    void updatePolarity (bool bipolar);
    /** reset != 0 sets the enabled bars to 0.5; 0 gives them random values in [0, 1). */
    void rndRstStepValues (int reset, float randomRange);
    /** 0 rotates the window's values left, 1 right; 2 raises every value by 0.01, 3 lowers it. */
    void stepShift (int type, juce::Range<int> window);
    /** The enabled bar whose hit rectangle holds the point, else null. */
    juce::Slider* getSliderAtLocation (const juce::Point<int>&);

    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static constexpr int numBars = 32;
    juce::Slider& getBar (int index) noexcept { return bars[(size_t) index]; }
    /** From the first bar's left edge to the last bar's right edge. */
    juce::Range<int> getBarsExtent() const noexcept { return barsExtent; }

private:
    juce::MouseEvent forBar (juce::Slider&, const juce::MouseEvent&) const;

    juce::SharedResourcePointer<ZuCLAF_MSlider> look;
    const int unitIndex;
    juce::RectangleList<int> hitRects;
    std::array<ZuSlider, numBars> bars;
    juce::Slider* current = nullptr;
    int middleY = 0, barTop = 0, dragLow = 0, dragHigh = 0;
    juce::Range<int> barsExtent { 0, 100 };
    juce::Random random;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSeqMSlider)
};
