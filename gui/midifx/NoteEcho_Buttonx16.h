#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_NoteEchoOnOffButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The note echo's eight step switches. A press flips the step under the pointer, and a
    sweep then paints that new state into every enabled step it passes; only x counts. */
class NoteEcho_Buttonx16 : public ZuGuiBase,
                           public juce::SettableTooltipClient
{
public:
    NoteEcho_Buttonx16();
    ~NoteEcho_Buttonx16() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void loadStateFromVt (const juce::ValueTree& tree);
    void initialize();
    void setStepSize (int count);
    void setBaseBoundsList (const juce::RectangleList<int>& columns);
    void calcGuiBaseStuff();
    /** The first enabled button whose bounds hold the point. */
    juce::TextButton* getButtonAtLocation (juce::Point<int> p);

    static constexpr int numSteps = 8;

    juce::SharedResourcePointer<ZuCLAF_NoteEchoOnOffButton> buttonLook;
    juce::RectangleList<int> columns;
    std::array<juce::TextButton, numSteps> buttons;

private:
    void setCurrent (juce::TextButton* button);

    juce::TextButton* current = nullptr;
    bool paintState = false;
    int dragProbeY = 0;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_Buttonx16)
};
