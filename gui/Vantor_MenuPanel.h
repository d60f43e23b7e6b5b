#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

/** The top menu bar: preset name and arrows, save, undo and redo, the menus and the browser
    toggle. A stand-in with its final shape: it shows nothing yet, but its browser toggle
    already decides whether the main panel shows the preset browser. */
class Vantor_MenuPanel : public ZuGuiBase
{
public:
    /** The parameter tree is not used; the state tree holds the preset name "preset_n". */
    Vantor_MenuPanel (juce::AudioProcessorValueTreeState&, juce::ValueTree stateTree, juce::UndoManager&);
    ~Vantor_MenuPanel() override;

    /** The value whose text the preset-name button shows. */
    void setPresetNameSrc (const juce::Value& presetName);
    /** Re-reads the preset name through the editor after a preset change. */
    void presetIsChanged();
    /** first: undo is possible, second: redo is possible. */
    void setUndoRedoStates (std::pair<bool, bool>& states);
    /** Shows or hides the live value display. */
    void setTopBarValDispState (bool on);
    /** Base colour = role 0 of the skin mode. */
    void colorMapping() override;

    /** Toggles the preset browser; the main panel reads its state. */
    juce::TextButton browserButton { "Browser" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MenuPanel)
};
