#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/foundation/SaveFileChooser.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/StrandedXEventWaker.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/foundation/ZuEditorHost.h"
#include "gui/shell/ZuMainMenuHandler.h"
#include "plugin/hostwindow/ClickFocusKeeper.h"
#include "plugin/hostwindow/HeldPressRelease.h"
#include "plugin/hostwindow/HostKeyboardFocus.h"
#include "plugin/hostwindow/OwnInputGuard.h"
#include "plugin/hostwindow/ScreenFitConstrainer.h"
#include "fx/ZuRackFxModels.h"
#include "midifx/ZuMidiFxModels.h"

class VantorAudioProcessor;
class VantorKeyboardState;
class OscData; class FilterData; class LfoData; class StepSeqData; class SahData; class MathData;
class SynthGlobalData;
class FxChainData;
class TriggeredScope;
class ZuPresetDataBaseData;
class ZuMessageWindow;
class Vantor_MainPanel;
struct SaveOutcome;

/** The look-and-feel every editor of the process shares, made the framework's default: it
    draws with the embedded typefaces only. */
using VantorSharedLook = ZuCLAF_Base;

/** The plug-in's editor window. It lays the main panel out at 1204 x 750 and scales it as a
    whole by one transform, so the window can be 0.4 to 8 times that size; the stored scale
    factor and the editor's width are the one source of truth for its size. It finishes work
    started elsewhere on numbered one-shot timers and receives the processor's command
    messages. It reads engine state only by polling on the message thread and works on the
    processor's members and on copies of its tree and value handles, so closing it loses
    nothing. */
class VantorAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::MultiTimer,
                                   public ZuMainMenuHandler,
                                   public juce::DragAndDropContainer,
                                   public juce::AsyncUpdater,
                                   public ZuEditorHost,
                                   private juce::FocusChangeListener
{
public:
    static constexpr int designWidth = 1204;
    static constexpr int designHeight = 750;
    static constexpr float minScale = 0.4f, maxScale = 8.0f;

    /** Room, in pixels, kept free on the screen's work area when a window is reduced to fit it,
        for what a host and the window manager put around the editor and the editor cannot
        measure before it is shown: a host's toolbar above its plug-in windows (about 40 px), a
        title bar (about 20 px) and the frame's borders. The height leaves 40 px beyond those
        60 px for taller toolbars and title bars. */
    static constexpr int hostFrameWidth = 40, hostFrameHeight = 100;

    // One-shot timers (there are no 4 and 5).
    enum TimerId
    {
        presetChangedTimer = 0,       // a preset or state has been loaded
        browserRefreshTimer = 1,      // the save-as flow ended
        initAllTimer = 2,             // "Initialize All Param Values"
        rackUndoRedoTimer = 3,        // an undo or redo step was taken
        popupValDispTimer = 6,        // the pop-up value display option
        undoButtonsTimer = 7,         // the undo history may have changed
        topBarValDispTimer = 8,       // the top-bar value display option
        windowLimitsTimer = 9         // resize limits and aspect, once the host has placed the window
    };

    // Command messages the processor posts.
    enum Command
    {
        wheelMovedCommand = 0,        // a pitch-wheel or modulation-wheel move arrived from MIDI
        stateLoadedCommand = 1,       // a state or preset load finished
        undoHistoryCommand = 2,       // the undo history may have changed
        settingsNotSavedCommand = 3   // the settings file could not be written
    };

    VantorAudioProcessorEditor (VantorAudioProcessor&, VantorKeyboardState&,
                                OscData&, FilterData&, LfoData&, StepSeqData&, SahData&, MathData&,
                                juce::Value& modDisplayValue, juce::Value& changeCounterValue, juce::Value& editorValue,
                                SynthGlobalData&, juce::ValueTree mpenvMasterTree,
                                const ZuMidiFxModels& midiFxModels, FxChainData&,
                                const ZuRackFxModels& fxModels, TriggeredScope&,
                                juce::ValueTree fxRackTree, juce::ValueTree arpMasterTree, juce::ValueTree presetInfo,
                                juce::ValueTree uiStateTree, juce::ValueTree presetNamePathTree,
                                juce::ValueTree vecBookmarks, juce::Value defaultAuthor, ZuPresetDataBaseData&);
    ~VantorAudioProcessorEditor() override;

    //== juce::Component
    void resized() override;
    /** With other editors open in the process, the editor is hit only where the pointer is
        really over its window: the framework may take a pointer over another editor's window
        to be over this one, at the same spot of its own window (see WindowUnderPointer). */
    bool hitTest (int x, int y) override;
    /** No key is consumed by the editor itself. In a host's window the keys go to the host
        unless a text field, menu or form of the editor takes them (HostKeyboardFocus). */
    bool keyPressed (const juce::KeyPress&) override;
    void handleCommandMessage (int commandId) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    /** A menu opened or closed on the editor: it takes keys while it is open. */
    void childrenChanged() override;
    /** The editor went into a window (the host's, or one of its own). */
    void parentHierarchyChanged() override;

    /** The window's size follows the stored scale factor alone: a display scale passed by the
        host is not multiplied into it (the host already sizes its windows for the display). */
    void setScaleFactor (float newScale) override;

    //== juce::MultiTimer
    void timerCallback (int timerID) override;

    //== juce::AsyncUpdater
    /** Makes the preset browser rescan the preset folder. */
    void handleAsyncUpdate() override;

    /** The undo (0) and redo (1) buttons: takes the step when it is possible and then refreshes
        the racks; refreshes the buttons in every case. */
    void triggerUndoRedo (int redo) override;

    /** Whether modulation source `source` + 1 currently runs bipolar. */
    bool getModSrcPolarity (int source) override;

    /** The three editor-wide values every modulation slot links to, owned by the processor
        and written on the message thread only: the display refresh (flips 0/1), the
        source-setting counter (advances when a pressure or wheel source is re-routed) and the
        highlighted source (a source code, or "off"). */
    juce::Value& getModDisplayRefreshValue() noexcept override   { return modDisplay; }
    juce::Value& getModSrcSettingValue() noexcept override       { return changeCounter; }
    juce::Value& getModSrcHighlightValue() noexcept override     { return editorState; }

    /** Whether the pressure (0) or wheel (1) source currently carries an arpeggiator mod unit. */
    bool isModSrcRoutedToArp (int which) const override;

    /** Closes the floating modulation-source window. */
    void closeModFloatWndw() override;

    /** Closes everything the editor or any of its panels opened, wherever it is parented: open
        menus, call-outs (deleted at once, while what they point at still exists), modal dialogs,
        the file chooser, the message and the floating window. A host closing the editor finds no
        modal component left, so the framework deletes the editor at once instead of keeping it,
        and its windows, alive past the host's window. Runs from the destructor, and from the
        plug-in's entry point before a host's close request reaches the framework. Message thread;
        safe to call any number of times. */
    void closeOpenWindows();

    /** Closes the modal things of the editor (menus, call-outs, forms, questions, the file
        choosers) and leaves its windows: the message and the floating window stay. Message
        thread. */
    void closeModalWindows();
    /** Whether a menu, call-out, form, question or chooser of the editor is open (modal). */
    bool hasModalWindowOpen() const;

    /** closeOpenWindows() for the editor of the processor that plays through `playHead` (the
        framework's VST2 instance), if it has one open. Message thread. */
    static void closeOpenWindowsOfInstance (const juce::AudioPlayHead* playHead);

    /** The host answered the editor's request for a new window size (`width` x `height`) with a
        refusal and keeps its window as it was: the editor goes back to the size the host shows,
        so none of it is cut off. Message thread. */
    void hostRefusedSize (int width, int height);
    static void hostRefusedSizeOfInstance (const juce::AudioPlayHead* playHead, int width, int height);

    /** The host closes the editor of the processor that plays through `playHead`, or takes its
        state while the editor is open: the editor's refresh after a load runs now, and its
        processor finishes what the musician started in it (see finishEditsForHost and
        finishEditsBeforeStateIsTaken). Message thread. */
    static void finishEditsOfInstance (const juce::AudioPlayHead* playHead);
    static void finishEditsBeforeStateOfInstance (const juce::AudioPlayHead* playHead);

    /** The host takes the state of the processor that plays through `playHead`: a preset load
        of its editor still waiting for its fade is made first. Message thread. */
    static void finishPendingLoadOfInstance (const juce::AudioPlayHead* playHead);

    /** Whether an editor is open anywhere in the process; any thread. */
    static bool anyEditorOpen() noexcept;

    //== main-menu commands and preset files
    /** Every choice of the two menus, the arrows and the menu bar's save buttons arrive here:
        commands by their ids, anything else of 0 or more as a preset-menu id. */
    void menuItemSelected (int id) override;

    /** 0 saves over the current preset file (the very file loaded or saved last, through a link
        to its target); 1, or 0 without a current file, opens the save-as form. */
    void savePreset (int saveAs);

    /** Whether the sound has a preset file that "Save" writes over: the file last loaded or
        saved, while it exists. None after "Initialize", after the host restored a state, or
        once the file is gone. */
    bool hasCurrentPresetFile() override;

    /** The folder the save-as chooser starts in: the current preset's folder while it exists,
        else the library's "User" folder, made when it is missing. Empty, with the refusal told,
        when that folder cannot be made. */
    juce::File saveAsStartFolder();

    /** The save-as form closed: 0 when confirmed (the name is in "PresetInfo"), which opens the
        file chooser; any other value when cancelled. */
    void callOutFromSaveWndw (int result);

    /** The file chooser's completion: the folder it showed and the name typed there (none when
        cancelled). Saves under that name with ".vantor" added, asks before replacing a file
        that exists under that final name, or says why nothing was written. */
    void saveAsChosen (const SaveFileChooser::Choice& chosen);
    /** The same for a whole path: the file's name chosen in its folder. */
    void saveAsChosen (const juce::File& chosen);

    /** The overwrite question's answer: 0 saves over the file asked about, 1 opens the save-as
        form again; anything else does nothing. */
    void calloutBoxButtonIsClicked (int choice);

    /** Hands a preset file to the processor, its "presetName" set to the file's name; it then
        becomes the current preset. A file that is not a preset, or one the processor refuses
        (while it restores another state), loads nothing, changes nothing and says so in the
        message window; returns whether it was taken. */
    bool loadPresetWithFile (juce::File file);
    /** A row clicked in the preset browser; returns whether the file was taken (the browser
        makes a row current only then). */
    bool loadPresetFromBrowser (juce::File file) override;
    void loadAsMusiciansEdit (const std::function<void()>& load) override;
    /** Loads the preset with a preset-menu id; a stale id loads nothing. */
    void loadMyPreset (int id);
    /** The previous (0) and next (1) arrows: the neighbouring preset in the preset menu's order. */
    void presetArrow (int next) override;

    void openPluginMenu (juce::Button* button) override;
    void openPresetMenu (juce::Button* button) override;

    /** Tells the user a preset folder cannot be written, over the whole editor. */
    void openPresetFolderPermDeniedWndw() override;
    /** Any other notice over the whole editor, in the permission message's style. */
    void openMessageWndw (juce::String title, juce::String message) override;
    /** Says over the whole editor why a preset (of the synth, a rack or a unit) was not saved. */
    void openSaveFailedWndw (const juce::String& reason) override;
    /** Makes a preset folder exist before something is saved into it (the default folders
        exist only once needed); false, with the refusal told, when it cannot. */
    bool makePresetFolderOrComplain (const juce::File& folder) override;
    /** Closes the message shown over the editor, if any (a click on it calls this). */
    void closeMessageWndw() override;

    ZuMessageWindow* getMessageWindow() noexcept            { return messageWindow.get(); }
    SaveFileChooser* getFileChooser() noexcept              { return fileChooser.get(); }
    const juce::String& getPendingOverwritePath() const noexcept { return pendingOverwritePath; }

    /** The About message's text: the credit line and the two trademark notes. */
    static juce::String aboutText();

    /** The scale a "Resize" item sets, computed as single-precision arithmetic. */
    static float resizeStepScale (int id) noexcept;

    /** The scale at which a window opens, or that a "Resize" step or "Reset Window Size" sets:
        `scale` within 0.4..8, lowered so the window with the host's frame around it
        (hostFrameWidth x hostFrameHeight) fits `workArea` when that is not empty, but never
        below 0.4. */
    static float openingScale (float scale, juce::Rectangle<int> workArea);

    /** The largest window a corner drag or a host may make on `workArea`: the largest scale
        openingScale leaves there. Empty for an empty work area (no display), which leaves the
        size to the resize limits. */
    static juce::Rectangle<int> largestSize (juce::Rectangle<int> workArea);

    Vantor_MainPanel* getMainPanel() noexcept { return mainPanel.get(); }
    VantorAudioProcessor& getProcessor() noexcept { return processor; }

    //== ZuEditorHost: what the panels ask, forwarded to the editor and its processor
    juce::Component& popupParent() override { return *this; }
    PluginSettingState& userSettings() override;
    void valueDisplaySettingChanged (bool topBar, int delayMs) override;
    juce::File currentPresetFile() override;
    /** The current preset's path as the processor keeps it, by its bytes; empty when there is
        none or it is not absolute. */
    ZuFilePath currentPresetPathBytes();
    void pushWheelPosition (bool pitch, float position) override;
    void startMidiLearn (const juce::String& paramId) override;
    void midiUnLearn (const juce::String& paramId) override;
    bool isModulatorBipolar (const juce::String& modulatorName) override;

private:
    class DeferredSettingsSave;

    /** The focus came back from a window outside the editor (the floating window, a dialog of
        the system): the whole editor is painted again, so no picture of that window stays on it.
        A button or choice box of the panels that gets the focus stops taking the keys that
        would work it. In a host's window the keyboard goes to whichever takes keys now, the
        editor or the host. */
    void globalFocusChanged (juce::Component* focused) override;

    /** Puts the framework's window of the editor the pointer is really over in front of the
        others, a moment later, so the events that follow go to that editor. Only while nothing
        modal is open: a modal thing stays in front until it closes. */
    static void bringForwardEditorUnderPointer();
    /** Closes the modal things every other editor of the process has open. */
    void closeOtherEditorsModalWindows();

    /** Applies the pending wheel moves of the MIDI input to the on-screen wheels. */
    void showWheelMoves();
    void refreshNowAfterLoad();
    /** Opens the message window with the processor's notice of a settings file that could not
        be written, when there is one not yet shown. */
    void showSettingsNotice();
    void setFrameworkColours();

    /** Writes the state document to `file` under the file's name; on success that file becomes
        the current preset and the browser shows it, else the refusal is told and nothing
        changes. */
    bool writePresetOrComplain (const juce::File& file);
    /** Tells why a preset save was refused: the folder-permission message, "Preset folder not
        found", or the reason. */
    void tellRefusedSave (const SaveOutcome& outcome);
    /** The browser rescans the library and selects the current preset's row. */
    void refreshPresetBrowser();
    /** The browser lists a preset file just written, without a rescan. */
    void showSavedPresetInBrowser (const juce::File& file);
    void openSaveAsForm();
    void openOverwriteQuestion (const juce::String& fileName);
    void showMessageWindow (std::unique_ptr<ZuMessageWindow> window);
    /** Where a call-out of the save flow points: the menu bar's "Save As" button in editor
        coordinates, or the whole editor. */
    juce::Rectangle<int> saveAsButtonArea();
    /** A menu places itself on a display; off screen there is none. */
    static bool canShowMenus();
    void initialiseAllParameters();
    void applyColourScheme (int scheme);
    /** The desktop's work area on the display that shows the editor (the primary display while
        it is not shown yet), or an empty rectangle without a display. */
    juce::Rectangle<int> screenWorkArea() const;
    /** Sizes the window at `scale` reduced by openingScale to fit the screen; returns the scale
        it got. */
    float sizeToFit (float scale);

    juce::SharedResourcePointer<VantorSharedLook> look;
    // While the editor is open, a click or key the X connection holds back is handled at once,
    // not when the mouse next moves.
    juce::SharedResourcePointer<StrandedXEventWaker> strandedXEvents;
    // Declared before the children, so it outlives them: the editor tells it of every child
    // that goes, up to the last.
    HostKeyboardFocus hostKeyboardFocus { *this };
    std::unique_ptr<Vantor_MainPanel> mainPanel;
    ZuBgComp background;
    const int baseWidth = designWidth, baseHeight = designHeight;
    // The editor at its smallest scale, the least the resize corner allows.
    int smallestWidth() const noexcept  { return (int) ((float) baseWidth * minScale); }
    int smallestHeight() const noexcept { return (int) ((float) baseHeight * minScale); }
    const float aspectRatio = (float) designWidth / (float) designHeight;
    std::unique_ptr<ZuMessageWindow> messageWindow;
    const juce::String presetExtension { ".vantor" };
    juce::ValueTree presetInfoTree;
    juce::String pendingOverwritePath;
    VantorAudioProcessor& processor;
    std::unique_ptr<SaveFileChooser> fileChooser;

    juce::Value modDisplay, changeCounter, editorState;
    juce::ValueTree mpenvTree, fxRack, arpTree, uiState, presetNamePath, bookmarks;
    juce::Value defaultAuthorValue;
    std::unique_ptr<DeferredSettingsSave> settingsSave;

    // A new library folder ("Set Preset Folder Location") rescans the browser at once. The
    // watching value goes before its listener does.
    struct FolderWatch : juce::Value::Listener
    {
        std::function<void()> changed;
        void valueChanged (juce::Value&) override { if (changed) changed(); }
    };
    FolderWatch presetFolderWatch;
    juce::Value presetFolder;

    ClickFocusKeeper clickFocusKeeper { *this };
    // The resize limits and aspect ratio, and the screen the window is on now.
    ScreenFitConstrainer sizeConstrainer { [this] { return largestSize (screenWorkArea()); } };
    // A press held here ends when the editor closes, or when its window leaves the screen (with
    // what the editor has open).
    HeldPressRelease heldPresses { *this, [this] { closeModalWindows(); } };
    // A press into this editor's window closes what other editors of the process have open.
    OwnInputGuard ownInput { *this, [this] { closeOtherEditorsModalWindows(); } };
    juce::Rectangle<int> hostSize;        // the window size the host keeps after a refusal
    bool returningToHostSize = false;
    bool focusWasInside = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantorAudioProcessorEditor)
};
