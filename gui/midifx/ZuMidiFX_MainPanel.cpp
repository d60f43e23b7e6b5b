/*
 * Frames the midi effect rack: a horizontally scrolling viewport over the content panel, with
 * menu, lock and bypass buttons, and the loading and saving of whole-rack presets. The scroll
 * position is kept in the rack tree as a fraction of the content width, stored shortly after
 * scrolling ends and applied again by each layout. Menu results go through midiFxMenuHandler,
 * which loads a listed preset into the content panel or starts a save through saveFlow; the hooks
 * given to saveFlow supply the document and take back the saved path. Resets, preset changes and
 * undo steps are passed on to the content panel.
 */
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "model/ZuXmlGuard.h"
#include "gui/foundation/RackCommon.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{
constexpr juce::uint32 thumbColour = 0xffcccccc;
constexpr int bgRole = 29, menuRole = 32;
constexpr int viewPosDelayMs = 300, dragScrollMs = 30;
}

ZuMidiFX_MainPanel::ZuMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager& um,
                                        juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree,
                                        juce::ValueTree scaleTree, const ZuMidiFxModels& models,
                                        juce::ValueTree arpMasterTree)
    : rackTree (midiFxTree), saveFlow (presetExtension, saveHooks())
{
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&menuLook.get());
        b->setTooltip ("Midi FX Menu: ");
    }
    menuButton.onClick = [this] { openMidiFxMenu (&menuButton); };

    bypassAttachment = RackCommon::setUpLockAndBypass (
        state, rackTree, lockId, "byp_midifx", lockButton, bypassButton, lockLook.get(),
        "If lock is active, all plugged midi effects will ignore any main preset change", "Midi FX Bypass switch",
        [this] { updateBypState(); });
    applyButtonColours();

    addAndMakeVisible (viewport);
    viewport.getHorizontalScrollBar().addListener (this);
    contentPanel = std::make_unique<ZuMidiFX_RackContentPanel> (state, um, midiFxTree, veloCurveTree, scaleTree, models,
                                                                arpMasterTree);
    RackCommon::setUpRackViewport (viewport, *contentPanel, baseLook.get());
    // Wheel moves over the bar and its child components also reach this panel's mouseWheelMove.
    viewport.getHorizontalScrollBar().addMouseListener (this, true);
    updateBypState();
}

ZuMidiFX_MainPanel::~ZuMidiFX_MainPanel()
{
    // The position is stored first, while the viewport and the content panel it is computed from
    // still exist.
    updateViewPosFactor();
    stopTimer (viewPosTimerId);
    stopTimer (dragScrollTimerId);
    bypassAttachment.reset();
    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeMouseListener (this);
    bar.removeListener (this);
    // The look and feel objects must not be destroyed while a component still uses them, so each
    // is detached here.
    bar.setLookAndFeel (nullptr);
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
    // The viewport does not own the content panel; it lets go of it before the panel is deleted.
    viewport.setViewedComponent (nullptr, false);
    contentPanel.reset();
}

void ZuMidiFX_MainPanel::applyButtonColours()
{
    RackCommon::colourRackButtons (menuButton, lockButton, bypassButton, themeColour (bgRole), themeColour (menuRole));
}

void ZuMidiFX_MainPanel::refreshLockButton()
{
    // The rack tree holds the lock state and the button only mirrors it, so no notification is
    // sent that would count as a click.
    lockButton.setToggleState (RackCommon::isLocked (rackTree, lockId), juce::dontSendNotification);
}

//==============================================================================
void ZuMidiFX_MainPanel::resized()
{
    if (contentPanel == nullptr)
        return;
    const auto frame = RackCommon::rackFrame ((float) getWidth(), (float) getHeight());
    const int contentWidth = contentPanel->calcChildBounds (frame.content);
    viewRect = frame.view;
    bgRect = frame.bg;
    tabRect = frame.tab;
    RackCommon::placeRack (frame, contentWidth, viewport, *contentPanel, bgPath, menuButton, lockButton, bypassButton);
    // Comes last because the stored fraction can only become pixels once the content has its new
    // width.
    loadViewPos();
}

void ZuMidiFX_MainPanel::paint (juce::Graphics& g)
{
    g.setColour (themeColour (bgRole));
    g.fillPath (bgPath);
}

//==============================================================================
void ZuMidiFX_MainPanel::updateViewPosFactor()
{
    // The property is only updated here, never added: a rack tree without it keeps no scroll
    // position.
    if (! rackTree.hasProperty (viewPosId))
        return;
    const double width = contentPanel != nullptr ? (double) contentPanel->getWidth() : 0.0;
    // A view scrolled to 300 in content 1200 wide is stored as 0.25, which loadViewPos turns into
    // 400 once the content is 1600 wide. Content without width stores 0 instead of dividing by it.
    // The null undo manager keeps scrolling out of the undo history.
    rackTree.setProperty (viewPosId, width > 0.0 ? (double) viewport.getViewPositionX() / width : 0.0, nullptr);
}

void ZuMidiFX_MainPanel::loadViewPos()
{
    if (contentPanel == nullptr || ! rackTree.hasProperty (viewPosId))
        return;
    // Going through text reads the factor alike whether the property holds a number or a string,
    // as it does after loading from XML.
    const double factor = rackTree[viewPosId].toString().getDoubleValue();
    viewport.setViewPosition ((int) ((double) contentPanel->getWidth() * factor), 0);
}

void ZuMidiFX_MainPanel::scrollBarMoved (juce::ScrollBar*, double)
{
    scheduleViewPosStore();
}

void ZuMidiFX_MainPanel::scheduleViewPosStore()
{
    // Each move restarts the 300 ms, so a running scroll is stored once, after it ends. A hidden
    // panel stores at once and leaves no timer running.
    if (shownWatcher.isShown())
        startTimer (viewPosTimerId, viewPosDelayMs);
    else
        updateViewPosFactor();
}

void ZuMidiFX_MainPanel::shownChanged (bool shown)
{
    if (shown)
        return;
    // A store still waiting happens now, as nothing moves the view of a hidden page.
    if (isTimerRunning (viewPosTimerId))
    {
        stopTimer (viewPosTimerId);
        updateViewPosFactor();
    }
    // The drag scroll is dropped, not postponed; the next unitDragStarted starts it again.
    stopTimer (dragScrollTimerId);
}

void ZuMidiFX_MainPanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;
    auto& bar = viewport.getHorizontalScrollBar();
    // The event may come from this panel or from the bar, so its position is converted to the
    // bar's coordinates first. A wheel move elsewhere on the panel does not scroll the rack.
    if (! bar.getLocalBounds().contains (event.getEventRelativeTo (&bar).getPosition()))
        return;
    viewport.useMouseWheelMoveIfNeeded (event.getEventRelativeTo (&viewport), wheel);
    scheduleViewPosStore();
}

void ZuMidiFX_MainPanel::timerCallback (int timerId)
{
    if (timerId == viewPosTimerId)
    {
        stopTimer (viewPosTimerId);
        updateViewPosFactor();
    }
    else if (timerId == dragScrollTimerId)
    {
        // unitDragStarted only starts this timer; it ends itself on the first tick that finds no
        // drag active.
        if (contentPanel == nullptr || ! contentPanel->isDragAndDropActive())
        {
            stopTimer (dragScrollTimerId);
            return;
        }
        // The mouse position is polled, so the rack keeps scrolling while the pointer rests near
        // an edge and sends no move events.
        const auto pos = getMouseXYRelative();
        if (getLocalBounds().contains (pos))
            RackCommon::autoScrollNearEdges (viewport, pos, getWidth());
    }
}

void ZuMidiFX_MainPanel::itemDragMove (const SourceDetails& details)
{
    RackCommon::autoScrollNearEdges (viewport, details.localPosition, getWidth());
}

void ZuMidiFX_MainPanel::unitDragStarted()
{
    startTimer (dragScrollTimerId, dragScrollMs);
}

void ZuMidiFX_MainPanel::updateBypState()
{
    // Disabling the viewport also disables everything inside it, so a bypassed rack takes no input
    // while the menu, lock and bypass buttons still work.
    viewport.setEnabled (! bypassButton.getToggleState());
}

//==============================================================================
void ZuMidiFX_MainPanel::reset()
{
    // A locked rack keeps its units on a reset. A missing lock property reads as 0, which counts
    // as unlocked.
    if (rackTree[lockId].toString().getIntValue() == 0 && contentPanel != nullptr)
        contentPanel->deleteAll();
}

void ZuMidiFX_MainPanel::presetChanged()
{
    if (contentPanel != nullptr)
        contentPanel->presetChanged();
    // The buttons are brought up to date after the content, since the new preset may have changed
    // the bypass and the lock.
    updateBypState();
    refreshLockButton();
}

void ZuMidiFX_MainPanel::initAllTriggered()
{
    if (contentPanel != nullptr)
        contentPanel->initAllTriggered();
    updateBypState();
    refreshLockButton();
}

void ZuMidiFX_MainPanel::undoRedoTriggered()
{
    if (contentPanel != nullptr)
        contentPanel->undoRedoTriggered();
}

void ZuMidiFX_MainPanel::colorMapping()
{
    if (contentPanel != nullptr)
    {
        // The skin has to be set before colorMapping, which lets the content panel pick its
        // colours from it.
        contentPanel->skinMode = skinMode;
        contentPanel->colorMapping();
    }
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumbColour));
    applyButtonColours();
    repaint();
}

//==============================================================================
juce::String ZuMidiFX_MainPanel::settingFolder()
{
    // The settings belong to the editor, so a panel outside one has no preset folder and gets an
    // empty string.
    if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
        return editor->userSettings().midiFxPresetFolder;
    return {};
}

void ZuMidiFX_MainPanel::openMidiFxMenu (juce::Button*)
{
    // The menu opens asynchronously; without this the button could keep its pressed look while the
    // menu is up.
    menuButton.setState (juce::Button::buttonNormal);
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor == nullptr || editor->popupParent().getWidth() < 1 || editor->popupParent().getHeight() < 1)
        return;

    // The panel may be deleted while the menu is open, so the callback holds a SafePointer. A
    // result of 0 means the menu was dismissed without a choice.
    getMyMidiFxMenu().showMenuAsync (RackCommon::rackMenuOptions (menuButton, editor->popupParent()), [safe = juce::Component::SafePointer<ZuMidiFX_MainPanel> (this)] (int r)
    {
        if (safe != nullptr && r > 0)
            safe->midiFxMenuHandler (r);
    });
}

juce::PopupMenu ZuMidiFX_MainPanel::getMyMidiFxMenu()
{
    // Read again for each menu, so a folder changed in the settings shows up at the next opening.
    // With no folder set, the menu has only the rack commands.
    presetFolder = settingFolder();
    juce::PopupMenu menu;
    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        addFilesToMenu (presets, presetFolder);
        menu.addSubMenu ("Preset", presets);
    }
    RackCommon::addRackCommands (menu);
    return menu;
}

void ZuMidiFX_MainPanel::addFilesToMenu (juce::PopupMenu& menu, juce::String folder)
{
    // midiFxMenuHandler subtracts firstPresetId from a menu result to index presetPaths, so ids
    // and list must keep the same order.
    PresetFolderMenu::scan (menu, folder, presetExtension, currentPresetPath, presetPaths, firstPresetId);
}

void ZuMidiFX_MainPanel::midiFxMenuHandler (int result)
{
    switch (result)
    {
        case saveId:
            // Overwriting is offered only for a current preset that the last scan listed; anything
            // else falls back to Save As.
            if (currentPresetPath.isNotEmpty() && PresetFolderMenu::lists (presetPaths, currentPresetPath) && contentPanel != nullptr)
                contentPanel->openOverWritePresetWndw (menuButton);
            else
                savePreset (saveAsId);
            break;
        case saveAsId:
            savePreset (saveAsId);
            break;
        case openFolderId:
        {
            // The default folder exists once the user first asks for it, so presets can be put into it.
            const auto folder = settingFolder();
            // juce::File expects an absolute path, so an empty or relative setting is passed on as
            // an empty File.
            const auto made = PresetFileIO::makeFolder (juce::File::isAbsolutePath (folder) ? juce::File (folder) : juce::File());
            if (made.wasSaved())
                saveFlow.dialogs().showFolder (juce::File (folder));
            else
                saveFlow.tell (made);
            break;
        }
        case setFolderId:
            saveFlow.dialogs().chooseFolder ([safe = juce::Component::SafePointer<ZuMidiFX_MainPanel> (this)] (const juce::File& f)
            {
                if (safe != nullptr)
                    safe->presetFolderChosen (f);
            });
            break;
        case deleteAllId:
            if (contentPanel != nullptr)
                contentPanel->deleteAll();
            // With the rack emptied no preset counts as loaded, so the next Save goes to Save As
            // and cannot overwrite the old file.
            currentPresetPath = {};
            break;
        case minimizeAllId:
            if (contentPanel != nullptr)
                contentPanel->minimizeAllFxPanels();
            break;
        case maximizeAllId:
            if (contentPanel != nullptr)
                contentPanel->maximizeAllFxPanels();
            break;
        default:
            // The result firstPresetId + 2 loads entry 2 of presetPaths; a result outside the list
            // does nothing.
            if (result >= firstPresetId && result - firstPresetId < (int) presetPaths.size())
                presetLoadHandler (result - firstPresetId);
            break;
    }
}

void ZuMidiFX_MainPanel::presetFolderChosen (const juce::File& folder)
{
    // A cancelled chooser answers with nothing: the old folder stays, in memory and on disk.
    if (! RackCommon::isChosenFolder (folder))
        return;
    presetFolder = folder.getFullPathName();
    if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
    {
        // The choice is written to disk straight away. Without an editor it stays in this panel
        // only, and the next menu replaces it with the folder from the settings.
        editor->userSettings().midiFxPresetFolder = presetFolder;
        editor->userSettings().updateAndSaveSettingFile();
    }
}

void ZuMidiFX_MainPanel::setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    saveFlow.setDialogs (std::move (dialogs));
}

//==============================================================================
juce::XmlElement ZuMidiFX_MainPanel::getXmlStateForSaveingPreset (const juce::String& name)
{
    juce::ValueTree tree ("MidiFxRack");
    if (contentPanel != nullptr)
        contentPanel->addLocalVtToParentVt (tree);
    auto xml = tree.createXml();
    // The name is set on the XML after conversion, so it sits on the root element beside the
    // units' children. Without a content panel the root has no children.
    xml->setAttribute ("presetname", name);
    return *xml;
}

juce::Result ZuMidiFX_MainPanel::writePresetFile (const juce::File& file)
{
    // The preset is named after the file without its extension, so the stored name follows what
    // the user typed in the dialog.
    return PresetFileIO::writeAtomically (getXmlStateForSaveingPreset (ZuFilePath::of (file).stemText()), file);
}

PresetSaveFlow::Hooks ZuMidiFX_MainPanel::saveHooks()
{
    // Runs in the constructor's initialiser list, before the members declared after saveFlow
    // exist. The lambdas therefore capture only this and look at members when they are called.
    PresetSaveFlow::Hooks hooks;
    hooks.editor = [this] { return findParentComponentOfClass<ZuEditorHost>(); };
    hooks.document = [this] (const juce::String& name) { return std::make_unique<juce::XmlElement> (getXmlStateForSaveingPreset (name)); };
    hooks.folderNotFound = [this] { openPresetFolderNotFoundWndw(); };
    hooks.anchor = [this] { return &menuButton; };
    hooks.savedAs = [this] (const juce::File& file)
    {
        // The saved file becomes the current preset, which Save can then overwrite, and its folder
        // is where the next Save As starts.
        currentPresetPath = file.getFullPathName();
        lastSaveFolder = file.getParentDirectory().getFullPathName();
    };
    return hooks;
}

void ZuMidiFX_MainPanel::savePreset (int mode)
{
    // Only saveId with a current preset writes over that file; saveId without one goes on to Save
    // As. The folder last saved to wins over the one in the settings.
    if (mode == saveId && currentPresetPath.isNotEmpty())
    {
        saveFlow.saveOver (PresetFolderMenu::fileOf (currentPresetPath));
        return;
    }
    presetFolder = lastSaveFolder.isNotEmpty() ? lastSaveFolder : settingFolder();
    saveFlow.saveAs (presetFolder);
}

void ZuMidiFX_MainPanel::presetLoadHandler (int index)
{
    const auto file = PresetFolderMenu::listedFile (presetPaths, index);
    // An index that gives no file ends here, before anything is read or changed.
    if (file == juce::File())
        return;

    // A file that makes no tree changes nothing, quietly, not even which preset counts as loaded:
    // otherwise the menu would tick it and "Save" would offer to overwrite it.
    juce::String refusal;
    const auto tree = vantor::treeFromOutsideFile (file, &refusal);
    if (! tree.isValid())
    {
        if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
            editor->openMessageWndw ("The preset was not loaded.",
                                     PresetFolderMenu::notLoadedReason (file, refusal));
        return;
    }

    currentPresetPath = file.getFullPathName();
    if (contentPanel == nullptr)
        return;

    // The musician's load: the host hears each value it changed once it is done.
    ZuEditorHost::runAsMusiciansEdit (*this, [this, &tree] { contentPanel->loadFxRackStateFromVt (tree); });
}


void ZuMidiFX_MainPanel::openPresetFolderNotFoundWndw()
{
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    // The notice needs the editor's popup parent, so a panel outside an editor shows nothing.
    if (editor != nullptr)
        RackCommon::showRackNotice (*this, editor->popupParent(), menuButton, "Preset folder not found");
}
