#include "plugin/PluginEditor.h"
#include "plugin/MusicianLoadReport.h"
#include "plugin/PluginProcessor.h"

#include "gui/shell/Vantor_MainPanel.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/browser/ZuOverWritePresetWndw2.h"
#include "gui/browser/ZuPresetManager2.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "gui/foundation/DesktopWorkArea.h"
#include "plugin/hostwindow/WindowUnderPointer.h"
#include "plugin/PresetFileIO.h"
#include "model/ZuFilePath.h"
#include "model/ZuTextGuard.h"

#include <array>
#include <atomic>
#include <vector>

namespace
{
constexpr juce::uint32 backgroundColour = 0xff787878;

// Delays of the one-shot timers, ms.
constexpr int windowLimitsDelay = 10, valueDisplayDelay = 600;
constexpr int stateLoadedDelay = 30, undoHistoryDelay = 20, undoRedoDelay = 20;

// A live drag resizes the window many times a second; the settings file is written once the
// size has rested this long (and when the editor closes).
constexpr int settingsSaveDelay = 400;

constexpr int pitchWheelMax = 16383, modWheelMax = 127;

// Delays after a preset load asked from the menu or the arrows, and from the browser, ms.
constexpr int menuLoadDelay = 15, browserLoadDelay = 10;
// After the save-as flow and "Initialize All Param Values", ms.
constexpr int browserRefreshDelay = 30, initAllDelay = 30;

// Menu-bar ids that are not items of the plug-in menu.
constexpr int saveCommandId = ZuMainMenuHandler::commandIdBase + 1;
constexpr int saveAsCommandId = ZuMainMenuHandler::commandIdBase + 2;

// "PresetInfo" of a fresh sound: no name, author or folder, category None, three stars.
constexpr int noCategory = 100000, threeStars = 400003;

// The save flow's windows and the full-window messages, sized from the editor.
constexpr float saveAsWidthFactor = 0.2f, saveAsHeightFactor = 0.45f;
constexpr float overwriteWidthFactor = 0.25f, overwriteHeightFactor = 0.09f;   // both of the width
constexpr juce::uint32 formDark = 0xff303030, formLight = 0xffdddddd;
constexpr juce::uint32 messageBackground = 0xff505050, messageText = 0xffdddddd, messageOther = 0xff000000;
constexpr float aboutTextSize = 0.15f, permissionTextSize = 0.21f;

// Every editor alive in the process (message thread), and their count for other threads.
juce::Array<VantorAudioProcessorEditor*>& liveEditors()
{
    static juce::Array<VantorAudioProcessorEditor*> editors;
    return editors;
}
std::atomic<int> liveEditorCount { 0 };

/** A window outside every editor's components that still counts as an editor's: a top-level
    dialog (a file chooser opened without a parent, an alert) that is modal or is a dialog box. */
bool isParentlessDialog (juce::Component& c)
{
    if (c.getParentComponent() != nullptr || ! c.isOnDesktop())
        return false;
    if (c.isCurrentlyModal (false))
        return true;
    return dynamic_cast<juce::FileChooserDialogBox*> (&c) != nullptr || dynamic_cast<juce::AlertWindow*> (&c) != nullptr;
}

/** The modal manager's deferred turn (deleting dismissed modal windows and calling their
    callbacks), taken at once. */
struct ModalManagerTurn : juce::ModalComponentManager
{
    static void takeNow()
    {
        if (auto* manager = getInstanceWithoutCreating())
            (manager->*(&ModalManagerTurn::handleAsyncUpdate)) ();
    }
};

/** The framework colours the whole interface inherits, in the order they are set. */
std::array<std::pair<int, juce::Colour>, 19> frameworkColours()
{
    // The file choosers are drawn by the framework in these colours: the neutral greys of the
    // editor's own dialogs, so a chooser reads as part of the editor in every scheme.
    const juce::Colour accent (0xff4a4a4a), light (0xffe5e5e5);
    return { {
        { juce::PopupMenu::backgroundColourId,                             juce::Colour (0xff2f3032) },
        { juce::PopupMenu::textColourId,                                   juce::Colour (0xffc5c5c5) },
        { juce::PopupMenu::highlightedTextColourId,                        juce::Colour (0xff101010) },
        { juce::PopupMenu::highlightedBackgroundColourId,                  juce::Colour (0xffa5a5a5) },
        { juce::ScrollBar::thumbColourId,                                  juce::Colour (0xffcccccc) },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId,    accent.darker (0.6f) },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId,       accent.darker (0.6f) },
        { juce::FileBrowserComponent::filenameBoxTextColourId,             light },
        { juce::FileBrowserComponent::currentPathBoxTextColourId,          light },
        { juce::FileBrowserComponent::currentPathBoxArrowColourId,         light },
        { juce::AlertWindow::backgroundColourId,                           accent },
        { juce::AlertWindow::textColourId,                                 light },
        { juce::TextButton::buttonColourId,                                accent.darker (0.6f) },
        { juce::TextButton::buttonOnColourId,                              accent.brighter (0.9f) },
        { juce::TextButton::textColourOffId,                               light },
        { juce::TextButton::textColourOnId,                                light.darker (0.9f) },
        { juce::DirectoryContentsDisplayComponent::textColourId,           light },
        { juce::DirectoryContentsDisplayComponent::highlightColourId,      accent.darker (1.5f) },
        { juce::ListBox::backgroundColourId,                               accent.darker (0.6f) },
    } };
}

/** Whether an editor size is one to store as the user's scale. Nobody chooses one smaller than
    the corner lets them: the framework reads 0 x 0 from a window that a host destroyed before
    closing the editor, and its window then asks for 1 x 1; stored, either would open every later
    editor at the smallest scale. */
bool isSizeToKeep (int width, int height, int smallestWidth, int smallestHeight)
{
    return width >= smallestWidth && height >= smallestHeight;
}
} // namespace

/** Writes the settings file a moment after the last change of the scale factor. */
class VantorAudioProcessorEditor::DeferredSettingsSave : private juce::Timer
{
public:
    explicit DeferredSettingsSave (PluginSettingState& s) : settings (s) {}
    ~DeferredSettingsSave() override { stopTimer(); }

    void schedule() { startTimer (settingsSaveDelay); }

    /** Writes now when a write is still owed. */
    void flush()
    {
        if (isTimerRunning())
            timerCallback();
    }

private:
    void timerCallback() override
    {
        stopTimer();
        settings.updateAndSaveSettingFile();
    }

    PluginSettingState& settings;
};

//==============================================================================
VantorAudioProcessorEditor::VantorAudioProcessorEditor (
    VantorAudioProcessor& p, VantorKeyboardState& keyboardState,
    OscData& oscData, FilterData& filterData, LfoData& lfoData, StepSeqData& stepSeqData, SahData& sahData,
    MathData& mathData,
    juce::Value& modDisplayValue, juce::Value& changeCounterValue, juce::Value& editorValue,
    SynthGlobalData& synthGlobalData, juce::ValueTree mpenvMasterTree,
    const ZuMidiFxModels& midiFxModels, FxChainData& chainData,
    const ZuRackFxModels& fxModels, TriggeredScope& scope,
    juce::ValueTree fxRackTree, juce::ValueTree arpMasterTree,
    juce::ValueTree presetInfo, juce::ValueTree uiStateTree, juce::ValueTree presetNamePathTree,
    juce::ValueTree vecBookmarks, juce::Value defaultAuthor, ZuPresetDataBaseData& presetDataBase)
    : juce::AudioProcessorEditor (p),
      background (juce::Colour (backgroundColour)),
      presetInfoTree (presetInfo),
      processor (p),
      mpenvTree (mpenvMasterTree), fxRack (fxRackTree), arpTree (arpMasterTree),
      uiState (uiStateTree), presetNamePath (presetNamePathTree), bookmarks (vecBookmarks),
      settingsSave (std::make_unique<DeferredSettingsSave> (p))
{
    // The editor shares the processor's values, so a reopened editor shows the same state.
    modDisplay.referTo (modDisplayValue);
    changeCounter.referTo (changeCounterValue);
    editorState.referTo (editorValue);
    presetFolder.referTo (p.presetFolderValue);
    presetFolderWatch.changed = [this] { triggerAsyncUpdate(); };
    presetFolder.addListener (&presetFolderWatch);
    defaultAuthorValue.referTo (defaultAuthor);

    background.setOpaque (true);
    background.setBufferedToImage (true);

    juce::LookAndFeel::setDefaultLookAndFeel (&look.get());
    // A font resolved before this look became the default may sit in the framework's typeface
    // cache as a machine font; dropping the cache makes every text resolve through our faces.
    juce::Typeface::clearTypefaceCache();
    setFrameworkColours();

    addAndMakeVisible (background);
    background.toBack();

    mainPanel = std::make_unique<Vantor_MainPanel> (
        p.parameters, keyboardState, oscData, filterData, lfoData, stepSeqData, sahData, mathData, synthGlobalData,
        mpenvMasterTree, p.undoManager, p.midiFxTree, p.veloCurveTree, p.scaleTree,
        midiFxModels, chainData, fxModels, scope, fxRackTree, arpMasterTree, presetInfo, uiStateTree,
        presetNamePathTree, vecBookmarks, p.presetFolderValue.toString(), defaultAuthor, presetDataBase, p.presetNameValue);
    addAndMakeVisible (*mainPanel);
    mainPanel->skinMode = juce::jlimit (0, PluginSettingState::maxSkinMode, p.skinMode);
    mainPanel->colorMapping();
    // The processor tells an editor only of later changes to its undo history: one that came
    // before this editor (in an earlier editor, or from the host while this one was being
    // built) is read here, or the buttons would show none until the next.
    mainPanel->setUndoRedoStates (p.undoManager.canUndo(), p.undoManager.canRedo());

    sizeToFit (p.scaleFactor);

    startTimer (windowLimitsTimer, windowLimitsDelay);
    startTimer (popupValDispTimer, valueDisplayDelay);
    startTimer (topBarValDispTimer, valueDisplayDelay);

    liveEditors().add (this);
    ++liveEditorCount;
    juce::Desktop::getInstance().addFocusChangeListener (this);

    // A settings file that could not be written while no editor was open is told now.
    postCommandMessage (settingsNotSavedCommand);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor()
{
    // First, while every panel still exists: a press held here ends (the framework would take
    // the next press in any editor for it), and nothing the editor opened may outlive it, nor
    // answer it once it is gone.
    heldPresses.endPresses();
    closeOpenWindows();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    liveEditors().removeAllInstancesOf (this);
    --liveEditorCount;

    cancelPendingUpdate();
    for (int id = 0; id <= windowLimitsTimer; ++id)
        stopTimer (id);

    if (processor.rightCornerResize && isSizeToKeep (getWidth(), getHeight(), smallestWidth(), smallestHeight()))
    {
        processor.setLastWidthHeight ({ getWidth(), getHeight() });
        processor.storeScaleFactor ((float) juce::jmax (getWidth(), 1) / (float) juce::jmax (baseWidth, 1));
        processor.updateAndSaveSettingFile();
    }
    else
    {
        // The factor resized() stored last must reach the file even when a write is still owed.
        settingsSave->flush();
    }
    settingsSave.reset();

    fileChooser.reset();
    messageWindow.reset();
    mainPanel.reset();
}

//==============================================================================
void VantorAudioProcessorEditor::closeOpenWindows()
{
    closeMessageWndw();
    closeModFloatWndw();

    // A drag image sliding back after a drop is a desktop window of the framework's animator:
    // left running, it would outlive the editor and, at the last instance's shut-down, tear
    // down after the X connection it draws on.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);

    closeModalWindows();
}

bool VantorAudioProcessorEditor::hasModalWindowOpen() const
{
    for (int i = juce::Component::getNumCurrentlyModalComponents(); --i >= 0;)
        if (auto* c = juce::Component::getCurrentlyModalComponent (i); c != nullptr && isParentOf (c))
            return true;
    return false;
}

void VantorAudioProcessorEditor::closeOtherEditorsModalWindows()
{
    // A copy: closing may end with an editor going (never one of these, but cheaply safe).
    const auto editors = liveEditors();
    for (auto* editor : editors)
        if (editor != this && liveEditors().contains (editor) && editor->hasModalWindowOpen())
            editor->closeModalWindows();
}

void VantorAudioProcessorEditor::closeModalWindows()
{
    juce::PopupMenu::dismissAllActiveMenus();

    // Modal windows of this editor: anywhere inside it (call-outs parented to a panel too), or,
    // when no other editor is open to claim them, a top-level dialog such as a file chooser
    // opened without a parent.
    const bool onlyEditor = liveEditors().size() <= 1;
    std::vector<juce::Component::SafePointer<juce::Component>> windows;
    for (int i = juce::Component::getNumCurrentlyModalComponents(); --i >= 0;)
        if (auto* c = juce::Component::getCurrentlyModalComponent (i))
            windows.emplace_back (c);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && isParentlessDialog (*c))
            windows.emplace_back (c);

    for (auto& window : windows)
    {
        auto* c = window.getComponent();
        if (c == nullptr || ! (isParentOf (c) || (onlyEditor && isParentlessDialog (*c))))
            continue;

        c->exitModalState (0);
        if (window != nullptr && c->isOnDesktop() && c->getParentComponent() == nullptr)
        {
            c->setVisible (false);
            c->removeFromDesktop();
        }
    }

    // A dismissed call-out is deleted, with what it shows, by the modal manager on its next turn
    // of the message loop, when the editor may be gone; that turn is taken now. Call-outs already
    // dismissed before (still waiting for that turn) go with it.
    ModalManagerTurn::takeNow();

    // The save chooser's dialog sits inside the editor; with the chooser it goes for good.
    fileChooser.reset();
}

void VantorAudioProcessorEditor::closeOpenWindowsOfInstance (const juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return;

    // A copy: closing windows may end with an editor going (never one of these, but cheaply safe).
    const auto editors = liveEditors();
    for (auto* editor : editors)
        if (liveEditors().contains (editor) && editor->processor.getPlayHead() == playHead)
            editor->closeOpenWindows();
}

namespace
{
/** Takes the keys that would work a focused button or choice box of the editor's panels. The
    framework gives one the keyboard focus when it is clicked (or picks one when the window gets
    the focus back), and then Return clicks the button again and the arrow keys step the box: a
    key meant for the host, its transport or its cursor, would switch a unit off or swap the
    oscillator section without the musician seeing why. The control keeps the focus (an open
    menu closes at once when nothing of the process holds it); only these keys go nowhere. */
class ControlKeysGuard : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component* target) override
    {
        if (key.isKeyCode (juce::KeyPress::returnKey))
            return true;
        const bool arrow = key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey)
                        || key.isKeyCode (juce::KeyPress::leftKey) || key.isKeyCode (juce::KeyPress::rightKey);
        return arrow && dynamic_cast<juce::ComboBox*> (target) != nullptr;
    }
};

/** A button or choice box of the panels. The forms and questions (call-outs, alert windows)
    keep their keys: there Return and Escape answer them. */
bool isGuardedControl (juce::Component& focused)
{
    if (dynamic_cast<juce::Button*> (&focused) == nullptr && dynamic_cast<juce::ComboBox*> (&focused) == nullptr)
        return false;
    return focused.findParentComponentOfClass<juce::CallOutBox>() == nullptr
        && focused.findParentComponentOfClass<juce::AlertWindow>() == nullptr;
}
} // namespace

void VantorAudioProcessorEditor::globalFocusChanged (juce::Component* focused)
{
    const bool inside = focused != nullptr && (focused == this || isParentOf (focused));
    if (inside && ! focusWasInside)
        repaint();
    focusWasInside = inside;
    hostKeyboardFocus.update();

    // Stateless, so one serves every control of every editor, and outlives them all.
    static ControlKeysGuard keysGuard;
    if (inside && focused != this && isGuardedControl (*focused))
        focused->addKeyListener (&keysGuard);   // once: the framework adds a listener only once
}

namespace
{
/** The live editor whose processor plays through `playHead`, if any. */
VantorAudioProcessorEditor* editorPlayingThrough (const juce::AudioPlayHead* playHead)
{
    if (playHead != nullptr)
        for (auto* editor : liveEditors())
            if (editor->getProcessor().getPlayHead() == playHead)
                return editor;
    return nullptr;
}
} // namespace

void VantorAudioProcessorEditor::finishEditsOfInstance (const juce::AudioPlayHead* playHead)
{
    if (auto* editor = editorPlayingThrough (playHead))
    {
        editor->refreshNowAfterLoad();
        editor->processor.finishEditsForHost();
    }
}

void VantorAudioProcessorEditor::finishEditsBeforeStateOfInstance (const juce::AudioPlayHead* playHead)
{
    if (auto* editor = editorPlayingThrough (playHead))
    {
        editor->refreshNowAfterLoad();
        editor->processor.finishEditsBeforeStateIsTaken();
    }
}

void VantorAudioProcessorEditor::refreshNowAfterLoad()
{
    // The refresh a load asked for runs now, before the load counts as settled: what it tidies
    // in the state belongs to the load, and heard later it would reach the host as an edit.
    if (isTimerRunning (presetChangedTimer))
        timerCallback (presetChangedTimer);
}

void VantorAudioProcessorEditor::finishPendingLoadOfInstance (const juce::AudioPlayHead* playHead)
{
    if (auto* editor = editorPlayingThrough (playHead))
        editor->processor.finishPendingPresetLoad();
}

void VantorAudioProcessorEditor::hostRefusedSizeOfInstance (const juce::AudioPlayHead* playHead, int width, int height)
{
    for (auto* editor : liveEditors())
        if (editor->processor.getPlayHead() == playHead)
            editor->hostRefusedSize (width, height);
}

void VantorAudioProcessorEditor::hostRefusedSize (int width, int height)
{
    // The host's answer to our own way back: the window already has that size.
    if (returningToHostSize && juce::Rectangle<int> (width, height) == hostSize)
        return;

    // The framework's window around the editor still has the size the host shows; the editor
    // goes back to it once this resize has unwound, and keeps its layout whole there.
    auto* top = getTopLevelComponent();
    if (top == nullptr || top == this)
        return;
    hostSize = top->getLocalBounds();
    if (hostSize.isEmpty())
        return;

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<VantorAudioProcessorEditor> (this)]
    {
        if (safe == nullptr)
            return;
        const juce::ScopedValueSetter<bool> returning (safe->returningToHostSize, true);
        safe->setSize (safe->hostSize.getWidth(), safe->hostSize.getHeight());
    });
}

bool VantorAudioProcessorEditor::anyEditorOpen() noexcept
{
    return liveEditorCount.load() > 0;
}

//==============================================================================
float VantorAudioProcessorEditor::openingScale (float scale, juce::Rectangle<int> workArea)
{
    auto s = std::isfinite (scale) ? juce::jlimit (minScale, maxScale, scale) : 1.0f;

    // A window larger than the room on the screen would reach past its bottom edge, with the
    // info line and the corner resizer out of reach; the host's toolbar and the title bar above
    // the editor take part of that room.
    if (! workArea.isEmpty())
    {
        const auto fits = juce::jmin ((float) (workArea.getWidth() - hostFrameWidth) / (float) designWidth,
                                      (float) (workArea.getHeight() - hostFrameHeight) / (float) designHeight);
        s = juce::jmax (minScale, juce::jmin (s, fits));
    }

    return s;
}

juce::Rectangle<int> VantorAudioProcessorEditor::largestSize (juce::Rectangle<int> workArea)
{
    if (workArea.isEmpty())
        return {};
    const auto s = openingScale (maxScale, workArea);
    return { (int) ((float) designWidth * s), (int) ((float) designHeight * s) };
}

float VantorAudioProcessorEditor::sizeToFit (float scale)
{
    const auto s = openingScale (scale, screenWorkArea());
    setSize ((int) ((float) baseWidth * s), (int) ((float) baseHeight * s));
    return s;
}

juce::Rectangle<int> VantorAudioProcessorEditor::screenWorkArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();
    return display != nullptr ? DesktopWorkArea::of (*display) : juce::Rectangle<int>();
}

void VantorAudioProcessorEditor::setFrameworkColours()
{
    look->getCurrentColourScheme().setUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground,
                                                juce::Colour (0xff2f3032));
    for (const auto& [id, colour] : frameworkColours())
        look->setColour (id, colour);
}

//==============================================================================
void VantorAudioProcessorEditor::resized()
{
    const auto scale = (float) juce::jmax (getWidth(), 50) / (float) baseWidth;
    if (isSizeToKeep (getWidth(), getHeight(), smallestWidth(), smallestHeight()) && processor.storeScaleFactor (scale))
        settingsSave->schedule();

    if (baseWidth <= 0 || baseHeight <= 0)
        return;

    // The children are always laid out at the base size; one transform makes them fill the window.
    const auto transform = juce::AffineTransform::scale (scale);
    background.setBounds (0, 0, baseWidth, baseHeight);
    background.setTransform (transform);

    if (mainPanel != nullptr)
    {
        mainPanel->setBounds (0, 0, baseWidth, baseHeight);
        mainPanel->setTransform (transform);
    }

    if (messageWindow != nullptr)
        messageWindow->setBounds (getLocalBounds());
}

bool VantorAudioProcessorEditor::hitTest (int x, int y)
{
    if (! juce::Component::hitTest (x, y))
        return false;

    // Alone in the process, nothing can take the editor's place.
    auto* peer = getPeer();
    if (liveEditors().size() < 2 || peer == nullptr)
        return true;
    if (WindowUnderPointer::isOver (peer->getNativeHandle()) != WindowUnderPointer::Answer::outside)
        return true;

    bringForwardEditorUnderPointer();
    return false;
}

void VantorAudioProcessorEditor::bringForwardEditorUnderPointer()
{
    static bool pending = false;
    if (pending || juce::Component::getNumCurrentlyModalComponents() > 0)
        return;

    for (auto* editor : liveEditors())
    {
        auto* peer = editor->getPeer();
        if (peer == nullptr || WindowUnderPointer::isOver (peer->getNativeHandle()) != WindowUnderPointer::Answer::inside)
            continue;

        // Not at once: this runs while the framework looks for the component under the pointer.
        pending = true;
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<VantorAudioProcessorEditor> (editor)]
        {
            pending = false;
            if (safe == nullptr || juce::Component::getNumCurrentlyModalComponents() > 0)
                return;
            if (auto* p = safe->getPeer(); p != nullptr && liveEditors().contains (safe.getComponent()))
                p->handleBroughtToFront();
        });
        return;
    }
}

bool VantorAudioProcessorEditor::keyPressed (const juce::KeyPress&)
{
    return false;
}

void VantorAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType)
{
    clickFocusKeeper.focusOfChildChanged();
    hostKeyboardFocus.update();
}

void VantorAudioProcessorEditor::childrenChanged()
{
    hostKeyboardFocus.update();
}

void VantorAudioProcessorEditor::parentHierarchyChanged()
{
    hostKeyboardFocus.update();
    ownInput.update();
}

void VantorAudioProcessorEditor::setScaleFactor (float)
{
    repaint();
}

//==============================================================================
void VantorAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case wheelMovedCommand:  showWheelMoves(); break;
        case stateLoadedCommand: startTimer (presetChangedTimer, stateLoadedDelay); break;
        case undoHistoryCommand: startTimer (undoButtonsTimer, undoHistoryDelay); break;
        case settingsNotSavedCommand: showSettingsNotice(); break;
        default: break;
    }
}

void VantorAudioProcessorEditor::showSettingsNotice()
{
    if (const auto notice = processor.takeSettingsNotice(); notice.isNotEmpty())
        openMessageWndw ("The settings were not saved.", notice);
}

void VantorAudioProcessorEditor::showWheelMoves()
{
    if (mainPanel == nullptr)
        return;

    int modWheel = -1;
    if (processor.modWheelDisplayPending.exchange (false))
        modWheel = processor.modWheelDisplayValue.load();

    // Without notification: the wheels move on screen without sending the move back.
    if (processor.pitchWheelDisplayPending.exchange (false))
        if (const int pitch = processor.pitchWheelDisplayValue.load(); pitch >= 0)
            if (auto* wheel = mainPanel->getPitchWheel())
                wheel->setValue (juce::jlimit (0.0, 1.0, (double) pitch / pitchWheelMax), juce::dontSendNotification);

    if (modWheel >= 0)
        if (auto* wheel = mainPanel->getModWheel())
            wheel->setValue (juce::jlimit (0.0, 1.0, (double) modWheel / modWheelMax), juce::dontSendNotification);
}

void VantorAudioProcessorEditor::timerCallback (int timerID)
{
    stopTimer (timerID);

    if (timerID == windowLimitsTimer)
    {
        // The limits first: with them the framework allows host resizing again. A corner drag
        // is held to the screen as a "Resize" step is: beyond it, the corner is out of reach.
        sizeConstrainer.setSizeLimits (smallestWidth(), smallestHeight(),
                                       (int) ((float) baseWidth * maxScale), (int) ((float) baseHeight * maxScale));
        sizeConstrainer.setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
        setConstrainer (&sizeConstrainer);
        setResizable (! juce::PluginHostType().isFruityLoops(), true);
        return;
    }

    if (mainPanel == nullptr)
        return;

    auto* browser = mainPanel->getPresetBrowser();

    switch (timerID)
    {
        case presetChangedTimer:
            mainPanel->presetChanged();
            if (browser != nullptr)
                browser->updateActivePresetRowSelect();
            // The load is one undo step, apart from later edits.
            processor.setNewTransaction();
            break;

        case browserRefreshTimer:
            if (browser != nullptr)
                browser->refresh();
            break;

        case initAllTimer:
            mainPanel->initAllTriggered();
            if (browser != nullptr)
                browser->updateActivePresetRowSelect();
            break;

        case rackUndoRedoTimer:
            if (auto* midiFx = mainPanel->getMidiFxRack())
                midiFx->undoRedoTriggered();
            if (auto* audioFx = mainPanel->getAudioFxRack())
                audioFx->undoRedoTriggered();
            break;

        case popupValDispTimer:
            mainPanel->setPopupValDispState (processor.popupValueDisplay);
            break;

        case undoButtonsTimer:
            mainPanel->setUndoRedoStates (processor.undoManager.canUndo(), processor.undoManager.canRedo());
            break;

        case topBarValDispTimer:
            mainPanel->setTopBarValDispState (processor.topBarValueDisplay);
            break;

        default:
            break;
    }
}

void VantorAudioProcessorEditor::handleAsyncUpdate()
{
    refreshPresetBrowser();
}

//==============================================================================
void VantorAudioProcessorEditor::triggerUndoRedo (int redo)
{
    auto& undo = processor.undoManager;
    const bool possible = redo == 0 ? undo.canUndo() : undo.canRedo();

    if (redo == 0)
        processor.undo();
    else
        processor.redo();

    if (possible)
        startTimer (rackUndoRedoTimer, undoRedoDelay);
    startTimer (undoButtonsTimer, undoRedoDelay);
}

bool VantorAudioProcessorEditor::getModSrcPolarity (int source)
{
    return processor.getModSrcPolarity (source);
}

bool VantorAudioProcessorEditor::isModSrcRoutedToArp (int which) const
{
    const auto& global = processor.synthGlobalData;
    return (which == 0 ? global.settings_modsrc1.load() : global.settings_modsrc2.load()) != 0;
}

PluginSettingState& VantorAudioProcessorEditor::userSettings()
{
    return processor;
}

void VantorAudioProcessorEditor::valueDisplaySettingChanged (bool topBar, int delayMs)
{
    startTimer (topBar ? topBarValDispTimer : popupValDispTimer, delayMs);
}

juce::File VantorAudioProcessorEditor::currentPresetFile()
{
    return currentPresetPathBytes().toFile();
}

ZuFilePath VantorAudioProcessorEditor::currentPresetPathBytes()
{
    // The path's bytes as the file was loaded or saved under them: the framework's parsing of
    // a path as text could turn a name that is no UTF-8 into another.
    const auto path = processor.currentPresetPath().toStdString();
    return ! path.empty() && path.front() == '/' ? ZuFilePath (path) : ZuFilePath();
}

void VantorAudioProcessorEditor::pushWheelPosition (bool pitch, float position)
{
    (pitch ? processor.pitchWheelQueue : processor.modWheelQueue).push (position);
}

void VantorAudioProcessorEditor::startMidiLearn (const juce::String& paramId)
{
    processor.startMidiLearn (paramId);
}

void VantorAudioProcessorEditor::midiUnLearn (const juce::String& paramId)
{
    processor.midiUnLearn (paramId);
}

bool VantorAudioProcessorEditor::isModulatorBipolar (const juce::String& modulatorName)
{
    return processor.getCurModUniBiState (modulatorName);
}

void VantorAudioProcessorEditor::closeModFloatWndw()
{
    if (mainPanel != nullptr)
        mainPanel->closeModFloatWndw();
}

//==============================================================================
float VantorAudioProcessorEditor::resizeStepScale (int id) noexcept
{
    return (float) (id - firstResizeId) * 0.1f + 0.5f;
}

void VantorAudioProcessorEditor::menuItemSelected (int id)
{
    if (id < 0)
        return;

    if (id >= firstResizeId && id < firstResizeId + numResizeSteps)
    {
        // Held to the screen at once, as on reopening: a window larger than the screen would
        // put the menu bar's right end and the corner resizer out of reach.
        // resized() stored the scale of the new width; the step's own value is what is kept.
        processor.setScaleFactor (sizeToFit (resizeStepScale (id)));
        return;
    }

    if (id >= firstColourSchemeId && id < firstColourSchemeId + numColourSchemes)
    {
        applyColourScheme (id - firstColourSchemeId);
        return;
    }

    if (id >= firstLinkId && id < firstLinkId + (int) linkButtons.size())
    {
        // The links carry no address: nothing opens.
        linkButtons[(size_t) (id - firstLinkId)].triggerClick();
        return;
    }

    switch (id)
    {
        case saveCommandId:    savePreset (0); return;
        case saveAsCommandId:  savePreset (1); return;
        case initialiseAllId:  initialiseAllParameters(); return;
        case setPresetFolderId: processor.selectPresetFolderLocation (&popupParent()); return;

        case openPresetFolderId:
            if (mainPanel != nullptr)
            {
                // The library exists once the user asks for it, so presets can be put into it.
                const auto root = processor.presetFolderValue.toString();
                if (juce::File::isAbsolutePath (root) && makePresetFolderOrComplain (juce::File (root)))
                    juce::File (root).startAsProcess();
            }
            return;

        case aboutId:
            showMessageWindow (std::make_unique<ZuMessageWindow> (
                aboutText(), juce::String(), aboutTextSize, juce::Colour (messageBackground), juce::Colour (messageText),
                juce::Colour (messageOther), juce::Colour (messageOther), juce::Colour (messageOther),
                juce::Colour (messageOther)));
            return;

        case resetWindowSizeId:
            // The base size, unless the screen has no room for it: the same rule as the steps.
            sizeToFit (1.0f);
            return;

        default:
            break;
    }

    // A preset of the preset menu, or of an arrow step.
    loadMyPreset (id);
    startTimer (presetChangedTimer, menuLoadDelay);
}

juce::String VantorAudioProcessorEditor::aboutText()
{
    return juce::String ("VANTOR 1.4.0 by Vornik, 2026") + "\n" + " " + "\n"
         + "VST is a trademark of Steinberg Media Technologies GmbH" + "\n"
         + "Audio Units is a trademark of Apple Inc";
}

void VantorAudioProcessorEditor::applyColourScheme (int scheme)
{
    if (mainPanel == nullptr)
        return;

    mainPanel->skinMode = scheme;
    mainPanel->colorMapping();
    processor.skinMode = scheme;
    processor.updateAndSaveSettingFile();
}

void VantorAudioProcessorEditor::initialiseAllParameters()
{
    // The initial sound is the musician's edit: the host hears all of it once it is set.
    const MusicianLoadReport heard (processor);
    processor.initialSoundLoading();
    processor.initializeAllParamValues();

    presetInfoTree.setProperty ("preset_name", juce::String(), nullptr);
    presetInfoTree.setProperty ("preset_author", juce::String(), nullptr);
    presetInfoTree.setProperty ("preset_cate", noCategory, nullptr);
    presetInfoTree.setProperty ("preset_rating", threeStars, nullptr);
    presetInfoTree.setProperty ("preset_folder", juce::String(), nullptr);

    processor.oscData.initWavetables();
    processor.setPresetName ("init*");
    // No current file: the next "Save" asks for a name instead of overwriting the last preset.
    processor.setCurPresetPath ({});

    if (mainPanel != nullptr)
        mainPanel->reset();

    startTimer (initAllTimer, initAllDelay);
}

//==============================================================================
bool VantorAudioProcessorEditor::hasCurrentPresetFile()
{
    return currentPresetFile().existsAsFile();
}

void VantorAudioProcessorEditor::savePreset (int saveAs)
{
    // A sound without a file of its own is saved under a new name, never over the file that
    // happened to be loaded before it.
    if (saveAs != 0 || ! hasCurrentPresetFile())
    {
        openSaveAsForm();
        return;
    }

    // The very file that was loaded, by the path it was loaded from: rebuilt from its name, a
    // name that is no UTF-8 would come out as another file.
    writePresetOrComplain (currentPresetFile());
}

namespace
{
/** The folder a save chooser may start in after `file` was loaded or saved: the chooser shows
    its path as text, so a folder whose path is no UTF-8 leaves the choice to the default. */
juce::String chooserFolderOf (const ZuFilePath& file)
{
    const auto folder = file.parent();
    const auto& bytes = folder.getBytes();
    return vantor::isValidUtf8 (bytes.data(), bytes.size()) ? juce::String::fromUTF8 (bytes.data(), (int) bytes.size())
                                                              : juce::String();
}
} // namespace

bool VantorAudioProcessorEditor::writePresetOrComplain (const juce::File& file)
{
    // Names and folders by the path's bytes, shown as text with U+FFFD where they are no UTF-8.
    const auto path = ZuFilePath::of (file);
    const auto name = path.stemText();

    // The document carries the new name, but the processor takes it only once the file exists:
    // a failed write leaves the current preset, its folder and its shown name as they were.
    auto document = processor.getXmlStateForSaveingPreset();
    document.setAttribute ("presetName", name);

    if (const auto written = PresetFileIO::replaceFile (document, file); ! written.wasSaved())
    {
        tellRefusedSave (written);
        return false;
    }

    processor.setPresetName (name);
    processor.setCurPresetPath (file.getFullPathName());
    processor.curPresetFolder = chooserFolderOf (path);
    presetInfoTree.setProperty ("preset_name", name, nullptr);
    presetInfoTree.setProperty ("preset_folder", path.parent().nameText(), nullptr);
    showSavedPresetInBrowser (file);
    return true;
}

void VantorAudioProcessorEditor::tellRefusedSave (const SaveOutcome& outcome)
{
    switch (outcome.kind)
    {
        case SaveOutcome::Kind::saved:
            return;
        case SaveOutcome::Kind::permissionDenied:
            openPresetFolderPermDeniedWndw();
            return;
        case SaveOutcome::Kind::folderNotFound:
            openMessageWndw ("Preset folder not found",
                             outcome.reason + " Choose another one with \"Set Preset Folder Location\".");
            return;
        case SaveOutcome::Kind::refusedName:
        case SaveOutcome::Kind::failed:
            openSaveFailedWndw (outcome.reason);
            return;
    }
}

void VantorAudioProcessorEditor::refreshPresetBrowser()
{
    if (mainPanel != nullptr)
        if (auto* browser = mainPanel->getPresetBrowser())
            browser->refresh (processor.presetFolderValue.toString());
}

void VantorAudioProcessorEditor::showSavedPresetInBrowser (const juce::File& file)
{
    if (mainPanel != nullptr)
        if (auto* browser = mainPanel->getPresetBrowser())
            browser->presetFileSaved (file);
}

juce::File VantorAudioProcessorEditor::saveAsStartFolder()
{
    const auto last = processor.curPresetFolder;
    if (juce::File::isAbsolutePath (last) && juce::File (last).isDirectory())
        return juce::File (last);

    // The library lists the presets of its folders; a first preset goes into one of them.
    const auto root = processor.presetFolderValue.toString();
    const auto folder = juce::File::isAbsolutePath (root) ? juce::File (root).getChildFile (PresetFileIO::userFolderName)
                                                          : juce::File();
    if (const auto made = PresetFileIO::makeFolder (folder); ! made.wasSaved())
    {
        tellRefusedSave (made);
        return {};
    }
    return folder;
}

juce::Rectangle<int> VantorAudioProcessorEditor::saveAsButtonArea()
{
    if (mainPanel != nullptr)
    {
        auto& button = mainPanel->getMenuPanel().getSaveAsButton();
        return getLocalArea (&button, button.getLocalBounds());
    }
    return getLocalBounds();
}

void VantorAudioProcessorEditor::openSaveAsForm()
{
    const juce::Colour dark (formDark), light (formLight);
    // The form may outlive the editor (its box closes on the next message): the editor hears
    // the answer only while it lives.
    auto form = std::make_unique<ZuSaveAsWndw> ([safe = juce::Component::SafePointer<VantorAudioProcessorEditor> (this)] (int id)
                                                { if (safe != nullptr) safe->callOutFromSaveWndw (id); },
                                                presetInfoTree, "Overwrite existing file?",
                                                defaultAuthorValue.toString(), dark, light, dark, light, light, dark);
    form->setSize ((int) ((float) getWidth() * saveAsWidthFactor), (int) ((float) getHeight() * saveAsHeightFactor));

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (form), saveAsButtonArea(), this);
    setCallOutColours (box);
}

void VantorAudioProcessorEditor::callOutFromSaveWndw (int result)
{
    if (result == 0)
    {
        const auto folder = saveAsStartFolder();
        if (folder == juce::File())
            return;

        const auto proposed = folder.getChildFile (presetInfoTree.getProperty ("preset_name").toString());

        // A chooser for the one file, without a question of its own: saveAsChosen asks about
        // an existing target, also for a name that only exists once the extension is added.
        fileChooser = std::make_unique<SaveFileChooser> ("Save preset as...", proposed, "*" + presetExtension, this);
        fileChooser->launch ([safe = juce::Component::SafePointer<VantorAudioProcessorEditor> (this)]
                             (const SaveFileChooser::Choice& choice)
                             {
                                 if (safe != nullptr)
                                 {
                                     // Nothing of the chooser stays painted over the editor.
                                     safe->repaint();
                                     safe->saveAsChosen (choice);
                                 }
                             });
    }

    startTimer (browserRefreshTimer, browserRefreshDelay);
}

void VantorAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    saveAsChosen (SaveFileChooser::Choice::of (chosen));
}

void VantorAudioProcessorEditor::saveAsChosen (const SaveFileChooser::Choice& chosen)
{
    if (chosen.wasCancelled())
        return;

    // The name made legal, as every preset name is; the user sees the name it was saved under.
    const auto target = PresetFileIO::chosenFile (chosen.folder, juce::File::createLegalPathName (chosen.name), presetExtension);
    if (! target.wasSaved())
    {
        tellRefusedSave (target);
        return;
    }

    const auto& file = target.file;
    if (file.exists() || file.isSymbolicLink())
    {
        pendingOverwritePath = file.getFullPathName();
        openOverwriteQuestion (file.getFileName());
        return;
    }

    writePresetOrComplain (file);
}

void VantorAudioProcessorEditor::openOverwriteQuestion (const juce::String& fileName)
{
    if (mainPanel == nullptr)
        return;

    const juce::Colour dark (formDark), light (formLight);
    auto question = std::make_unique<ZuOverWritePresetWndw2> ([safe = juce::Component::SafePointer<VantorAudioProcessorEditor> (this)] (int id)
                                                              { if (safe != nullptr) safe->calloutBoxButtonIsClicked (id); },
                                                              fileName, dark, light, dark, light, light, dark);
    question->setSize ((int) ((float) getWidth() * overwriteWidthFactor), (int) ((float) getWidth() * overwriteHeightFactor));

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (question), saveAsButtonArea(), this);
    setCallOutColours (box);
}

void VantorAudioProcessorEditor::calloutBoxButtonIsClicked (int choice)
{
    if (choice == 0)
    {
        // The file asked about becomes the current preset only once it has been written.
        if (juce::File::isAbsolutePath (pendingOverwritePath))
            writePresetOrComplain (juce::File (pendingOverwritePath));
    }
    else if (choice == 1)
    {
        savePreset (1);
    }
}

//==============================================================================
bool VantorAudioProcessorEditor::loadPresetWithFile (juce::File file)
{
    juce::String refusal;
    auto document = PresetFileIO::read (file, processor.stateType, &refusal);
    const auto path = ZuFilePath::of (file);

    // A file that is no preset changes nothing: a later "Save" must not overwrite it with
    // another sound.
    if (document == nullptr)
    {
        openMessageWndw ("The preset was not loaded.",
                         "\"" + path.text() + "\" is not a preset file that can be read (" + refusal + ").");
        return false;
    }

    // The name as text: the document and the state hold text, the file keeps its bytes.
    if (document->hasAttribute ("presetName"))
        document->setAttribute ("presetName", path.stemText());

    // The file becomes the current preset only once the processor has taken it: refused (a
    // host restores a state meanwhile), it is not what plays, and a later "Save" must not write
    // over it.
    if (! processor.loadingPreset (std::move (document)))
    {
        openMessageWndw ("The preset was not loaded.", "Another state was being loaded at the same time. Please try again.");
        return false;
    }

    processor.setCurPresetPath (file.getFullPathName());
    processor.curPresetFolder = chooserFolderOf (path);
    return true;
}

void VantorAudioProcessorEditor::loadAsMusiciansEdit (const std::function<void()>& load)
{
    const MusicianLoadReport heard (processor);
    load();
}

bool VantorAudioProcessorEditor::loadPresetFromBrowser (juce::File file)
{
    const bool loaded = loadPresetWithFile (file);
    startTimer (presetChangedTimer, browserLoadDelay);
    return loaded;
}

void VantorAudioProcessorEditor::loadMyPreset (int id)
{
    auto path = currentPresetPathBytes();
    const auto file = getFileForLoadingPreset (id, path, processor.presetFolderValue.toString());

    if (file.existsAsFile())
        loadPresetWithFile (file);
}

void VantorAudioProcessorEditor::presetArrow (int next)
{
    // With no file of its own (a project reopened), the sound still came from a preset the
    // state names: the arrows step on from that one.
    const auto current = currentPresetPathBytes();
    juce::String restoredName;
    ZuFilePath restoredFile;
    if (current.isEmpty())
        if (const auto restored = processor.restoredPreset.get())
        {
            restoredName = restored->name;
            const auto known = restored->knownFile.toStdString();
            if (! known.empty() && known.front() == '/')
                restoredFile = ZuFilePath (known);
        }

    const auto id = presetSelectArrow (next != 0, current, processor.presetFolderValue.toString(), restoredName, restoredFile);

    if (id > 0 && id <= (int) getPresetPaths().size())
        menuItemSelected (id);
}

//==============================================================================
bool VantorAudioProcessorEditor::canShowMenus()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void VantorAudioProcessorEditor::openPluginMenu (juce::Button* button)
{
    if (canShowMenus())
        openMyPluginMenu (getLocalBounds(), button, mainPanel != nullptr ? mainPanel->skinMode : processor.skinMode, this);

    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
}

void VantorAudioProcessorEditor::openPresetMenu (juce::Button* button)
{
    const auto root = processor.presetFolderValue.toString();

    if (root.isNotEmpty() && canShowMenus())
        openMyPresetMenu (getLocalBounds(), button, root, currentPresetPathBytes(), this);

    if (button != nullptr)
        button->setState (juce::Button::buttonNormal);
    repaint();
}

//==============================================================================
void VantorAudioProcessorEditor::openPresetFolderPermDeniedWndw()
{
    showMessageWindow (std::make_unique<ZuMessageWindow> (
        "Folder permission denied.", "Please check the folder permissions.", permissionTextSize,
        juce::Colour (messageBackground), juce::Colour (messageText), juce::Colour (messageOther),
        juce::Colour (messageOther), juce::Colour (messageOther), juce::Colour (messageOther)));
}

void VantorAudioProcessorEditor::openMessageWndw (juce::String title, juce::String message)
{
    showMessageWindow (std::make_unique<ZuMessageWindow> (
        title, message, permissionTextSize,
        juce::Colour (messageBackground), juce::Colour (messageText), juce::Colour (messageOther),
        juce::Colour (messageOther), juce::Colour (messageOther), juce::Colour (messageOther)));
}

void VantorAudioProcessorEditor::openSaveFailedWndw (const juce::String& reason)
{
    openMessageWndw ("The preset was not saved.", reason);
}

bool VantorAudioProcessorEditor::makePresetFolderOrComplain (const juce::File& folder)
{
    const auto made = PresetFileIO::makeFolder (folder);
    tellRefusedSave (made);
    return made.wasSaved();
}

void VantorAudioProcessorEditor::showMessageWindow (std::unique_ptr<ZuMessageWindow> window)
{
    // One message at a time: a new one replaces the one shown.
    closeMessageWndw();
    messageWindow = std::move (window);
    addAndMakeVisible (*messageWindow);
    messageWindow->toFront (false);
    messageWindow->setBounds (getLocalBounds());
}

void VantorAudioProcessorEditor::closeMessageWndw()
{
    if (messageWindow == nullptr)
        return;

    removeChildComponent (messageWindow.get());
    messageWindow->setVisible (false);
    messageWindow->setEnabled (false);
    messageWindow->toBack();
    messageWindow.reset();
}

//==============================================================================
// The plug-in's entry point reaches the editor through these (see plugin/vst2/Vst2ClientUnit.cpp).
void vantorCloseEditorWindows (const juce::AudioPlayHead* instance)
{
    VantorAudioProcessorEditor::closeOpenWindowsOfInstance (instance);
}

void vantorHostRefusedEditorSize (const juce::AudioPlayHead* instance, int width, int height)
{
    VantorAudioProcessorEditor::hostRefusedSizeOfInstance (instance, width, height);
}

void vantorFinishEditorEdits (const juce::AudioPlayHead* instance)
{
    VantorAudioProcessorEditor::finishEditsOfInstance (instance);
}

void vantorFinishPendingLoad (const juce::AudioPlayHead* instance)
{
    VantorAudioProcessorEditor::finishPendingLoadOfInstance (instance);
}

void vantorFinishEditsBeforeState (const juce::AudioPlayHead* instance)
{
    VantorAudioProcessorEditor::finishEditsBeforeStateOfInstance (instance);
}

bool vantorAnyEditorOpen() noexcept
{
    return VantorAudioProcessorEditor::anyEditorOpen();
}
