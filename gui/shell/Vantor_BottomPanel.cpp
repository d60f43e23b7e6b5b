/*
 * Shows one of four pages beside a selector column and passes panel-wide events on to them. The
 * main path is wndwButtonClicked(): it clamps the selector's value to a page, brings up that tab
 * and sets which pages are enabled. Preset changes and initialisation go to both racks first, then
 * the selector's page is shown again after a delay. Colours are handed down from colorMapping(),
 * and resized() derives the layout mostly from the panel's height.
 */
#include "gui/shell/Vantor_BottomPanel.h"

namespace
{
const char* const tabNames[Vantor_BottomPanel::numPages] { "Keyboard", "MidiFX", "AudioFX", "Settings" };
constexpr int keyboardPageIndex = 0, audioRackPageIndex = 2;

// Layout, as fractions of the inner height d.
constexpr float selectorColumnFactor = 0.386029f;   // width of the selector column
constexpr float notchFactor = 0.13f;                // frame above and below the notch
constexpr float bandMarginFactor = 0.05f;           // of the notch height
constexpr int minBandMargin = 2, maxBandMargin = 10;
constexpr float lockBandFactor = 0.13f;             // the Lock band, of the selector band
constexpr float lockSideFactor = 0.27f, lockTopFactor = 0.1f;
constexpr float settingsWidthFactor = 4.85f, scrollBarFactor = 0.04f;
constexpr float frameCorner = 2.0f;
constexpr float frameLineThickness = 1.0f;
constexpr juce::uint32 frameLineColour = 0xff535353;

constexpr juce::uint32 lockTextOff = 0xff555555, lockOn = 0xffdddddd;
constexpr float lockReduce = 0.13f;
} // namespace

Vantor_BottomPanel::Vantor_BottomPanel (
    Vantor_MainPanel& mainPanel, juce::AudioProcessorValueTreeState& state, VantorKeyboardState& keyboardState,
    juce::UndoManager& undoManager, juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
    const ZuMidiFxModels& midiFxModels, FxChainData& chain,
    const ZuRackFxModels& fxModels, TriggeredScope& scope, juce::ValueTree fxRackTree,
    juce::ValueTree arpMasterTree,
    juce::ValueTree uiStateTree, juce::Value settingsValue)
    : keyboardPage (state, keyboardState),
      midiFxRack (state, undoManager, midiFxTree, veloCurveTree, scaleTree, midiFxModels, arpMasterTree),
      audioFxRack (state, undoManager, chain, fxModels, scope, fxRackTree),
      background (themeColour (Vantor_ColorTheme::frameBg)),
      uiState (uiStateTree)
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    // It covers the whole panel, so nothing behind it needs painting.
    background.setOpaque (true);
    background.setBufferedToImage (true);

    addAndMakeVisible (frameDrawable);
    frameDrawable.setBufferedToImage (true);
    // The frame spans the whole panel, so it has to let clicks through.
    frameDrawable.setInterceptsMouseClicks (false, false);
    frameDrawable.toBack();
    addAndMakeVisible (background);
    // Sent back after the frame, so it lies behind it; children added later lie above both.
    background.toBack();

    settingPanel = std::make_unique<Vantor_SettingPanel> (mainPanel, uiStateTree, settingsValue);
    settingPanel->setAttachments (state);
    // With false the viewport does not own the panel; settingPanel does.
    settingsViewport.setViewedComponent (settingPanel.get(), false);
    // Scrolls sideways only: resized() makes the panel wide and keeps its height clear of the bar.
    settingsViewport.setScrollBarsShown (false, true, false, true);

    // The pages are members: the tabs only show them and never delete them.
    pageTabs.setTabBarDepth (0);
    pageTabs.setOutline (0);
    // The order has to match tabNames and the page index constants, because a page number is used
    // directly as the tab index.
    juce::Component* pages[numPages] { &keyboardPage, &midiFxRack, &audioFxRack, &settingsViewport };
    for (int i = 0; i < numPages; ++i)
        pageTabs.addTab (tabNames[i], juce::Colours::transparentBlack, pages[i], false);
    addAndMakeVisible (pageTabs);

    addAndMakeVisible (selector);
    // Set before the attachment and after the tabs, so a value arriving with the binding finds a
    // working callback and pages to show.
    selector.onValueChange = [this] { wndwButtonClicked(); };
    selector.setAttachment (state, "bottomwndw_sel");

    addAndMakeVisible (lockButton);
    lockButton.setLookAndFeel (&lockLook.get());
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("Locks bottom panel display");
    lockButton.getProperties().set ("reduce", lockReduce);
    // Going through text reads a bool, a number or a restored string alike: true becomes "1", and
    // a missing property gives an empty text, thus 0 and unlocked.
    lockButton.setToggleState (uiState[lockKey].toString().getIntValue() > 0, juce::dontSendNotification);
    // JUCE flips the toggle before it calls onClick, so this stores the new state. The null undo
    // manager keeps locking out of the undo history.
    lockButton.onClick = [this] { uiState.setProperty (lockKey, lockButton.getToggleState(), nullptr); };

    colorMapping();
    // Also sets the enabled states, which adding the tabs does not do.
    wndwButtonClicked();
}

Vantor_BottomPanel::~Vantor_BottomPanel()
{
    // The viewport lets go of the panel before the next line deletes it.
    settingsViewport.setViewedComponent (nullptr, false);
    settingPanel.reset();
    // A DrawableComposite deletes its remaining children when destroyed, but frameFill and
    // frameLine are members, so they have to be taken out first.
    frameDrawable.removeAllChildren();
    // lockLook is declared after the button and is released before it.
    lockButton.setLookAndFeel (nullptr);
    // The pages are declared after pageTabs and are destroyed before it, so the tabs have to drop
    // them now.
    pageTabs.clearTabs();
}

void Vantor_BottomPanel::showPage (int page)
{
    pageTabs.setCurrentTabIndex (page, true);
}

void Vantor_BottomPanel::wndwButtonClicked()
{
    const int page = pageForValue (selector.getValue());
    showPage (page);
    keyboardPage.setEnabled (page == keyboardPageIndex);
    audioFxRack.setEnabled (page == audioRackPageIndex);
}

void Vantor_BottomPanel::refreshPageLater()
{
    // The selector is read when the delay ends, not when it starts, so a value that changes in
    // between is the one shown.
    juce::Timer::callAfterDelay (refreshDelayMs, [safe = juce::Component::SafePointer<Vantor_BottomPanel> (this)]
    {
        if (safe != nullptr)
            safe->showPage (pageForValue (safe->selector.getValue()));
    });
}

void Vantor_BottomPanel::presetChanged()
{
    midiFxRack.presetChanged();
    audioFxRack.presetChanged();
    refreshPageLater();
}

void Vantor_BottomPanel::initAllTriggered()
{
    midiFxRack.initAllTriggered();
    audioFxRack.initAllTriggered();
    refreshPageLater();
}

void Vantor_BottomPanel::reset()
{
    showPage (keyboardPageIndex);
    midiFxRack.reset();
    audioFxRack.reset();
}

void Vantor_BottomPanel::setPopupValDispState (bool on)
{
    if (settingPanel != nullptr)
        settingPanel->setPopupValDispState (on);
    keyboardPage.setPopupValDispState (on);
}

void Vantor_BottomPanel::setTopBarValDispState (bool on)
{
    if (settingPanel != nullptr)
        settingPanel->setTopBaralDispState (on);
}

void Vantor_BottomPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    background.setColour (baseColor);
    background.repaint();

    // The mode is copied before each child's colorMapping(), which would otherwise run with the
    // former mode.
    selector.skinMode = skinMode;
    selector.colorMapping();
    keyboardPage.skinMode = skinMode;
    keyboardPage.colorMapping();

    for (auto* child : std::initializer_list<ZuGuiBase*> { &midiFxRack, &audioFxRack, settingPanel.get() })
    {
        if (child == nullptr)
            continue;
        child->skinMode = skinMode;
        child->colorMapping();
    }

    // Skin mode 2 lights the lock in the scheme's accent; the other modes share one fixed colour.
    const auto lockOnColour = skinMode == 2 ? themeColour (Vantor_ColorTheme::accent) : juce::Colour (lockOn);
    lockButton.setColour (juce::TextButton::textColourOffId, juce::Colour (lockTextOff));
    lockButton.setColour (juce::TextButton::textColourOnId, lockOnColour);
    lockButton.setColour (juce::TextButton::buttonOnColourId, lockOnColour);
    lockButton.setColour (juce::TextButton::buttonColourId, baseColor);

    updateDrawable();
    repaint();
}

void Vantor_BottomPanel::updateDrawable()
{
    frameDrawable.removeAllChildren();

    // The constructor gets here through colorMapping() before there is a size, when the frame is
    // still empty.
    if (! frame.isEmpty())
    {
        frameFill.setPath (frame);
        frameFill.setFill (themeColour (Vantor_ColorTheme::bottomBg));

        juce::Path line;
        // The stroke becomes a shape of its own, so the line is coloured as a fill.
        juce::PathStrokeType (frameLineThickness).createStrokedPath (line, frame);
        frameLine.setPath (line);
        frameLine.setFill (juce::Colour (frameLineColour));
    }

    // The fill goes in first so that the line is drawn over it.
    frameDrawable.addAndMakeVisible (frameFill);
    frameDrawable.addAndMakeVisible (frameLine);
}

void Vantor_BottomPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int d = juce::jmax (H - 2, 0);
    // The column's width follows the height, capped by the panel's width. For H = 212, d is 210, n
    // is 81 and t is 27.
    const int n = juce::jmin (W - 2, (int) std::floor (selectorColumnFactor * (float) d));
    const int t = (int) std::floor (notchFactor * (float) d);

    background.setBounds (getLocalBounds());
    pageTabs.setTabBarDepth (0);

    // The frame runs round the panel with a notch on the left for the selector column.
    juce::Path outline;
    outline.startNewSubPath (1.0f, 1.0f);
    outline.lineTo (1.0f, (float) (2 + t));
    outline.lineTo ((float) (1 + n), (float) (2 + t));
    outline.lineTo ((float) (1 + n), (float) (H - 2 - t));
    outline.lineTo (1.0f, (float) (H - 2 - t));
    outline.lineTo (1.0f, (float) (H - 1));
    outline.lineTo ((float) (W - 1), (float) (H - 1));
    outline.lineTo ((float) (W - 1), 1.0f);
    outline.closeSubPath();
    frame = outline.createPathWithRoundedCorners (frameCorner);

    // At d = 210 the settings are 1018 wide, whatever the panel's width, and 202 high, which
    // leaves 8 for the scroll bar.
    if (settingPanel != nullptr)
        settingPanel->setSize ((int) std::floor (settingsWidthFactor * (float) d), d - (int) std::floor (scrollBarFactor * (float) d));
    settingsViewport.setScrollBarThickness (juce::jmax (1, (int) std::floor (scrollBarFactor * (float) d)));

    pageTabs.setBounds (n + 2, 2, juce::jmax (W - 4 - n, 0), juce::jmax (d - 2, 0));

    // The notch height less a margin m at both ends gives the band b, whose lowest part e goes to
    // the lock. With d = 210 and t = 27, notch is 156, m is 7 and b is 142; e is 18, so the
    // selector starts at y = 35 and is 124 high.
    const int notch = d - 2 * t;
    const int m = juce::jlimit (minBandMargin, maxBandMargin, (int) std::floor (bandMarginFactor * (float) notch));
    const int bandTop = 1 + t + m;
    const int b = notch - 2 * m;
    const int s = juce::jmax (n - 5, 0);
    const int e = (int) std::floor (lockBandFactor * (float) b);
    selector.setBounds (3, bandTop, s, juce::jmax (b - e, 0));

    // Side margins centre the button under the selector: for s = 76 and e = 18, side is 20 and
    // lockTop is 1, giving a button 36 wide and 17 high.
    const int side = (int) std::floor (lockSideFactor * (float) s);
    const int lockTop = (int) std::floor (lockTopFactor * (float) e);
    lockButton.setBounds (3 + side, bandTop + b - e + lockTop, juce::jmax (s - 2 * side, 0), juce::jmax (e - lockTop, 0));

    updateDrawable();
}
