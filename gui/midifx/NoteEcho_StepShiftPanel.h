/*
 * Declares a lane of timing-shift boxes that the step control panel owns and drives. Values live
 * in the boxes themselves, tied to the plug-in's parameters once setAttachments() has run. Layout
 * depends on the column list, which is kept as a copy.
 */
#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuSlider.h"
#include "gui/lookandfeel/ZuCLAF_NoteEchoNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The note echo's eight timing shifts, number boxes dragged up and down. */
class NoteEcho_StepShiftPanel : public ZuGuiBase,
                                public juce::SettableTooltipClient
{
public:
    NoteEcho_StepShiftPanel();
    ~NoteEcho_StepShiftPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void loadStateFromVt (const juce::ValueTree& tree);
    void initialize();
    void setStepSize (int count);
    /* Only stores the list; the boxes move at the next calcGuiBaseStuff(), which resized() calls. */
    void setBaseBoundsList (const juce::RectangleList<int>& columns);
    void calcGuiBaseStuff();

    /** A third of a step in tenths of a percent, rounded down: 0.25 reads "+8.3%", -0.5 "-16.7%". */
    static juce::String shiftText (double value);

    static constexpr int numSteps = 8;

    juce::SharedResourcePointer<ZuCLAF_NoteEchoNumbBox> boxLook;
    juce::RectangleList<int> columns;
    std::array<ZuSlider, numSteps> boxes;

private:
    /* Declared after the boxes, so these are destroyed before the sliders they refer to. */
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_StepShiftPanel)
};
