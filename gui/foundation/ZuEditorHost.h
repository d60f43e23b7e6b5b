#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PluginSettingState;

/** What a panel may ask of the editor it sits in. The editor implements it; a panel finds it as
    its nearest ancestor of this class (findParentComponentOfClass<ZuEditorHost>()), so panels
    compile and can be tested without the editor or the processor. Message thread only. */
class ZuEditorHost
{
public:
    virtual ~ZuEditorHost() = default;

    //== pop-ups
    /** The component every menu, call-out and notice of a panel is parented to and sized from:
        the whole editor. */
    virtual juce::Component& popupParent() = 0;

    /** A menu's options inside `parent`: its minimum width 0.06 x the parent's width and its item
        height 0.033 x its height, so menus scale with the editor. The one place of that rule. */
    static juce::PopupMenu::Options menuOptions (juce::Component& parent, int maxColumns = 16);
    /** The same rule for a menu parented to `parent` but sized from an editor of `width` x `height`. */
    static juce::PopupMenu::Options menuOptions (juce::Component& parent, int width, int height, int maxColumns);
    juce::PopupMenu::Options menuOptions (int maxColumns = 16) { return menuOptions (popupParent(), maxColumns); }

    /** Gives a call-out of the panels (questions, notices) the colours all of them share. */
    static void setCallOutColours (juce::CallOutBox& box);
    /** The host's pop-up parent; none without a host (a panel outside an editor). */
    static juce::Component* popupParentOf (ZuEditorHost* host) noexcept;

    //== notices and full-window messages
    virtual void openMessageWndw (juce::String title, juce::String message) = 0;
    virtual void closeMessageWndw() = 0;
    virtual void openSaveFailedWndw (const juce::String& reason) = 0;
    virtual void openPresetFolderPermDeniedWndw() = 0;
    virtual void closeModFloatWndw() = 0;

    //== folder checks
    /** Makes a preset folder exist before something is saved into it; false, with the refusal
        told, when it cannot. */
    virtual bool makePresetFolderOrComplain (const juce::File& folder) = 0;

    //== user settings; updateAndSaveSettingFile() on them saves
    virtual PluginSettingState& userSettings() = 0;
    /** The pop-up (false) or top-bar (true) value display setting changed: every panel shows
        it after `delayMs`. */
    virtual void valueDisplaySettingChanged (bool topBar, int delayMs) = 0;

    //== MIDI learn
    virtual void startMidiLearn (const juce::String& paramId) = 0;
    virtual void midiUnLearn (const juce::String& paramId) = 0;

    /** The on-screen pitch (true) or modulation wheel moved to `position` (the processor's
        wheel scale); the audio thread takes the newest position. */
    virtual void pushWheelPosition (bool pitch, float position) = 0;

    //== the shared modulation-source values
    virtual bool getModSrcPolarity (int source) = 0;
    /** Whether the named modulator ("LFO1", "SAH", "SEQMENV1", ...) runs bipolar. */
    virtual bool isModulatorBipolar (const juce::String& modulatorName) = 0;
    virtual bool isModSrcRoutedToArp (int which) const = 0;
    virtual juce::Value& getModDisplayRefreshValue() noexcept = 0;
    virtual juce::Value& getModSrcSettingValue() noexcept = 0;
    virtual juce::Value& getModSrcHighlightValue() noexcept = 0;

    //== the preset and undo commands of the top bar
    virtual void menuItemSelected (int id) = 0;
    virtual void triggerUndoRedo (int redo) = 0;
    virtual void presetArrow (int next) = 0;
    virtual void openPluginMenu (juce::Button* button) = 0;
    virtual void openPresetMenu (juce::Button* button) = 0;
    virtual bool hasCurrentPresetFile() = 0;
    /** The file "Save" writes over as the processor names it; none when its path is empty or
        not absolute. */
    virtual juce::File currentPresetFile() = 0;
    virtual bool loadPresetFromBrowser (juce::File file) = 0;

    /** Runs a load the musician started in a panel (a rack or unit preset) so that the host
        hears it as one edit: each value it changed, once, after it. Without an editor around
        the panel it just runs. */
    virtual void loadAsMusiciansEdit (const std::function<void()>& load) { load(); }

    /** Runs `load` as the musician's edit through the editor `panel` sits in, or just runs it
        when the panel sits in none. */
    static void runAsMusiciansEdit (juce::Component& panel, const std::function<void()>& load);
};
