/*
 * Hosts the MIDI effect rack: a sideways-scrolling viewport over ZuMidiFX_RackContentPanel, with a
 * tab of menu, lock and bypass buttons at its right. The lock flag and scroll position are
 * properties of rackTree, while bypass is a parameter. The menu is rebuilt at each opening, and a
 * picked preset is looked up by index in presetPaths. Saving writes XML built by the content
 * panel, and loading hands a parsed tree back to it. Menu and chooser callbacks hold a
 * SafePointer, because the panel may be gone when they run.
 */
#include "gui/ZuMidiFX_MainPanel.h"
#include "model/ZuXmlGuard.h"
#include "gui/RackCommon.h"
#include "gui/ZuMeessageWndw.h"
#include "gui/ZuMidiFX_RackContentPanel.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

namespace
{
constexpr juce::uint32 thumbColour = 0xffcccccc;
constexpr int bgRole = 29, menuRole = 32;
constexpr juce::uint32 lockOff = 0xff414141, lockOn = 0xffdddddd, noticeFill = 0xff303030, noticeOutline = 0xffaaaaaa,
                       noticeText = 0xffdddddd;
// The first delay lets scrolling settle before the position is stored; the second is the repeat
// interval of automatic scrolling during a unit drag.
constexpr int viewPosDelayMs = 300, dragScrollMs = 30;
constexpr float menuWidthShare = 0.06f, menuItemShare = 0.033f, noticeWidthShare = 0.25f, noticeHeightShare = 0.07f;

// Layout proportions of the rack page.
constexpr float smallestFullInsetHeight = 15.384616f, insetShare = 0.065f, maxInset = 10.0f, sideShare = 0.04f,
                scrollShare = 0.045f, tabWidthShare = 0.102529f, tabHeightShare = 0.48f, buttonShare = 0.66f,
                buttonGapShare = 0.095f, dragEdgeShare = 0.08f, frameCorner = 3.0f, frameOverhang = 4.0f;
}

ZuMidiFX_MainPanel::ZuMidiFX_MainPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager& um,
                                        juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree,
                                        juce::ValueTree scaleTree, MidiFxOctData& oct, MidiFxHarmonizerData& harmonizer,
                                        MidiFxNoteChanceData& chance, MidiFxNoteEchoData& noteEcho,
                                        MidiFxScaleData& scale, MidiFxTranspData& transp, MidiFxVeloData& velo,
                                        MidiFxArpData& arp, juce::ValueTree arpMasterTree)
    : rackTree (midiFxTree), presetDialogs (UnitPresetDialogs::createNative())
{
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&menuLook.get());
        b->setTooltip ("Midi FX Menu: ");
    }
    menuButton.onClick = [this] { openMidiFxMenu (&menuButton); };

    // Replaces the look and tooltip that the loop above gave to all three buttons.
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("If lock is active, all plugged midi effects will ignore any main preset change");
    lockButton.getProperties().set ("reduce", 0.13);
    refreshLockButton();
    // Written without an undo manager, so toggling the lock is not an undo step. reset reads this
    // property, not the button.
    lockButton.onClick = [this] { rackTree.setProperty (lockId, lockButton.getToggleState() ? 1 : 0, nullptr); };

    bypassButton.setLookAndFeel (&lockLook.get());
    bypassButton.setClickingTogglesState (true);
    bypassButton.setTooltip ("Midi FX Bypass switch");
    bypassButton.getProperties().set ("reduce", 0.01);
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "byp_midifx", bypassButton);
    // Host automation reaches the button through its attachment; the view follows either way.
    bypassButton.onStateChange = [this] { updateBypState(); };
    applyButtonColours();

    addAndMakeVisible (viewport);
    viewport.getHorizontalScrollBar().addListener (this);
    contentPanel = std::make_unique<ZuMidiFX_RackContentPanel> (state, um, midiFxTree, veloCurveTree, scaleTree, oct,
                                                                harmonizer, chance, noteEcho, scale, transp, velo, arp,
                                                                arpMasterTree);
    // The false leaves ownership with contentPanel; the viewport must not delete it.
    viewport.setViewedComponent (contentPanel.get(), false);
    viewport.setScrollBarsShown (false, true, false, false);
    auto& bar = viewport.getHorizontalScrollBar();
    bar.setAutoHide (false);
    bar.setLookAndFeel (&baseLook.get());
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumbColour));
    // Lets wheel moves over the bar reach mouseWheelMove here; true includes the bar's child
    // components.
    bar.addMouseListener (this, true);
    // The attachment set the button's first value before onStateChange was assigned, so the
    // viewport is brought in line by hand.
    updateBypState();
}

ZuMidiFX_MainPanel::~ZuMidiFX_MainPanel()
{
    // Stores the scroll position first, while the content and its width still exist. A scroll made
    // less than viewPosDelayMs ago would otherwise be lost with the stopped timer.
    updateViewPosFactor();
    stopTimer (viewPosTimerId);
    stopTimer (dragScrollTimerId);
    presetDialogs.reset();
    // The attachment listens to bypassButton, so it goes while the button still exists.
    bypassAttachment.reset();
    auto& bar = viewport.getHorizontalScrollBar();
    bar.removeMouseListener (this);
    bar.removeListener (this);
    bar.setLookAndFeel (nullptr);
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
    // The viewport is emptied before the content it was showing is destroyed.
    viewport.setViewedComponent (nullptr, false);
    contentPanel.reset();
}

void ZuMidiFX_MainPanel::applyButtonColours()
{
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
    {
        b->setColour (juce::TextButton::buttonColourId, themeColour (bgRole));
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (menuRole).darker (1.0f));
        b->setColour (juce::TextButton::textColourOffId, themeColour (menuRole).brighter (2.0f));
        b->setColour (juce::TextButton::textColourOnId, themeColour (menuRole).darker (1.0f));
    }
    // Lock and bypass get their own text and on colours; their off fill stays as set in the first
    // loop.
    for (auto* b : { &lockButton, &bypassButton })
    {
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (lockOff));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (lockOn));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (lockOn));
    }
}

void ZuMidiFX_MainPanel::refreshLockButton()
{
    // A missing property reads as 0, which means unlocked. No notification is sent, so showing the
    // stored value does not run onClick and write it back.
    lockButton.setToggleState (rackTree[lockId].toString().getIntValue() > 0, juce::dontSendNotification);
}

//==============================================================================
void ZuMidiFX_MainPanel::resized()
{
    if (contentPanel == nullptr)
        return;
    const float x = 0.0f, y = 0.0f, w = (float) getWidth(), h = (float) getHeight();
    // The inset is 0.065 of the height, held between 1 and 10. At about 15.38 pixels the share
    // reaches 1, so lower pages use 1 directly; h = 100 gives 6.5, and h = 200 gives 13, capped to
    // 10.
    const float m = h >= smallestFullInsetHeight ? juce::jmin (maxInset, insetShare * h) : 1.0f;
    const float x0 = x + sideShare * h, y0 = y + m;
    const float hR = juce::jmax (0.0f, h - 2.0f * m);
    const float a = juce::jmax (0.0f, w - 2.0f * sideShare * h);
    // Leaves a tenth of hR at the right for the button tab. With w = 1000 and h = 200: m = 10, hR
    // = 180, a = 984, wR = 966 and the scroll bar thickness t is 8.1.
    const float wR = a - juce::jmin (0.1f * hR, a);
    const float t = juce::jmax (2.0f, scrollShare * hR);

    // The units are laid out in the height that remains above the scroll bar; the result is the
    // width the content asks for.
    const int contentWidth = contentPanel->calcChildBounds (
        juce::Rectangle<float> (x0, y0, wR, juce::jmax (0.0f, hR - t)).toNearestInt());
    viewRect = { x0, y0, wR, hR };
    const auto view = viewRect.toNearestInt();
    viewport.setBounds (view);
    viewport.setScrollBarThickness ((int) t);
    // The content never gets narrower than the view; a wider one leaves room for the scroll bar.
    if (contentWidth > view.getWidth())
        contentPanel->setSize (contentWidth, view.getHeight() - juce::jmin ((int) t, view.getHeight()));
    else
        contentPanel->setSize (view.getWidth(), view.getHeight());

    bgRect = { x0 - frameOverhang, y0, wR + 2.0f * frameOverhang, hR };
    tabRect = { x0 + wR + frameOverhang, y0, juce::jmax (0.0f, tabWidthShare * hR), tabHeightShare * hR };
    bgPath.clear();
    // Corners where frame and tab meet stay square, so the two join into one shape: the frame's
    // top right and both left corners of the tab. The tab starts exactly at the frame's right
    // edge.
    bgPath.addRoundedRectangle (bgRect.getX(), bgRect.getY(), bgRect.getWidth(), bgRect.getHeight(), frameCorner,
                                frameCorner, true, false, true, true);
    bgPath.addRoundedRectangle (tabRect.getX(), tabRect.getY(), tabRect.getWidth(), tabRect.getHeight(), frameCorner,
                                frameCorner, false, true, false, true);

    const auto tab = tabRect.toNearestInt();
    const int bx = tab.getX() + 1, by = tab.getY() + 1;
    const int bw = juce::jmax (0, tab.getWidth() - 2), bh = juce::jmax (0, tab.getHeight() - 2);
    // A is the lower part of the tab, shared by lock and bypass; B is the bypass half of it, and p
    // the gap above and below each button. With bh = 84: A = 55, B = 27, p = 5, so the heights are
    // 19 for menu, 18 for lock and 17 for bypass.
    const int A = juce::jmin ((int) (buttonShare * (float) bh), bh);
    const int B = juce::jmin ((int) (0.5f * (float) A), A);
    const int p = (int) (buttonGapShare * (float) A);
    menuButton.setBounds (bx, by + p, bw, juce::jmax (0, bh - A - 2 * p));
    lockButton.setBounds (bx, by + bh - A + p, bw, juce::jmax (0, A - B - 2 * p));
    bypassButton.setBounds (bx, by + bh - B + p, bw, juce::jmax (0, B - 2 * p));

    // The position is stored as a share of the content width, which may just have changed, so it
    // is applied again.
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
    // The property is not created here: a tree without it keeps no scroll position.
    if (! rackTree.hasProperty (viewPosId))
        return;
    const double width = contentPanel != nullptr ? (double) contentPanel->getWidth() : 0.0;
    // Stored as a share so that it survives a resize. A view at 500 in content 2000 wide stores
    // 0.25, and loadViewPos turns that into 400 when the content is 1600 wide. Zero width stores 0
    // rather than dividing by it.
    rackTree.setProperty (viewPosId, width > 0.0 ? (double) viewport.getViewPositionX() / width : 0.0, nullptr);
}

void ZuMidiFX_MainPanel::loadViewPos()
{
    if (contentPanel == nullptr || ! rackTree.hasProperty (viewPosId))
        return;
    const double factor = rackTree[viewPosId].toString().getDoubleValue();
    viewport.setViewPosition ((int) ((double) contentPanel->getWidth() * factor), 0);
}

void ZuMidiFX_MainPanel::scrollBarMoved (juce::ScrollBar*, double)
{
    // Each movement restarts the timer, so the tree is written once the bar has rested, not at
    // every step.
    startTimer (viewPosTimerId, viewPosDelayMs);
}

void ZuMidiFX_MainPanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;
    auto& bar = viewport.getHorizontalScrollBar();
    // Wheel moves elsewhere are left alone. The event is first converted to the bar's coordinates,
    // since it may come from another component.
    if (! bar.getLocalBounds().contains (event.getEventRelativeTo (&bar).getPosition()))
        return;
    viewport.useMouseWheelMoveIfNeeded (event.getEventRelativeTo (&viewport), wheel);
    startTimer (viewPosTimerId, viewPosDelayMs);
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
        // The end of a drag is noticed here by polling; this is what stops the timer that
        // unitDragStarted began.
        if (contentPanel == nullptr || ! contentPanel->isDragAndDropActive())
        {
            stopTimer (dragScrollTimerId);
            return;
        }
        // Reads the pointer afresh at each tick, so scrolling goes on while the pointer rests near
        // an edge.
        const auto pos = getMouseXYRelative();
        if (getLocalBounds().contains (pos))
            viewport.autoScroll (pos.x - viewport.getX(), pos.y - viewport.getY(),
                                 juce::jmax (10, (int) (dragEdgeShare * (float) getWidth())), 5);
    }
}

void ZuMidiFX_MainPanel::itemDragMove (const SourceDetails& details)
{
    // Coordinates are made relative to the viewport. The zone that triggers scrolling is 0.08 of
    // the panel width but at least 10 pixels: a width of 1000 gives 80, while 100 gives 8 and is
    // raised to 10. The last argument limits the speed to 5 pixels a step.
    viewport.autoScroll (details.localPosition.x - viewport.getX(), details.localPosition.y - viewport.getY(),
                         juce::jmax (10, (int) (dragEdgeShare * (float) getWidth())), 5);
}

void ZuMidiFX_MainPanel::unitDragStarted()
{
    startTimer (dragScrollTimerId, dragScrollMs);
}

void ZuMidiFX_MainPanel::updateBypState()
{
    // Disabling the viewport also disables the rack inside it; the tab's buttons lie outside and
    // stay usable, so bypass can be switched off again.
    viewport.setEnabled (! bypassButton.getToggleState());
}

//==============================================================================
void ZuMidiFX_MainPanel::reset()
{
    // A locked rack keeps its units through a reset; without a lock property it counts as unlocked
    // and is emptied.
    if (rackTree[lockId].toString().getIntValue() == 0 && contentPanel != nullptr)
        contentPanel->deleteAll();
}

void ZuMidiFX_MainPanel::presetChanged()
{
    if (contentPanel != nullptr)
        contentPanel->presetChanged();
    // The content goes first; then the view and the lock button are set from the current bypass
    // and lock values, which can change without a click.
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
    // Only the content follows undo and redo, since the lock is written outside the undo history.
    if (contentPanel != nullptr)
        contentPanel->undoRedoTriggered();
}

void ZuMidiFX_MainPanel::colorMapping()
{
    if (contentPanel != nullptr)
    {
        // The content has a skinMode of its own, so it must receive the new one before it maps its
        // colours.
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
    // The folder is held by the processor and reached through the editor, so the result is empty
    // while this panel has no editor above it.
    if (auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>())
        return editor->getProcessor().midiFxPresetFolder;
    return {};
}

void ZuMidiFX_MainPanel::openMidiFxMenu (juce::Button*)
{
    menuButton.setState (juce::Button::buttonNormal);
    auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>();
    // The menu takes its sizes from the editor, so it is not opened without one or while the
    // editor has no area.
    if (editor == nullptr || editor->getWidth() < 1 || editor->getHeight() < 1)
        return;

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&menuButton)
                             .withParentComponent (editor)
                             .withMinimumWidth ((int) (menuWidthShare * (float) editor->getWidth()))
                             .withStandardItemHeight ((int) (menuItemShare * (float) editor->getHeight()))
                             .withMaximumNumColumns (16);
    // The menu answers later: 0 means it was dismissed, and the SafePointer is null if the panel
    // was deleted meanwhile.
    getMyMidiFxMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<ZuMidiFX_MainPanel> (this)] (int r)
    {
        if (safe != nullptr && r > 0)
            safe->midiFxMenuHandler (r);
    });
}

juce::PopupMenu ZuMidiFX_MainPanel::getMyMidiFxMenu()
{
    // Read again at every opening, so a folder chosen since the last menu is picked up; an empty
    // one leaves out the Preset submenu.
    presetFolder = settingFolder();
    juce::PopupMenu menu;
    if (presetFolder.isNotEmpty())
    {
        juce::PopupMenu presets;
        addFilesToMenu (presets, presetFolder);
        menu.addSubMenu ("Preset", presets);
    }
    menu.addSeparator();
    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (openFolderId, "Open Preset Folder");
    menu.addItem (setFolderId, "Set Preset Folder");
    menu.addSeparator();
    menu.addItem (minimizeAllId, "Minimize All FX Panels");
    menu.addItem (maximizeAllId, "Maximize All FX Panels");
    menu.addSeparator();
    menu.addItem (deleteAllId, "Delete All");
    return menu;
}

void ZuMidiFX_MainPanel::addFilesToMenu (juce::PopupMenu& menu, juce::String folder)
{
    RackCommon::addPresetFilesToMenu (menu, juce::File (folder), presetExtension, currentPresetPath, firstPresetId, presetPaths);
}

void ZuMidiFX_MainPanel::midiFxMenuHandler (int result)
{
    switch (result)
    {
        case saveId:
            // Overwriting is offered only when the current preset is among the listed files;
            // otherwise Save behaves as Save as.
            if (currentPresetPath.isNotEmpty() && presetPaths.contains (currentPresetPath) && contentPanel != nullptr)
                contentPanel->openOverWritePresetWndw (menuButton);
            else
                savePreset (saveAsId);
            break;
        case saveAsId:
            savePreset (saveAsId);
            break;
        case openFolderId:
        {
            const auto folder = settingFolder();
            if (folder.isNotEmpty() && juce::File (folder).isDirectory())
                presetDialogs->showFolder (juce::File (folder));
            else
                openPresetFolderNotFoundWndw();
            break;
        }
        case setFolderId:
            presetDialogs->chooseFolder ([safe = juce::Component::SafePointer<ZuMidiFX_MainPanel> (this)] (const juce::File& f)
            {
                if (safe != nullptr)
                    safe->presetFolderChosen (f);
            });
            break;
        case deleteAllId:
            if (contentPanel != nullptr)
                contentPanel->deleteAll();
            // Forgetting the path makes the next Save ask for a file instead of offering to
            // overwrite the preset that was loaded before.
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
            // Preset items are numbered from firstPresetId, so firstPresetId + 2 loads
            // presetPaths[2]. Ids outside the list are ignored.
            if (result >= firstPresetId && result - firstPresetId < presetPaths.size())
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
    if (auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>())
    {
        // The processor's copy is what settingFolder reads, so it is set before the settings file
        // is saved.
        editor->getProcessor().midiFxPresetFolder = presetFolder;
        editor->getProcessor().updateAndSaveSettingFile();
    }
}

void ZuMidiFX_MainPanel::setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    // A null argument keeps the present dialogs, because the menu handlers use presetDialogs
    // without checking it.
    if (dialogs != nullptr)
        presetDialogs = std::move (dialogs);
}

//==============================================================================
juce::XmlElement ZuMidiFX_MainPanel::getXmlStateForSaveingPreset (const juce::String& name)
{
    // The content is added to a fresh tree and the name is set on the XML alone, so naming a
    // preset does not touch rackTree.
    juce::ValueTree tree ("MidiFxRack");
    if (contentPanel != nullptr)
        contentPanel->addLocalVtToParentVt (tree);
    auto xml = tree.createXml();
    xml->setAttribute ("presetname", name);
    return *xml;
}

bool ZuMidiFX_MainPanel::writePresetFile (const juce::File& file)
{
    return RackCommon::writeXmlThroughTemporary (getXmlStateForSaveingPreset (file.getFileNameWithoutExtension()), file);
}

void ZuMidiFX_MainPanel::savePreset (int mode)
{
    // With saveId and a known path the file is written at once, with no chooser; every other case
    // goes on to ask for a file.
    if (mode == saveId && currentPresetPath.isNotEmpty())
    {
        if (! writePresetFile (juce::File (currentPresetPath)))
            showPermissionDenied();
        return;
    }
    // The folder of the last successful Save as wins over the configured one for as long as this
    // panel exists.
    presetFolder = lastSaveFolder.isNotEmpty() ? lastSaveFolder : settingFolder();
    if (presetFolder.isEmpty() || ! juce::File (presetFolder).isDirectory())
    {
        openPresetFolderNotFoundWndw();
        return;
    }
    presetDialogs->chooseFileToSave (juce::File (presetFolder), "*" + presetExtension,
                                     [safe = juce::Component::SafePointer<ZuMidiFX_MainPanel> (this)] (const juce::File& f)
    {
        if (safe != nullptr)
            safe->saveChosenFile (f);
    });
}

void ZuMidiFX_MainPanel::saveChosenFile (juce::File file)
{
    // An empty file means the chooser was cancelled, and nothing changes.
    if (file == juce::File() || file.getFullPathName().isEmpty())
        return;
    // The extension is appended, not exchanged, so a dot in the typed name is kept. The comparison
    // ignores case, which avoids doubling an extension typed in capitals.
    if (! file.getFileExtension().equalsIgnoreCase (presetExtension))
        file = juce::File (file.getFullPathName() + presetExtension);
    if (! writePresetFile (file))
    {
        showPermissionDenied();
        return;
    }
    // Reached only after a successful write, so a failed save leaves the former path and folder in
    // force.
    currentPresetPath = file.getFullPathName();
    lastSaveFolder = file.getParentDirectory().getFullPathName();
}

void ZuMidiFX_MainPanel::presetLoadHandler (int index)
{
    if (! juce::isPositiveAndBelow (index, presetPaths.size()))
        return;
    const juce::File file (presetPaths[index]);
    // The file may have been removed since the menu listed it; the current preset then stays as it
    // is.
    if (! file.existsAsFile())
        return;
    currentPresetPath = file.getFullPathName();
    // Anything that is not XML changes nothing, quietly.
    if (auto xml = vantor::parseXmlFileFromOutside (file); xml != nullptr && contentPanel != nullptr)
        contentPanel->loadFxRackStateFromVt (juce::ValueTree::fromXml (*xml));
}

void ZuMidiFX_MainPanel::showPermissionDenied()
{
    if (auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>())
        editor->openPresetFolderPermDeniedWndw();
}

void ZuMidiFX_MainPanel::openPresetFolderNotFoundWndw()
{
    // The editor supplies the size of the notice, so without one nothing is shown.
    auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    auto window = std::make_unique<ZuMeessageWndw> ("Preset folder not found", juce::Colour (noticeFill), juce::Colour (noticeText));
    // Both sides are shares of the editor's height: 800 gives a notice of 200 by 56. The size is
    // set before launching, because the call-out box fits itself around its content.
    window->setSize ((int) (noticeWidthShare * (float) editor->getHeight()), (int) (noticeHeightShare * (float) editor->getHeight()));
    // The box takes ownership of the window and deletes itself when dismissed. Its target area is
    // given in this panel's coordinates, since this panel is its parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), getLocalArea (&menuButton, menuButton.getLocalBounds()), this);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (noticeFill));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (noticeOutline));
}
