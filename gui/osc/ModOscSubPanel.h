/*
 * Exposes the sub oscillator's controls as public members and keeps bindings, look-and-feels and
 * background shapes private. setAttachment ties the controls to parameters, and initialize puts
 * them back to default values by setting the controls themselves.
 */
#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton2.h"
#include "gui/osc/OscStripStyle.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The sub oscillator under the Mod OSC page's centre column: wave, octave and master.
    Message thread only. */
class ModOscSubPanel : public ZuGuiBase
{
public:
    ModOscSubPanel();
    ~ModOscSubPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void initialize();
    void colorMapping() override;
    void resized() override;
    void updateDrawable();

private:
    /* Declared ahead of the controls, so the shared looks are released after the controls that use
       them. */
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton> choiceLook;
    juce::Rectangle<float> boxRect;

public:
    MappableButton waveButton;
    juce::Label subLabel, octaveLabel, masterLabel;
    OscOctButton2 octaveRow, masterRow;

private:
    juce::DrawablePath boxFill, boxOutline;
    OscStripStyle::SubControls subControls();
    /* Declared after waveButton, so the attachments are destroyed before the button they refer to. */
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscSubPanel)
};
