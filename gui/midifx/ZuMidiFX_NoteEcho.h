/*
 * Declares a MIDI echo panel that joins parameter-bound widgets with a separate data object used
 * when a preset is written. After construction, setAttachments binds the controls, and the private
 * apply functions derive the step count and the visible delay knob from them. The static text
 * functions turn raw knob values into what the user reads.
 */
#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/lookandfeel/ZuCLAF_MinMaxNumbBoxSlider.h"
#include "gui/lookandfeel/ZuCLAF_SyncButton.h"
#include "gui/midifx/NoteEcho_StepCtrlPanel.h"

#include <array>

class MidiFxNoteEchoData;

/** The note echo unit: three eight-step lanes over a row of delay time (synced or free),
    offset, repeat and pitch. The repeat count decides how many step columns are enabled, the
    sync switch which time knob shows. Message thread only; no timers. */
class ZuMidiFX_NoteEcho : public ZuMidiFxPanelBase
{
public:
    // Keeps a reference to the data, which must outlive the panel.
    explicit ZuMidiFX_NoteEcho (MidiFxNoteEchoData& data);
    ~ZuMidiFX_NoteEcho() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;

    // May be called again; the earlier slider and sync attachments are replaced.
    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    static juce::String syncedTimeText (double value);   // "1/16" .. "16/16"
    static juce::String freeTimeText (double value);     // "30ms" .. "1000ms"
    static juce::String offsetText (double value);       // "-33.3%" .. "+33.3%"
    static juce::String repeatText (double value);       // "1" .. "8"
    static juce::String pitchText (double value);        // "-12st" .. "+12st"

    // The rack multiplies this by its height to get the open width: a height of 300 gives 513.
    static constexpr double widthFactor = 1.713;

    juce::SharedResourcePointer<ZuCLAF_MinMaxNumbBoxSlider> knobLook;
    juce::SharedResourcePointer<ZuCLAF_SyncButton> syncLook;
    // Filled by the layout and read by paint, so it is only current after calcGuiBaseStuff has run
    // on an open unit.
    juce::Rectangle<double> knobBox;
    NoteEcho_StepCtrlPanel stepLanes;
    juce::Label delayLabel;
    FxKnob syncedTimeKnob, freeTimeKnob;
    MappableButton syncButton;
    juce::Label offsetLabel;
    FxKnob offsetKnob;
    juce::Label repeatLabel;
    FxKnob repeatKnob;
    juce::Label pitchLabel;
    FxKnob pitchKnob;

private:
    void applyStepCount();
    void applySync();
    // Colouring and teardown both walk these two lists, so a new label or knob has to be added
    // here as well.
    std::array<juce::Label*, 4> labels() { return { &delayLabel, &offsetLabel, &repeatLabel, &pitchLabel }; }
    std::array<FxKnob*, 5> knobs() { return { &syncedTimeKnob, &freeTimeKnob, &offsetKnob, &repeatKnob, &pitchKnob }; }

    // Declared after the widgets, so that even by default destruction order the attachments go
    // first.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    MidiFxNoteEchoData& fxData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_NoteEcho)
};
