#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ArpStepButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** A row of 32 two-state step buttons of an arpeggiator layer: the step on/off lane or the
    slide lane. A press inverts the step under the pointer and a sideways drag paints that new
    state into every step it passes. The on/off lane tells its page 50 ms after the last change
    so the other lanes disable the steps that are off. */
class Arp_Buttonx16 : public ZuGuiBase
{
public:
    static constexpr int numSteps = 32;
    static constexpr int patternDelayMs = 50;

    explicit Arp_Buttonx16 (int unitIndex);
    ~Arp_Buttonx16() override;

    void setButtonText (juce::String text);
    void setAttachments (juce::AudioProcessorValueTreeState& state, juce::String prefix, bool defaultState);
    /** Makes this the on/off lane: every step change (re)starts the page notification. */
    void setOnOffButtonFlag();
    void initialize();
    void updateFxStateFromVt (const juce::ValueTree& tree, juce::String prefix);
    void setStepSize (int n);
    void setStepOnOffList (std::vector<bool> stepsOn);
    void getOnOffList (std::vector<bool>& stepsOn) const;
    void setBaseBoundsList (const juce::RectangleList<int>& columns);
    void stepShift (int direction, juce::Range<int> steps);

    juce::TextButton* getButtonAt (juce::Point<int> p);
    juce::TextButton& button (int index) { return buttons[(size_t) index]; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int id) override;
    void colorMapping() override;

private:
    void toNormal();

    juce::SharedResourcePointer<ZuCLAF_ArpStepButton> look;
    const int unitIndex;
    int stepCount = 16;
    juce::RectangleList<int> columns;
    std::array<juce::TextButton, numSteps> buttons;
    juce::TextButton* current = nullptr;
    bool paintState = false;
    bool defaultState = false;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arp_Buttonx16)
};
