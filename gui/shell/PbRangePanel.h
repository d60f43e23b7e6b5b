#pragma once

#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuFrameDrawables.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The pitch-bend range: how many semitones (0 to 48) the pitch wheel bends down ("PB -",
    `pbrange_lo`) and up ("PB +", `pbrange_hi`), in a small framed box. */
class PbRangePanel : public ZuGuiBase
{
public:
    PbRangePanel();
    ~PbRangePanel() override;

    /** Binds both boxes; a second call replaces the first binding. */
    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void updateDrawable();

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int maxRange = 48;

    juce::Label lowerLabel, upperLabel;
    ZuComboBox lowerBox, upperBox;

private:
    void applyColours();

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::Path frame;
    ZuFrameDrawables frameDrawables;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbRangePanel)
};
