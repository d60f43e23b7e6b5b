/*
 * Shows the audio-effect rack in a horizontally scrolling viewport, beside a tab with the menu,
 * lock and bypass buttons. The rack tree keeps the lock state and the scroll position, the latter
 * as a share of the content width so that it survives a change of size. Menu results arrive in
 * midiFxMenuHandler(), which acts on the content panel or goes through asynchronous dialogs to the
 * preset methods. Preset items are numbered from firstPresetId, and their offset is the index into
 * presetPaths, so ids and list must come from the same menu build. currentPresetPath names the
 * file that "Save" would overwrite.
 */
#include "gui/ZuRackFx_MainPanel.h"
#include "model/ZuXmlGuard.h"
#include "gui/RackCommon.h"
#include "gui/ZuMeessageWndw.h"
#include "gui/ZuRackFX_RackContentPanel.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

namespace
{
constexpr int thumbColour = 0xffcccccc;
constexpr int bgRole = 29, menuRole = 32, scrollRole = 51;
constexpr juce::uint32 lockOff = 0xff414141, lockOn = 0xffdddddd, noticeFill = 0xff303030, noticeOutline = 0xffaaaaaa,
                       noticeText = 0xffdddddd;
constexpr int viewPosDelayMs = 300, dragScrollMs = 30;
constexpr float menuWidthShare = 0.06f, menuItemShare = 0.033f, noticeWidthShare = 0.25f, noticeHeightShare = 0.07f;

// Layout proportions of the rack page.
constexpr float smallestFullInsetHeight = 15.384616f, insetShare = 0.065f, sideShare = 0.04f, scrollShare = 0.045f,
                tabWidthShare = 0.102529f, tabHeightShare = 0.48f, buttonShare = 0.66f, buttonGapShare = 0.095f,
                dragEdgeShare = 0.08f;
}

ZuRackFx_MainPanel::ZuRackFx_MainPanel (
    juce::AudioProcessorValueTreeState& state, juce::UndoManager& um, FxChainData& chain, FxCompData& comp,
    FxSvfData& svf, EqData& eq, FxFormantData& formant, FxFshiftData& fshift, FxGshiftData& gshift, FxLofiData& lofi,
    FxClipData& clip, FxPhaserData& phaser, FxChorusData& chorus, FxFlangerData& flanger, FxTrePanData& trePan,
    FxCombData& comb, FxDualCombData& dualComb, FxEnvShaperData& envShaper, FxDelayData& delay,
    FxRevDelayData& revDelay, FxModDelayData& modDelay, FxReverbData& reverb, FxLofiDelayData& lofiDelay,
    FxOdDistData& odDist, FxGrainDelayData& grainDelay, FxUtilData& util, FxGateData& gate, TriggeredScope& scope,
    juce::ValueTree fxRackTree)
    : rackTree (fxRackTree), presetDialogs (UnitPresetDialogs::createNative())
{
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
    {
        addAndMakeVisible (b);
        b->setLookAndFeel (&svgLook.get());
    }
    menuButton.getProperties().set ("svgname", "menu");
    menuButton.getProperties().set ("scale", 0.8);
    menuButton.onClick = [this] { openMidiFxMenu (&menuButton); };

    // Replaces the look set in the loop above; the menu button alone keeps svgLook.
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("If lock is active, all plugged audio effects will ignore any main preset change");
    lockButton.getProperties().set ("reduce", 0.13);
    // Going through text accepts a number or a string in the tree, and a missing property reads as
    // 0, unlocked. No notification is sent, so onClick does not write the value straight back.
    lockButton.setToggleState (rackTree[lockId].toString().getIntValue() > 0, juce::dontSendNotification);
    lockButton.onClick = [this] { rackTree.setProperty (lockId, lockButton.getToggleState() ? 1 : 0, nullptr); };

    bypassButton.setLookAndFeel (&lockLook.get());
    bypassButton.setClickingTogglesState (true);
    bypassButton.setTooltip ("Audio FX Bypass switch");
    bypassButton.getProperties().set ("reduce", 0.01);
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "byp_audiofx", bypassButton);
    bypassButton.onStateChange = [this] { updateBypState(); };
    applyButtonColours();

    addAndMakeVisible (viewport);
    viewport.getHorizontalScrollBar().addListener (this);
    contentPanel = std::make_unique<ZuRackFX_RackContentPanel> (state, um, chain, comp, svf, eq, formant, fshift, gshift,
                                                                lofi, clip, phaser, chorus, flanger, trePan, comb,
                                                                dualComb, envShaper, delay, revDelay, modDelay, reverb,
                                                                lofiDelay, odDist, grainDelay, util, gate, scope, rackTree);
    // The false leaves ownership with contentPanel; the viewport must not delete the panel.
    viewport.setViewedComponent (contentPanel.get(), false);
    // The rack scrolls sideways only: no vertical bar is shown, and scrolling without a bar is off
    // in both directions.
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.getHorizontalScrollBar().setAutoHide (false);
    viewport.getHorizontalScrollBar().setLookAndFeel (&baseLook.get());
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour ((juce::uint32) thumbColour));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, themeColour (scrollRole).brighter (0.12f));
    // The attachment applied the parameter's value before onStateChange was set, so the first
    // bypass state has to be taken over here.
    updateBypState();
}

ZuRackFx_MainPanel::~ZuRackFx_MainPanel()
{
    // Saves the scroll position while the panel still sits in the viewport. A move within the last
    // 300 ms may still be waiting for its timer, which is stopped next.
    updateViewPosFactor();
    stopTimer (viewPosTimerId);
    stopTimer (dragScrollTimerId);
    presetDialogs.reset();
    // The attachment goes before the button it is bound to, which is a member and outlives this
    // body.
    bypassAttachment.reset();
    viewport.getHorizontalScrollBar().removeListener (this);
    viewport.getHorizontalScrollBar().setLookAndFeel (nullptr);
    for (auto* b : { &menuButton, &lockButton, &bypassButton })
        b->setLookAndFeel (nullptr);
    // The viewport holds a panel it does not own, so it is detached before the panel is deleted.
    viewport.setViewedComponent (nullptr, false);
    contentPanel.reset();
}

// Runs at construction and again from colorMapping(), because colours set on a component stay
// until they are replaced.
void ZuRackFx_MainPanel::applyButtonColours()
{
    menuButton.setColour (juce::TextButton::buttonColourId, themeColour (bgRole));
    menuButton.setColour (juce::TextButton::buttonOnColourId, themeColour (menuRole).darker (1.0f));
    menuButton.setColour (juce::TextButton::textColourOffId, themeColour (menuRole).brighter (2.0f));
    menuButton.setColour (juce::TextButton::textColourOnId, themeColour (menuRole).darker (1.0f));
    for (auto* b : { &lockButton, &bypassButton })
    {
        b->setColour (juce::TextButton::buttonColourId, themeColour (bgRole));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (lockOff));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (lockOn));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (lockOn));
    }
}

//==============================================================================
void ZuRackFx_MainPanel::resized()
{
    if (contentPanel == nullptr)
        return;
    const float W = (float) getWidth(), H = (float) getHeight();
    // The inset is 6.5% of the height, kept between 1 and 10. The threshold is where that share
    // reaches 1: a height of 10 gives 1, 100 gives 6.5, and 200 would give 13 but is capped at 10.
    const float d = H >= smallestFullInsetHeight ? juce::jmin (10.0f, insetShare * H) : 1.0f;
    const float m = sideShare * H;
    const float H1 = juce::jmax (0.0f, H - 2.0f * d);
    const float T = juce::jmax (2.0f, scrollShare * H1);
    const float W1 = juce::jmax (0.0f, W - 2.0f * m);
    // Keeps a strip for the tab at the right. At 1000 x 200, d is 10, m is 8, H1 is 180 and W1 is
    // 984, so W2 is 966. The inner jmin keeps W2 from going negative in a very narrow panel.
    const float W2 = W1 - juce::jmin (0.1f * H1, W1);
    viewRect = { m, d, W2, H1 };
    viewport.setBounds (viewRect.toNearestInt());
    viewport.setScrollBarThickness ((int) T);

    const auto content = juce::Rectangle<float> (m, d, W2, juce::jmax (0.0f, H1 - T)).toNearestInt();
    // The panel lays out its units and returns the width they need. If that exceeds the view, the
    // panel becomes wider and gives up the bar's thickness in height, so the bar covers no unit: a
    // view height of 180 with T at 8.1 leaves 172. Otherwise it fills the view.
    const int cw = contentPanel->calcChildBounds (content);
    const auto view = viewRect.toNearestInt();
    if (cw > view.getWidth())
        contentPanel->setSize (cw, view.getHeight() - juce::jmin ((int) T, view.getHeight()));
    else
        contentPanel->setSize (view.getWidth(), view.getHeight());

    // The background reaches 4 pixels past the view on both sides, and the tab starts at its right
    // edge. In the 1000 x 200 case it runs from 4 to 978, and the tab ends near 996.
    bgRect = { m - 4.0f, d, W2 + 8.0f, H1 };
    tabRect = { bgRect.getRight(), d, tabWidthShare * H1, tabHeightShare * H1 };
    bgPath.clear();
    // The four flags are top left, top right, bottom left and bottom right. The top right corner
    // stays square because the tab joins there, and the tab below keeps both left corners square
    // for the same reason.
    bgPath.addRoundedRectangle (bgRect.getX(), bgRect.getY(), bgRect.getWidth(), bgRect.getHeight(), 3.0f, 3.0f,
                                true, false, true, true);
    bgPath.addRoundedRectangle (tabRect.getX(), tabRect.getY(), tabRect.getWidth(), tabRect.getHeight(), 3.0f, 3.0f,
                                false, true, false, true);

    const auto inner = tabRect.reduced (1.0f).toNearestInt();
    const int ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();
    // The lower 66% of the tab is shared by lock and bypass, the rest goes to the menu button,
    // with a gap above and below each. For an inner height of 84, a is 55, hb is 27 and g is 5,
    // which gives heights of 19 for the menu, 18 for lock and 17 for bypass. The jmax calls keep
    // tiny tabs from producing negative heights.
    const int a = juce::jmin ((int) (buttonShare * (float) ih), ih);
    const int hb = juce::jmin ((int) (0.5f * (float) a), a);
    const int g = (int) (buttonGapShare * (float) a);
    menuArea = { ix, iy + g, iw, juce::jmax (0, ih - a - 2 * g) };
    menuButton.setBounds (menuArea);
    lockButton.setBounds (ix, iy + ih - a + g, iw, juce::jmax (0, a - hb - 2 * g));
    bypassButton.setBounds (ix, iy + ih - hb + g, iw, juce::jmax (0, hb - 2 * g));

    // Must come last, since it needs the panel's new width. Scroll bar moves caused by the layout
    // above merely start the delay timer, so the tree still holds the share from before the
    // resize.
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
    const double width = contentPanel != nullptr ? (double) contentPanel->getWidth() : 0.0;
    // A share instead of pixels: a content width of 2000 scrolled to 500 stores 0.25, which
    // loadViewPos() turns into 400 at a width of 1600. Without any width it stores 0.
    const double factor = width > 0.0 ? (double) viewport.getViewPositionX() / width : 0.0;
    rackTree.setProperty (viewPosId, factor, nullptr);
}

void ZuRackFx_MainPanel::loadViewPos()
{
    const double factor = rackTree.hasProperty (viewPosId) ? rackTree[viewPosId].toString().getDoubleValue() : 0.0;
    // Needs an existing contentPanel; resized() has checked it before calling.
    viewport.setViewPosition ((int) ((double) contentPanel->getWidth() * factor), 0);
}

void ZuRackFx_MainPanel::scrollBarMoved (juce::ScrollBar*, double)
{
    // Starting a running timer restarts its countdown, so a continuous scroll writes the tree
    // once, 300 ms after the last move.
    startTimer (viewPosTimerId, viewPosDelayMs);
}

void ZuRackFx_MainPanel::timerCallback (int timerId)
{
    if (timerId == viewPosTimerId)
    {
        // Timers repeat until stopped, so this one is stopped to act once per scroll.
        stopTimer (viewPosTimerId);
        updateViewPosFactor();
    }
    else if (timerId == dragScrollTimerId)
    {
        // The drag timer ends itself here, on the first tick after the drag is over.
        if (contentPanel == nullptr || ! contentPanel->isDragAndDropActive())
        {
            stopTimer (dragScrollTimerId);
            return;
        }
        // Mouse position is relative to this component while autoScroll() expects viewport
        // coordinates, hence the subtraction. The active edge is 8% of the width but at least 10
        // pixels: a width of 1000 gives 80, a width of 100 gives 10. The final 5 limits the speed
        // of each step.
        const auto pos = getMouseXYRelative();
        if (getLocalBounds().contains (pos))
            viewport.autoScroll (pos.x - viewport.getX(), pos.y - viewport.getY(),
                                 juce::jmax (10, (int) (dragEdgeShare * (float) getWidth())), 5);
    }
}

void ZuRackFx_MainPanel::itemDragMove (const SourceDetails& details)
{
    viewport.autoScroll (details.localPosition.x - viewport.getX(), details.localPosition.y - viewport.getY(),
                         juce::jmax (10, (int) (dragEdgeShare * (float) getWidth())), 5);
}

void ZuRackFx_MainPanel::unitDragStarted()
{
    // autoScroll() moves one step per call, so the timer keeps the rack scrolling while the
    // pointer rests at an edge and no move events arrive.
    startTimer (dragScrollTimerId, dragScrollMs);
}

void ZuRackFx_MainPanel::updateBypState()
{
    // Disabling the viewport also disables everything inside it, so a bypassed rack cannot be
    // operated. The tab buttons lie outside and keep working.
    viewport.setEnabled (! bypassButton.getToggleState());
}

//==============================================================================
void ZuRackFx_MainPanel::reset()
{
    // A locked rack keeps its effects through a reset.
    if (rackTree[lockId].toString().getIntValue() == 0 && contentPanel != nullptr)
        contentPanel->deleteAll();
}

void ZuRackFx_MainPanel::presetChanged()
{
    if (contentPanel == nullptr)
        return;
    contentPanel->recallMidiFxState();
    // Ends enabled as before; the change itself is what counts, as JUCE reports it to the panel
    // and its children through enablementChanged().
    contentPanel->setEnabled (false);
    contentPanel->setEnabled (true);
}

void ZuRackFx_MainPanel::initAllTriggered()
{
    presetChanged();
    updateBypState();
    // presetChanged() does not touch the lock button, so it is read from the tree again, silently
    // for the same reason as in the constructor.
    lockButton.setToggleState (rackTree[lockId].toString().getIntValue() > 0, juce::dontSendNotification);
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
        // The skin mode is handed down first, so that the panel maps its colours with the new
        // value.
        contentPanel->skinMode = skinMode;
        contentPanel->colorMapping();
    }
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour ((juce::uint32) thumbColour));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, themeColour (scrollRole).brighter (0.12f));
    applyButtonColours();
    repaint();
}

//==============================================================================
void ZuRackFx_MainPanel::openMidiFxMenu (juce::Button*)
{
    menuButton.setState (juce::Button::buttonNormal);
    auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>();
    if (editor == nullptr || editor->getWidth() < 1 || editor->getHeight() < 1)
        return;
    // Fetched at each opening, so the menu follows the folder held by the processor rather than an
    // older copy.
    presetFolder = editor->getProcessor().audioFxPresetFolder;

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&menuButton)
                             .withParentComponent (editor)
                             .withMinimumWidth ((int) (menuWidthShare * (float) editor->getWidth()))
                             .withStandardItemHeight ((int) (menuItemShare * (float) editor->getHeight()))
                             .withMaximumNumColumns (16);
    // The menu answers later, when this panel may be gone; the SafePointer then reads as null. A
    // result of 0 means the menu was closed without a choice.
    getMyMidiFxMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<ZuRackFx_MainPanel> (this)] (int r)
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
        // The submenu is greyed out when the folder yields no items.
        menu.addSubMenu ("Preset", presets, presets.getNumItems() > 0);
        menu.addSeparator();
    }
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

void ZuRackFx_MainPanel::addFilesToMenu (juce::PopupMenu& menu, juce::String folder)
{
    RackCommon::addPresetFilesToMenu (menu, juce::File (folder), presetExtension, currentPresetPath, firstPresetId, presetPaths);
}

void ZuRackFx_MainPanel::midiFxMenuHandler (int result)
{
    switch (result)
    {
        case saveId:
            // Overwriting is offered only if the current file is among the listed presets;
            // otherwise "Save" behaves like "Save as...".
            if (presetPaths.contains (currentPresetPath) && currentPresetPath.isNotEmpty())
                openOverWritePresetWndw();
            else
                savePreset (saveAsId);
            break;
        case saveAsId:
            savePreset (saveAsId);
            break;
        case openFolderId:
            if (presetFolder.isNotEmpty() && juce::File (presetFolder).isDirectory())
                presetDialogs->showFolder (juce::File (presetFolder));
            else
                openPresetFolderNotFoundWndw();
            break;
        case setFolderId:
            presetDialogs->chooseFolder ([safe = juce::Component::SafePointer<ZuRackFx_MainPanel> (this)] (const juce::File& f)
            {
                if (safe != nullptr)
                    safe->presetFolderChosen (f);
            });
            break;
        case deleteAllId:
            if (contentPanel != nullptr)
                contentPanel->deleteAll();
            // The emptied rack no longer belongs to a file, so the next "Save" asks for a name
            // instead of offering to overwrite the old preset.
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
            // Turns the id back into a list index: firstPresetId + 2 loads presetPaths[2]. Ids
            // outside the list are ignored.
            if (result >= firstPresetId && result - firstPresetId < presetPaths.size())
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
    if (auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>())
    {
        // The processor's copy must change too, since openMidiFxMenu() reads the folder from there
        // and would otherwise bring back the old one.
        editor->getProcessor().audioFxPresetFolder = presetFolder;
        editor->getProcessor().updateAndSaveSettingFile();
    }
}

void ZuRackFx_MainPanel::setPresetDialogs (std::unique_ptr<UnitPresetDialogs> dialogs)
{
    // A null is ignored because the menu handlers use presetDialogs without checking it.
    if (dialogs != nullptr)
        presetDialogs = std::move (dialogs);
}

//==============================================================================
juce::XmlElement ZuRackFx_MainPanel::getXmlStateForSaveingPreset (const juce::String& name)
{
    juce::ValueTree tree ("AudioFxRack");
    if (contentPanel != nullptr)
        contentPanel->addLocalVtToParentVt (tree);
    auto xml = tree.createXml();
    // The name is put on the XML alone, next to whatever the panel added to the tree.
    xml->setAttribute ("presetname", name);
    return *xml;
}

bool ZuRackFx_MainPanel::writePresetFile (const juce::File& file)
{
    return RackCommon::writeXmlThroughTemporary (getXmlStateForSaveingPreset (file.getFileNameWithoutExtension()), file);
}

void ZuRackFx_MainPanel::savePreset (int mode)
{
    // Writes directly only in saveId mode with a known path; saveId without a path falls through
    // to the file chooser like saveAsId.
    if (mode == saveId && currentPresetPath.isNotEmpty())
    {
        if (! writePresetFile (juce::File (currentPresetPath)))
            showNotice ("Folder permission denied.");
        return;
    }
    if (presetFolder.isEmpty() || ! juce::File (presetFolder).isDirectory())
    {
        openPresetFolderNotFoundWndw();
        return;
    }
    presetDialogs->chooseFileToSave (juce::File (presetFolder), "*" + presetExtension,
                                     [safe = juce::Component::SafePointer<ZuRackFx_MainPanel> (this)] (const juce::File& f)
    {
        if (safe != nullptr)
            safe->saveChosenFile (f);
    });
}

void ZuRackFx_MainPanel::saveChosenFile (juce::File file)
{
    if (file == juce::File() || file.getFullPathName().isEmpty())
        return;
    // The extension is appended, not swapped, so a dot in the name survives: "Bass v1.2" counts as
    // having the extension ".2" and becomes "Bass v1.2" plus presetExtension.
    if (! file.getFileExtension().equalsIgnoreCase (presetExtension))
        file = juce::File (file.getFullPathName() + presetExtension);
    if (! writePresetFile (file))
    {
        showNotice ("Folder permission denied.");
        return;
    }
    // Reached after a successful write only, so a failed save leaves the previous file as the
    // target of "Save".
    currentPresetPath = file.getFullPathName();
}

void ZuRackFx_MainPanel::presetLoadHandler (int index)
{
    if (! juce::isPositiveAndBelow (index, presetPaths.size()))
        return;
    const juce::File file (presetPaths[index]);
    // The file may have been removed since the menu was built.
    if (! file.existsAsFile())
        return;
    currentPresetPath = file.getFullPathName();
    // Anything that is not XML changes nothing, quietly.
    if (auto xml = vantor::parseXmlFileFromOutside (file); xml != nullptr && contentPanel != nullptr)
        contentPanel->loadFxRackStateFromVt (juce::ValueTree::fromXml (*xml));
}

void ZuRackFx_MainPanel::OverwritePresetCallback (int answer)
{
    // 0 overwrites the current file and 1 asks for a new one; other answers save nothing.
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
    auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    auto window = std::make_unique<ZuMeessageWndw> (text, juce::Colour (noticeFill), juce::Colour (noticeText));
    // Both sides derive from the editor's height, which keeps the notice's proportions: a height
    // of 800 gives 200 x 56. The size is set before launching because the call-out box fits itself
    // around its content.
    window->setSize ((int) (noticeWidthShare * (float) editor->getHeight()), (int) (noticeHeightShare * (float) editor->getHeight()));
    // The box takes ownership of the window. The target area is given in this panel's coordinates
    // because this panel is passed as the box's parent.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (window), getLocalArea (&menuButton, menuButton.getLocalBounds()), this);
    box.setColour (0x1000af0, juce::Colour (noticeFill));
    box.setColour (0x1000af1, juce::Colour (noticeOutline));
}
