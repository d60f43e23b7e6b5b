/*
 * Hosts the audio effects rack: a scrolling view of the content panel with menu, lock and bypass
 * buttons, plus loading and saving of whole-rack presets. The lock and the scroll position live in
 * the shared rack tree, the position as a fraction of the content's width so that it survives
 * resizing. Menu choices arrive asynchronously in midiFxMenuHandler, which acts on the content
 * panel or passes file work to the save flow. presetPaths and currentPresetPath link the last menu
 * scan to later loads and saves.
 */
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "model/ZuXmlGuard.h"
#include "gui/foundation/RackCommon.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{
constexpr juce::uint32 thumbColour = 0xffcccccc;
// Indices handed to themeColour.
constexpr int bgRole = 29, menuRole = 32, scrollRole = 51;
constexpr int viewPosDelayMs = 300, dragScrollMs = 30;
}

// A ValueTree is a handle to shared data, so what is written to rackTree is seen by the caller's
// tree too. saveHooks() runs before the constructor body, which is fine because it merely builds
// lambdas that look at the panel later.
ZuRackFx_MainPanel::ZuRackFx_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager& um,
                                        FxChainData& chain, const ZuRackFxModels& models,
                                        TriggeredScope& scope, juce::ValueTree fxRackTree)
    : rackTree (fxRackTree), saveFlow (presetExtension, saveHooks())
{
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&svgLook.get());
    }
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.onClick = [this] { openMidiFxMenu (&menuButton); };

    bypassAttachment = RackCommon::setUpLockAndBypass (
        state, rackTree, lockId, "byp_audiofx", lockButton, bypassButton, lockLook.get(),
        "If lock is active, all plugged audio effects will ignore any main preset change", "Audio FX Bypass switch",
        [this] { updateBypState(); });
    applyButtonColours();

    addAndMakeVisible (viewport);
    viewport.getHorizontalScrollBar().addListener (this);
    contentPanel = std::make_unique<ZuRackFX_RackContentPanel> (state, um, chain, models, scope, rackTree);
    RackCommon::setUpRackViewport (viewport, *contentPanel, baseLook.get());
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, themeColour (scrollRole).brighter (0.12f));
    // Applies the bypass button's present state, as the callback above runs on a change.
    updateBypState();
}

ZuRackFx_MainPanel::~ZuRackFx_MainPanel()
{
    // The scroll position is stored first, while the content panel still exists and is still
    // shown.
    updateViewPosFactor();
    stopTimer (viewPosTimerId);
    stopTimer (dragScrollTimerId);
    bypassAttachment.reset();
    // Listening ends before the content is detached, so a scroll bar moving as a result cannot
    // start the timer again.
    viewport.getHorizontalScrollBar().removeListener (this);
    viewport.getHorizontalScrollBar().setLookAndFeel (nullptr);
    // JUCE components keep a plain pointer to their look-and-feel, so it is cleared before that
    // object can go.
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
    // The viewport lets go without deleting; the content panel belongs to the unique_ptr reset
    // next.
    viewport.setViewedComponent (nullptr, false);
    contentPanel.reset();
}

void ZuRackFx_MainPanel::applyButtonColours()
{
    RackCommon::colourRackButtons (menuButton, lockButton, bypassButton, themeColour (bgRole), themeColour (menuRole));
}

//==============================================================================
void ZuRackFx_MainPanel::resized()
{
    if (contentPanel == nullptr)
        return;
    // A scroll still waiting for the scroll bar's delay is stored first, or the layout below
    // would put the view back where it was before that scroll.
    if (isTimerRunning (viewPosTimerId))
    {
        stopTimer (viewPosTimerId);
        updateViewPosFactor();
    }
    const auto frame = RackCommon::rackFrame ((float) getWidth(), (float) getHeight());
    // The content's width follows from the new height, and loadViewPos multiplies by that width,
    // so restoring the position has to come last.
    const int contentWidth = contentPanel->calcChildBounds (frame.content);
    viewRect = frame.view;
    bgRect = frame.bg;
    tabRect = frame.tab;
    menuArea = frame.menu;
    RackCommon::placeRack (frame, contentWidth, viewport, *contentPanel, bgPath, menuButton, lockButton, bypassButton);
    loadViewPos();
}

void ZuRackFx_MainPanel::paint (juce::Graphics& g)
{
    g.setColour (themeColour (bgRole));
    g.fillPath (bgPath);
}

//==============================================================================
void ZuRackFx_MainPanel::updateViewPosFactor()
{
    // Stores the left edge as a fraction: 500 of 2000 pixels is 0.25, which loadViewPos turns into
    // 750 once the content is 3000 wide. Zero width gives 0 and avoids the division. The null undo
    // manager keeps scrolling out of the undo history.
    const double width = contentPanel != nullptr ? (double) contentPanel->getWidth() : 0.0;
    const double factor = width > 0.0 ? (double) viewport.getViewPositionX() / width : 0.0;
    rackTree.setProperty (viewPosId, factor, nullptr);
}

void ZuRackFx_MainPanel::loadViewPos()
{
    // Needs an existing content panel, which resized checks before calling. A missing property
    // means the left end, and reading through text also accepts a value that came back from XML as
    // a string.
    const double factor = rackTree.hasProperty (viewPosId) ? rackTree[viewPosId].toString().getDoubleValue() : 0.0;
    viewport.setViewPosition ((int) ((double) contentPanel->getWidth() * factor), 0);
}

// Restarting a running timer begins its delay again, so a continuous scroll is stored once, 300 ms
// after its last movement.
void ZuRackFx_MainPanel::scrollBarMoved (juce::ScrollBar*, double)
{
    startTimer (viewPosTimerId, viewPosDelayMs);
}

// The position timer fires once and stops. The drag timer repeats until the content panel reports
// no active drag, and scrolls while the mouse is inside this panel.
void ZuRackFx_MainPanel::timerCallback (int timerId)
{
    if (timerId == viewPosTimerId)
    {
        stopTimer (viewPosTimerId);
        updateViewPosFactor();
    }
    else if (timerId == dragScrollTimerId)
    {
        if (contentPanel == nullptr || ! contentPanel->isDragAndDropActive())
        {
            stopTimer (dragScrollTimerId);
            return;
        }
        const auto pos = getMouseXYRelative();
        if (getLocalBounds().contains (pos))
            RackCommon::autoScrollNearEdges (viewport, pos, getWidth());
    }
}

// Scrolls when a drag move is reported; the timer from unitDragStarted covers a pointer held still
// near an edge.
void ZuRackFx_MainPanel::itemDragMove (const SourceDetails& details)
{
    RackCommon::autoScrollNearEdges (viewport, details.localPosition, getWidth());
}

void ZuRackFx_MainPanel::unitDragStarted()
{
    startTimer (dragScrollTimerId, dragScrollMs);
}

// JUCE treats children of a disabled component as disabled, so the whole rack follows this one
// switch.
void ZuRackFx_MainPanel::updateBypState()
{
    viewport.setEnabled (! bypassButton.getToggleState());
}

//==============================================================================
void ZuRackFx_MainPanel::reset()
{
    // A locked rack keeps its effects. A missing lock property reads as 0, which means unlocked.
    if (rackTree[lockId].toString().getIntValue() == 0 && contentPanel != nullptr)
        contentPanel->deleteAll();
}

void ZuRackFx_MainPanel::presetChanged()
{
    if (contentPanel == nullptr)
        return;
    contentPanel->recallMidiFxState();
    // Going off and on makes JUCE send an enablement change down to the children; setEnabled
    // (true) alone would send nothing on a panel already enabled.
    contentPanel->setEnabled (false);
    contentPanel->setEnabled (true);
}

void ZuRackFx_MainPanel::initAllTriggered()
{
    presetChanged();
    updateBypState();
    // Shows the stored lock without notification, so the button's listeners do not take it for a
    // click.
    lockButton.setToggleState (RackCommon::isLocked (rackTree, lockId), juce::dontSendNotification);
}

void ZuRackFx_MainPanel::undoRedoTriggered()
{
    if (contentPanel != nullptr)
        contentPanel->recallMidiFxState();
}

void ZuRackFx_MainPanel::colorMapping()
{
    if (contentPanel != nullptr)
    {
        // The content takes over the skin mode first, because its colorMapping works from its own
        // copy.
        contentPanel->skinMode = skinMode;
        contentPanel->colorMapping();
    }
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumbColour));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, themeColour (scrollRole).brighter (0.12f));
    applyButtonColours();
    repaint();
}

//==============================================================================
void ZuRackFx_MainPanel::openMidiFxMenu (juce::Button*)
{
    menuButton.setState (juce::Button::buttonNormal);
    // Without an editor, or with a popup parent that has no size yet, no menu opens.
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor == nullptr || editor->popupParent().getWidth() < 1 || editor->popupParent().getHeight() < 1)
        return;
    // Read again at each opening, so a folder changed in the settings since then is picked up.
    presetFolder = editor->userSettings().audioFxPresetFolder;

    // The menu answers later, when the panel may be gone; the SafePointer is null in that case. A
    // result of 0 means the menu was dismissed.
    getMyMidiFxMenu().showMenuAsync (RackCommon::rackMenuOptions (menuButton, editor->popupParent()), [safe = juce::Component::SafePointer<ZuRackFx_MainPanel> (this)] (int r)
    {
        if (safe != nullptr && r > 0)
            safe->midiFxMenuHandler (r);
    });
}

juce::PopupMenu ZuRackFx_MainPanel::getMyMidiFxMenu()
{
    juce::PopupMenu menu;
    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        addFilesToMenu (presets, presetFolder);
        menu.addSubMenu ("Preset", presets, presets.getNumItems() > 0);
    }
    RackCommon::addRackCommands (menu);
    return menu;
}

// Fills presetPaths along with the menu: the item with id firstPresetId + n stands for
// presetPaths[n], which is how midiFxMenuHandler finds the file again.
void ZuRackFx_MainPanel::addFilesToMenu (juce::PopupMenu& menu, juce::String folder)
{
    PresetFolderMenu::scan (menu, folder, presetExtension, currentPresetPath, presetPaths, firstPresetId);
}

void ZuRackFx_MainPanel::midiFxMenuHandler (int result)
{
    switch (result)
    {
        case saveId:
            // Overwriting is offered while the current preset is among the scanned files;
            // otherwise saving asks for a name.
            if (PresetFolderMenu::lists (presetPaths, currentPresetPath) && currentPresetPath.isNotEmpty())
                openOverWritePresetWndw();
            else
                savePreset (saveAsId);
            break;
        case saveAsId:
            savePreset (saveAsId);
            break;
        case openFolderId:
        {
            // The default folder exists once the user first asks for it, so presets can be put into it.
            const auto made = PresetFileIO::makeFolder (juce::File::isAbsolutePath (presetFolder) ? juce::File (presetFolder) : juce::File());
            if (made.wasSaved())
                saveFlow.dialogs().showFolder (juce::File (presetFolder));
            else
                saveFlow.tell (made);
            break;
        }
        case setFolderId:
            saveFlow.dialogs().chooseFolder ([safe = juce::Component::SafePointer<ZuRackFx_MainPanel> (this)] (const juce::File& f)
            {
                if (safe != nullptr)
                    safe->presetFolderChosen (f);
            });
            break;
        case deleteAllId:
            if (contentPanel != nullptr)
                contentPanel->deleteAll();
            // With the rack emptied no preset counts as loaded, so the next save cannot offer to
            // overwrite the old one.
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
            // Ids from firstPresetId upwards are presets; the upper bound rejects an id beyond the
            // scanned list.
            if (result >= firstPresetId && result - firstPresetId < (int) presetPaths.size())
                presetLoadHandler (result - firstPresetId);
            break;
    }
}

void ZuRackFx_MainPanel::presetFolderChosen (const juce::File& folder)
{
    // A cancelled chooser answers with nothing: the old folder stays.
    if (! RackCommon::isChosenFolder (folder))
        return;
    presetFolder = folder.getFullPathName();
    // The choice is also written to the user settings, from which openMidiFxMenu reads the folder.
    if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
    {
        editor->userSettings().audioFxPresetFolder = presetFolder;
        editor->userSettings().updateAndSaveSettingFile();
    }
}

void ZuRackFx_MainPanel::setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    saveFlow.setDialogs (std::move (dialogs));
}

//==============================================================================
juce::XmlElement ZuRackFx_MainPanel::getXmlStateForSaveingPreset (const juce::String& name)
{
    juce::ValueTree tree ("AudioFxRack");
    if (contentPanel != nullptr)
        contentPanel->addLocalVtToParentVt (tree);
    auto xml = tree.createXml();
    xml->setAttribute ("presetname", name);
    // Returns a copy, since the element created by the tree is freed with its unique_ptr here.
    return *xml;
}

juce::Result ZuRackFx_MainPanel::writePresetFile (const juce::File& file)
{
    return PresetFileIO::writeAtomically (getXmlStateForSaveingPreset (ZuFilePath::of (file).stemText()), file);
}

// The lambdas capture this panel, which is valid as long as saveFlow stays its member. savedAs
// makes the new file the current preset, so a later save can offer to overwrite it.
PresetSaveFlow::Hooks ZuRackFx_MainPanel::saveHooks()
{
    PresetSaveFlow::Hooks hooks;
    hooks.editor = [this] { return findParentComponentOfClass<ZuEditorHost>(); };
    hooks.document = [this] (const juce::String& name) { return std::make_unique<juce::XmlElement> (getXmlStateForSaveingPreset (name)); };
    hooks.folderNotFound = [this] { openPresetFolderNotFoundWndw(); };
    hooks.anchor = [this] { return &menuButton; };
    hooks.savedAs = [this] (const juce::File& file) { currentPresetPath = file.getFullPathName(); };
    return hooks;
}

// Writes over the current file just when asked to by saveId and a path is known; any other case
// goes through saving under a new name.
void ZuRackFx_MainPanel::savePreset (int mode)
{
    if (mode == saveId && currentPresetPath.isNotEmpty())
        saveFlow.saveOver (PresetFolderMenu::fileOf (currentPresetPath));
    else
        saveFlow.saveAs (presetFolder);
}

void ZuRackFx_MainPanel::presetLoadHandler (int index)
{
    const auto file = PresetFolderMenu::listedFile (presetPaths, index);
    if (file == juce::File())
        return;

    // A file that makes no tree changes nothing, quietly, not even which preset counts as loaded:
    // otherwise the menu would tick it and "Save" would offer to overwrite it.
    juce::String refusal;
    // On failure, refusal carries the reason on to the message.
    const auto tree = vantor::treeFromOutsideFile (file, &refusal);
    if (! tree.isValid())
    {
        if (auto* editor = findParentComponentOfClass<ZuEditorHost>())
            editor->openMessageWndw ("The preset was not loaded.",
                                     PresetFolderMenu::notLoadedReason (file, refusal));
        return;
    }

    // Set once the tree is known to be valid. The load below borrows the local tree by reference,
    // so it has to finish before this method returns.
    currentPresetPath = file.getFullPathName();
    if (contentPanel == nullptr)
        return;

    // The musician's load: the host hears each value it changed once it is done.
    ZuEditorHost::runAsMusiciansEdit (*this, [this, &tree] { contentPanel->loadFxRackStateFromVt (tree); });
}

// 0 overwrites, 1 saves under a new name, and any other answer leaves the files alone.
void ZuRackFx_MainPanel::OverwritePresetCallback (int answer)
{
    if (answer == 0)
        savePreset (saveId);
    else if (answer == 1)
        savePreset (saveAsId);
}

void ZuRackFx_MainPanel::openOverWritePresetWndw()
{
    if (contentPanel != nullptr)
        contentPanel->openOverWritePresetWndw (menuButton);
}

void ZuRackFx_MainPanel::openPresetFolderNotFoundWndw()
{
    showNotice ("Preset folder not found");
}

void ZuRackFx_MainPanel::showNotice (const juce::String& text)
{
    // The notice needs the editor's popup parent, so nothing is shown while the panel is outside
    // an editor.
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor != nullptr)
        RackCommon::showRackNotice (*this, editor->popupParent(), menuButton, text);
}
