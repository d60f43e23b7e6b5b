#pragma once

#include "gui/foundation/PresetFolderMenu.h"
#include "gui/foundation/RackCommon.h"
#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/foundation/PresetSaveFlow.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_LockButton2.h"
#include "gui/lookandfeel/ZuCLAF_MenuButton.h"
#include "midifx/ZuMidiFxModels.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ZuMidiFX_RackContentPanel;

/** The MIDI-effect rack page: a horizontally scrolling view over the rack's units, with a tab
    at the right holding Menu (rack presets and rack-wide commands), Lock (keep the rack through
    main preset loads and initialising, "midifx_lock") and Bypass (byp_midifx). It remembers the
    scroll position in the rack tree ("viewposfactorx"), scrolls while a unit is dragged near its
    edges, and keeps ".vantormfx" rack presets in the folder of the "presetLocation_midifx"
    setting. The scroll position is stored a moment after the view last moved (timer 0), or at
    once while the page is hidden; neither that timer nor the drag scroll (timer 1) runs while
    the page is hidden. Message thread only. */
class ZuMidiFX_MainPanel : public ZuGuiBase,
                           public juce::DragAndDropTarget,
                           public juce::ScrollBar::Listener,
                           public RackCommon::RackIds
{
public:
    ZuMidiFX_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, juce::ValueTree midiFxTree,
                        juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
                        const ZuMidiFxModels&, juce::ValueTree arpMasterTree);
    ~ZuMidiFX_MainPanel() override;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void colorMapping() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragMove (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override {}
    void scrollBarMoved (juce::ScrollBar*, double) override;

    //== rack events from the editor
    void presetChanged();
    void initAllTriggered();
    /** Before initialising everything: clears the rack unless it is locked. */
    void reset();
    /** After an undo or redo: re-reads the rack order and the arpeggiator grids. */
    void undoRedoTriggered();

    void updateViewPosFactor();
    void loadViewPos();
    void updateBypState();
    /** Scrolls the view while a unit drag nears an edge; runs until the drag ends. */
    void unitDragStarted();

    //== menu and presets
    void openMidiFxMenu (juce::Button*);
    juce::PopupMenu getMyMidiFxMenu();
    void addFilesToMenu (juce::PopupMenu&, juce::String folder);
    void midiFxMenuHandler (int result);
    /** 1000 writes over the current preset; anything else asks for a new file. */
    void savePreset (int mode);
    void openPresetFolderNotFoundWndw();
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name);
    void presetLoadHandler (int index);
    /** Writes the preset over `file` or makes it; a failure leaves an existing file as it was. */
    juce::Result writePresetFile (const juce::File& file);
    /** The answer of the folder chooser; an empty answer keeps the folder. */
    void presetFolderChosen (const juce::File& folder);
    void setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs);

    ZuMidiFX_RackContentPanel* getContentPanel() noexcept { return contentPanel.get(); }

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_MenuButton> menuLook;
    juce::SharedResourcePointer<ZuCLAF_LockButton2> lockLook;

public:
    juce::Rectangle<float> viewRect, bgRect, tabRect;
    juce::Path bgPath;
    juce::Viewport viewport;

private:
    std::unique_ptr<ZuMidiFX_RackContentPanel> contentPanel;

public:
    juce::TextButton menuButton { "Menu" }, lockButton { "Lock" }, bypassButton { "Bypass" };
    juce::ValueTree rackTree;
    const juce::Identifier viewPosId { "viewposfactorx" }, lockId { "midifx_lock" };
    std::vector<ZuFilePath> presetPaths;
    juce::String presetFolder;
    const juce::String presetExtension { ".vantormfx" };
    juce::String currentPresetPath, lastSaveFolder;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    PresetSaveFlow saveFlow;
    ShownInPanelWatcher shownWatcher { *this, [this] (bool shown) { shownChanged (shown); } };

    void applyButtonColours();
    void refreshLockButton();
    void scheduleViewPosStore();
    void shownChanged (bool shown);
    /** The folder setting of the enclosing editor's processor (empty without an editor). */
    juce::String settingFolder();
    PresetSaveFlow::Hooks saveHooks();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_MainPanel)
};
