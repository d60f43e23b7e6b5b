#pragma once

#include "gui/foundation/PresetFolderMenu.h"
#include "gui/foundation/RackCommon.h"
#include "gui/foundation/PresetSaveFlow.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_LockButton2.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"
#include "fx/ZuRackFxModels.h"

#include <juce_audio_processors/juce_audio_processors.h>

class FxChainData;
class TriggeredScope;
class ZuRackFX_RackContentPanel;

/** The audio-effect rack page: a horizontally scrolling view over the rack's units, with a tab
    at the right holding Menu (rack presets and rack-wide commands), Lock (keep the rack through
    main preset loads and initialising) and Bypass (byp_audiofx). It remembers the scroll position
    in the rack tree, scrolls while a unit is dragged near its edges, and keeps ".vantorafx" rack
    presets in the folder of the "presetLocation_audiofx" setting. Message thread only. */
class ZuRackFx_MainPanel : public ZuGuiBase,
                           public juce::DragAndDropTarget,
                           public juce::ScrollBar::Listener,
                           public RackCommon::RackIds
{
public:
    ZuRackFx_MainPanel (juce::AudioProcessorValueTreeState&, juce::UndoManager&, FxChainData&,
                        const ZuRackFxModels&, TriggeredScope&, juce::ValueTree fxRackTree);
    ~ZuRackFx_MainPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void colorMapping() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override;
    void scrollBarMoved (juce::ScrollBar*, double) override;

    //== rack events from the editor
    void reset();
    void presetChanged();
    void initAllTriggered();
    /** After an undo or redo: re-reads the rack order and rebuilds the visible units. */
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
    void OverwritePresetCallback (int answer);
    void openOverWritePresetWndw();
    void openPresetFolderNotFoundWndw();
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name);
    void presetLoadHandler (int index);
    /** Writes the preset over `file` or makes it; a failure leaves an existing file as it was. */
    juce::Result writePresetFile (const juce::File& file);
    /** The answer of the folder chooser; an empty answer keeps the folder. */
    void presetFolderChosen (const juce::File& folder);
    void setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs);

    ZuRackFX_RackContentPanel* getContentPanel() noexcept { return contentPanel.get(); }

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_SvgButton> svgLook;
    juce::SharedResourcePointer<ZuCLAF_LockButton2> lockLook;

public:
    juce::Rectangle<float> viewRect, bgRect, tabRect;
    juce::Rectangle<int> menuArea;
    juce::Path bgPath;
    juce::Viewport viewport;

private:
    std::unique_ptr<ZuRackFX_RackContentPanel> contentPanel;

public:
    juce::TextButton menuButton { "Menu" }, lockButton { "Lock" }, bypassButton { "Bypass" };
    juce::ValueTree rackTree;
    const juce::Identifier viewPosId { "viewposfactorx" }, lockId { "audiofx_lock" };
    std::vector<ZuFilePath> presetPaths;
    juce::String presetFolder;
    const juce::String presetExtension { ".vantorafx" };
    juce::String currentPresetPath;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;
    PresetSaveFlow saveFlow;

    PresetSaveFlow::Hooks saveHooks();
    void showNotice (const juce::String& text);
    void applyButtonColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_MainPanel)
};
