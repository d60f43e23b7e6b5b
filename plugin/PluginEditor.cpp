#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include "gui/Vantor_MainPanel.h"
#include "gui/ZuMessageWindow.h"
#include "gui/ZuMidiFX_MainPanel.h"
#include "gui/ZuPresetManager2.h"
#include "gui/ZuRackFx_MainPanel.h"

#include <array>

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

/** The framework colours the whole interface inherits, in the order they are set. */
std::array<std::pair<int, juce::Colour>, 19> frameworkColours()
{
    const juce::Colour accent (0xffc14163), light (0xffe5e5e5);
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
    VantorAudioProcessor& p, juce::MidiKeyboardState& keyboardState,
    OscData& oscData, FilterData& filterData, LfoData& lfoData, StepSeqData& stepSeqData, SahData& sahData,
    MathData& mathData,
    juce::Value& modDisplayValue, juce::Value& changeCounterValue, juce::Value& editorValue,
    SynthGlobalData& synthGlobalData, juce::ValueTree mpenvMasterTree,
    MidiFxOctData& octData, MidiFxHarmonizerData& harmonizerData, MidiFxNoteChanceData& noteChanceData,
    MidiFxNoteEchoData& noteEchoData, MidiFxScaleData& scaleData, MidiFxTranspData& transpData,
    MidiFxVeloData& veloData, MidiFxArpData& arpData,
    FxChainData& chainData,
    FxCompData& comp, FxSvfData& svf, EqData& eq, FxFormantData& formant, FxFshiftData& fshift, FxGshiftData& gshift,
    FxLofiData& lofi, FxClipData& clip, FxPhaserData& phaser, FxChorusData& chorus, FxFlangerData& flanger,
    FxTrePanData& trePan, FxCombData& comb, FxDualCombData& dualComb, FxEnvShaperData& envShaper,
    FxDelayData& delay, FxRevDelayData& revDelay, FxModDelayData& modDelay, FxReverbData& reverb,
    FxLofiDelayData& lofiDelay, FxOdDistData& odDist, FxGrainDelayData& grainDelay, FxUtilData& util,
    FxGateData& gate,
    TriggeredScope& scope, juce::ValueTree fxRackTree, juce::ValueTree arpMasterTree,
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
        octData, harmonizerData, noteChanceData, noteEchoData, scaleData, transpData, veloData, arpData,
        chainData,
        comp, svf, eq, formant, fshift, gshift, lofi, clip, phaser, chorus, flanger, trePan, comb, dualComb,
        envShaper, delay, revDelay, modDelay, reverb, lofiDelay, odDist, grainDelay, util, gate,
        scope, fxRackTree, arpMasterTree, presetInfo, uiStateTree, presetNamePathTree, vecBookmarks,
        p.presetFolderValue.toString(), defaultAuthor, presetDataBase, p.presetNameValue);
    addAndMakeVisible (*mainPanel);
    mainPanel->skinMode = juce::jlimit (0, PluginSettingState::maxSkinMode, p.skinMode);
    mainPanel->colorMapping();

    const auto scale = openingScale (p.scaleFactor, displayUserArea());
    setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));

    startTimer (windowLimitsTimer, windowLimitsDelay);
    startTimer (popupValDispTimer, valueDisplayDelay);
    startTimer (topBarValDispTimer, valueDisplayDelay);
}

VantorAudioProcessorEditor::~VantorAudioProcessorEditor()
{
    cancelPendingUpdate();
    for (int id = 0; id <= windowLimitsTimer; ++id)
        stopTimer (id);

    if (processor.rightCornerResize)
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
float VantorAudioProcessorEditor::openingScale (float storedScale, juce::Rectangle<int> userArea)
{
    auto scale = std::isfinite (storedScale) ? juce::jlimit (minScale, maxScale, storedScale) : 1.0f;

    // A window restored on a smaller screen than it was made on would reach past its edges,
    // with the corner resizer out of reach.
    if (! userArea.isEmpty())
    {
        const auto fits = juce::jmin ((float) userArea.getWidth() / (float) designWidth,
                                      (float) userArea.getHeight() / (float) designHeight);
        scale = juce::jmax (minScale, juce::jmin (scale, fits));
    }

    return scale;
}

juce::Rectangle<int> VantorAudioProcessorEditor::displayUserArea()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return {};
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
    if (processor.storeScaleFactor (scale))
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
}

bool VantorAudioProcessorEditor::keyPressed (const juce::KeyPress&)
{
    return false;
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
        default: break;
    }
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
        // The limits first: setting them makes the framework allow host resizing again.
        setResizeLimits ((int) ((float) baseWidth * minScale), (int) ((float) baseHeight * minScale),
                         (int) ((float) baseWidth * maxScale), (int) ((float) baseHeight * maxScale));
        setResizable (! juce::PluginHostType().isFruityLoops(), true);
        getConstrainer()->setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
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
    if (mainPanel != nullptr)
        if (auto* browser = mainPanel->getPresetBrowser())
            browser->refresh();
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

void VantorAudioProcessorEditor::closeModFloatWndw()
{
    if (mainPanel != nullptr)
        mainPanel->closeModFloatWndw();
}
