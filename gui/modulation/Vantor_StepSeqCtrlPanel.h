#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/PresetFolderMenu.h"
#include "gui/foundation/PresetSaveFlow.h"
#include "gui/modulation/RndButton.h"
#include "gui/modulation/SeqDirButton.h"
#include "gui/modulation/StepMpeSlfoModeButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ArrowButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_MpenvDescrptLabel.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"
#include "gui/lookandfeel/ZuCLAF_RcButton.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Vantor_StepSeqUnitPanel;
class ZuEditorHost;

/** The control strip of one step-sequencer / multi-point-envelope unit: power, mode, direction,
    trigger and sync, the switches, five knobs, the random/reset and shift buttons and the menu
    of envelope shape presets. It shows, hides and enables its controls by the unit's mode, power
    and retrigger switches, and passes the button actions to the editors of its unit panel.
    Message thread only. */
class Vantor_StepSeqCtrlPanel : public ZuGuiBase
{
public:
    explicit Vantor_StepSeqCtrlPanel (int unitIndex);
    ~Vantor_StepSeqCtrlPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);

    /** Shows the controls of the mode and lays the strip out again. */
    void modeIsChanged (int mode);
    /** Power off disables every control but the power button; power on re-applies the retrigger rule. */
    void onoffButtonClicked (bool on);
    /** Delay, Fade In and "One Shot" need "Retrig"; without it "Sustain" is switched off and hidden. */
    void retrigButtonClicked();
    /** "One Shot" is hidden while "Sustain" is on. */
    void susButtonClicked();
    /** The mode selector's value as a mode 0..2. */
    int currentMode() const noexcept { return modeSelector.getSliderChoice(); }

    void resized() override;

    //== shape presets
    enum MenuIds { saveId = 1000, saveAsId = 1001, openFolderId = 1002, setFolderId = 1003, firstFileId = 1004 };
    void openMenu (juce::Button*);
    juce::PopupMenu getMyMenu (bool);
    void addFilesToMenu (juce::PopupMenu&, juce::String folder);
    void menuHandler (int result, juce::Component*);
    void savePreset (int command);
    virtual std::unique_ptr<juce::XmlElement> getXmlStateForSaveingPreset (const juce::String& presetName);
    void presetLoadHandler (int index);
    void openPresetFolderNotFoundWndw();

    /** The file choosers and the file manager the shape presets use (the editor's own by
        default); a null one keeps the present ones. */
    void setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs);

    juce::String presetFolder, currentPresetFile;   // the current file's path holds its bytes
    std::vector<ZuFilePath> listedFiles;
    const juce::String fileExtension { ".mpeshape" };

    enum KnobIndex { speedKnob, shuffleKnob, delayKnob, fadeKnob, smoothKnob, numKnobs };
    enum ShiftIndex { shiftLeft, shiftRight, shiftUp, shiftDown, numShifts };

    const int unitIndex;
    MappableButton powerButton;
    StepMpeSlfoModeButton modeSelector;
    SeqDirButton dirSelector;
    ZuComboBox trigSelector, syncSelector;
    MappableButton bipolarButton, oneShotButton, retrigButton;
    RndButton rndButton;
    juce::Slider rndRange { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    std::array<juce::TextButton, numShifts> shiftButtons;
    juce::Label helpLabel;
    MappableButton sustainButton;
    juce::TextButton menuButton;
    std::array<FxKnob, numKnobs> knobs;

private:
    Vantor_StepSeqUnitPanel* unitPanel() const;
    ZuEditorHost* editor() const;
    PresetSaveFlow::Hooks saveHooks();
    void rndButtonClicked();

    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<ZuCLAF_FlatKnob> knobLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<ZuCLAF_FlatButton> flatLook;
    juce::SharedResourcePointer<ZuCLAF_RcButton> rcLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbLook;
    juce::SharedResourcePointer<ZuCLAF_ArrowButton> arrowLook;
    juce::SharedResourcePointer<ZuCLAF_MpenvDescrptLabel> helpLook;
    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgLook;

    juce::ValueTree presetTree;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments;
    PresetSaveFlow saveFlow { fileExtension, saveHooks() };

    JUCE_DECLARE_WEAK_REFERENCEABLE (Vantor_StepSeqCtrlPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_StepSeqCtrlPanel)
};
