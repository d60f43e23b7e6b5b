#pragma once

#include "gui/shell/SliderValComponent.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_MenuLabel.h"
#include "gui/lookandfeel/ZuCLAF_PresetButton.h"
#include "gui/lookandfeel/ZuCLAF_ValDispLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <utility>

/** The thin bar across the top of the editor: product and maker names, the version, the
    plug-in menu, the current preset's name (opens the preset menu), previous and next preset,
    Save and Save As, Undo and Redo, the preset-browser toggle and, when switched on, the live
    value display. It keeps no state beyond what its buttons show: every click goes to the
    editor or the main panel found among its parents, and does nothing without one. Laid out
    from its own size, so it scales with the editor. */
class Vantor_MenuPanel : public ZuGuiBase
{
public:
    /** The parameter tree is not used; the state tree's "preset_n" is the name shown first. */
    Vantor_MenuPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree stateTree, juce::UndoManager&);
    ~Vantor_MenuPanel() override;

    void resized() override;
    void resize_guiBounds() override;

    /** The value whose text the preset-name button shows; the bar listens to it. */
    void setPresetNameSrc (const juce::Value& presetName);
    /** A non-empty new name replaces the preset-name button's text. */
    void valueChanged (juce::Value&) override;
    /** Re-reads the preset name through the editor after a preset change. Until something names
        the sound the processor's shown name is empty: the stored name shows then, as it does
        when the bar is built, so a refresh after a refused load never blanks the name. */
    void presetIsChanged();
    /** first: undo is possible, second: redo is possible. An unchanged pair touches nothing. */
    void setUndoRedoStates (std::pair<bool, bool>& states);
    /** Shows or hides the live value display, which then takes the right end of the buttons. */
    void setTopBarValDispState (bool on);
    /** Recolours for skinMode (set by the main panel first). */
    void colorMapping() override;
    /** The overwrite call-out's answer: 0 saves over the current preset, 1 saves as. */
    void calloutBoxButtonIsClicked (int buttonId) override;
    /** Asks "Overwrite existing file?" in a call-out at the Save button. */
    void openOverWritePresetWndw();

    juce::TextButton& getSaveAsButton() noexcept            { return saveAsButton; }
    juce::TextButton& getSaveButton() noexcept              { return saveButton; }
    juce::TextButton& getPreviousButton() noexcept          { return previousButton; }
    juce::TextButton& getNextButton() noexcept              { return nextButton; }
    SliderValComponent& getValueDisplay() noexcept          { return valueDisplay; }
    bool isValueDisplayOn() const noexcept                  { return valueDisplayOn; }

    /** The buttons of slots 0 to 8, left to right; the browser toggle comes after them. */
    std::array<juce::TextButton*, 9> getSlotButtons() noexcept;
    juce::Label& getProductLabel() noexcept                 { return productLabel; }
    juce::Label& getMakerLabel() noexcept                   { return makerLabel; }
    juce::TextButton& getPresetNameButton() noexcept        { return presetNameButton; }
    juce::TextButton& getUndoButton() noexcept              { return undoButton; }
    juce::TextButton& getRedoButton() noexcept              { return redoButton; }

    static constexpr int numSlots = 9;
    static constexpr juce::uint32 buttonOnColour = 0xffcccccc, buttonTextOffColour = 0xffaaaaaa;
    static constexpr juce::uint32 labelTextColour = 0xffa0a0a0;

private:
    void setUpButton (juce::TextButton&, const juce::String& componentId, const juce::String& tooltip, int edges);
    void colourButtons();
    void showPresetName (const juce::String& name);

    juce::SharedResourcePointer<ZuCLAF_PresetButton> buttonLook;
    juce::SharedResourcePointer<ZuCLAF_MenuLabel> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ValDispLabel> valueLook;
    bool valueDisplayOn = false;
    std::array<juce::Rectangle<int>, numSlots> slots;       // empty where a slot got no width
    juce::Rectangle<int> productRect, makerRect, valueDisplayRect, browserRect;
    juce::Rectangle<float> buttonArea;
    juce::Value presetNameSource;
    juce::TextButton versionButton, menuButton, presetNameButton, previousButton, nextButton, saveButton, saveAsButton;
    juce::TextButton undoButton, redoButton;

public:
    /** Toggles the preset browser; the main panel reads its state. */
    juce::TextButton browserButton { "Browser" };

private:
    juce::Label productLabel, makerLabel;
    SliderValComponent valueDisplay;
    juce::ValueTree stateTree;
    const juce::Identifier presetNameKey { "preset_n" };
    juce::UndoManager& undoManager;
    bool undoEnabled = false, redoEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MenuPanel)
};
