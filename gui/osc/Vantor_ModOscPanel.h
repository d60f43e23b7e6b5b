#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/osc/ModOscSubPanel.h"
#include "gui/osc/ModOscUnitPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_LinIterpButton.h"
#include "gui/lookandfeel/ZuCLAF_VerChoiseButton.h"

#include <array>

class OscData;

/** The Mod OSC page: two oscillator strips and between them a centre column that chooses how
    oscillator 1 acts on oscillator 2 (none, sync, ring, FM, feedback FM). Which control knobs
    the column shows, and their captions and texts, follow the mode and the sync source; below
    the column sits the sub oscillator. Message thread only. */
class Vantor_ModOscPanel : public ZuGuiBase
{
public:
    explicit Vantor_ModOscPanel (OscData&);
    ~Vantor_ModOscPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void initialize();
    /** Shows, hides, captions and lays out the centre column for the mode and sync source. */
    void handleSyncPanel();
    void updateDrawable();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;

    /** The "Ctrl" knob's text: a ring-mod pitch in Hz in "Ring" with the source on, else percent. */
    juce::String ctrlText (double v) const;
    /** The ring pitch of a control value: equal-tempered notes 16..135 in 128 steps. */
    static double ringPitch (double v);

    enum Mode { none = 0, sync = 1, ring = 2, fm = 3, feedbackFm = 4 };

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<ZuCLAF_VerChoiseButton> choiceLook;
    juce::SharedResourcePointer<ZuCLAF_LinIterpButton> linLook;
    ZuBgComp background;

public:
    ModOscUnitPanel strip1, strip2;
    ModOscSubPanel subPanel;
    juce::Label modeLabel, syncModeLabel;
    ZuComboBox modeSelector;
    MappableButton syncSourceButton;
    ZuModulatableKnob ctrlKnob { 2 }, ctrl2Knob { 2 };
    MappableButton fmOptionButton;
    juce::TextButton interpButton;

private:
    juce::Path framePath;
    juce::DrawablePath frameDrawable;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_ModOscPanel)
};
