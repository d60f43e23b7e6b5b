#include "gui/shell/Vantor_MainPanel.h"

#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/modulation/Vantor_MenvEnvDrawPanel.h"

namespace
{
// Layout at the base size, as fractions. All arithmetic is in single-precision floats, so the
// rectangles come out the same on every machine: the top height is 26.999998, not 27, which is
// why the browser's top edge truncates to 28.
constexpr float topFactor = 0.036f;               // top bar band, of the height
constexpr float bottomStripFactor = 0.9f;         // tooltip band, of the top band
constexpr float contentMargin = 2.0f;
constexpr float upperFactor = 0.5717668f;         // upper panel, of the content height
constexpr float bottomAreaFactor = 0.76649f;      // bottom area, of what the upper panel leaves
constexpr float modPanelWidthFactor = 0.45f;      // bottom modulation panel, of the content width
constexpr float modPanelMarginFactor = 0.01f;
constexpr float modPanelLeftGapFactor = 0.012f;
constexpr float modPanelRightGapFactor = 0.007f;
constexpr float shadowRadiusFactor = 0.08f;       // of the bottom panel's height
constexpr float stripInset = 3.0f;
constexpr float tooltipBottomGap = 2.0f;
constexpr float topBarInsetFactor = 0.12f;        // of the top band
constexpr float browserInsetFactor = 0.004f;      // of the width
constexpr float browserMinInset = 2.0f;

juce::Rectangle<int> rounded (float x, float y, float w, float h)
{
    return juce::Rectangle<float> (x, y, w, h).toNearestInt();
}
} // namespace

Vantor_MainPanel::Vantor_MainPanel (
    juce::AudioProcessorValueTreeState& apvts, VantorKeyboardState& keyboardState,
    OscData& oscData, FilterData& filterData, LfoData& lfoData, StepSeqData& stepSeqData, SahData& sahData,
    MathData& mathData, SynthGlobalData& synthGlobalData,
    juce::ValueTree mpenvMasterTree, juce::UndoManager& undoManager,
    juce::ValueTree midiFxTree, juce::ValueTree veloCurveTree, juce::ValueTree scaleTree,
    const ZuMidiFxModels& midiFxModels, FxChainData& chainData,
    const ZuRackFxModels& fxModels, TriggeredScope& scope, juce::ValueTree fxRackTree,
    juce::ValueTree arpMasterTree,
    juce::ValueTree presetInfo, juce::ValueTree uiStateTree, juce::ValueTree presetNamePathTree,
    juce::ValueTree vecBookmarks, juce::String presetRoot, juce::Value defaultAuthor,
    ZuPresetDataBaseData& presetDataBase, juce::Value presetName)
    : background (themeColour (Vantor_ColorTheme::menuBarBg)),
      upperPanel (apvts, synthGlobalData, oscData, filterData, uiStateTree, vecBookmarks),
      bottomPanel (*this, apvts, keyboardState, undoManager, midiFxTree, veloCurveTree, scaleTree,
                   midiFxModels, chainData, fxModels, scope, fxRackTree, arpMasterTree, uiStateTree, defaultAuthor),
      modSrcPanel (apvts, lfoData, stepSeqData, sahData, mathData, synthGlobalData, mpenvMasterTree, uiStateTree),
      menuPanel (apvts, presetNamePathTree, undoManager),
      presetBrowser (presetInfo, presetRoot, presetDataBase),
      btmModPanel (apvts, lfoData, stepSeqData, sahData, mpenvMasterTree, uiStateTree),
      uiState (uiStateTree)
{
    background.setOpaque (true);
    background.setBufferedToImage (true);

    // The body lies directly in front of the background; every panel lies in front of both.
    addAndMakeVisible (bodyDrawable);
    bodyDrawable.toBack();
    addAndMakeVisible (background);
    background.toBack();
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);

    addAndMakeVisible (upperPanel);
    addAndMakeVisible (bottomPanel);
    addAndMakeVisible (modSrcPanel);
    addAndMakeVisible (tooltipPanel);
    addAndMakeVisible (menuPanel);

    menuPanel.setPresetNameSrc (presetName);

    presetBrowserButtonClicked();
    modSrcPanel.modSrcSelButtonClicked();

    // The panel may be gone (the host closed the window at once) before the reopen runs.
    juce::Timer::callAfterDelay (reopenDelayMs, [safe = juce::Component::SafePointer<Vantor_MainPanel> (this)]
    {
        if (safe != nullptr)
            safe->reopenModPanel();
    });
}

Vantor_MainPanel::~Vantor_MainPanel()
{
    bodyDrawable.removeAllChildren();   // the shape is a member, never owned by the drawable
    bottomShadow.reset();
}

//==============================================================================
void Vantor_MainPanel::resized()
{
    constexpr float x0 = 0.0f, y0 = 0.0f;   // laid out in local coordinates
    const auto w = (float) getWidth(), h = (float) getHeight();

    background.setBounds (getLocalBounds());

    const auto top = juce::jmin (topFactor * h, h);
    const auto strip = juce::jmin (bottomStripFactor * top, h - top);

    bodyPath.clear();
    bodyPath.addRectangle (rounded (x0, y0 + top, w, h - top - strip).toFloat());

    const auto contentX = x0 + contentMargin, contentY = y0 + top + contentMargin;
    const auto contentW = juce::jmax (w - 2.0f * contentMargin, 0.0f);
    const auto contentH = juce::jmax (h - top - strip - 2.0f * contentMargin, 0.0f);

    const auto upper = juce::jmin (upperFactor * contentH, contentH);
    upperPanel.setBounds (rounded (contentX, contentY, contentW, upper));

    const auto rest = contentH - upper;
    const auto bottomArea = juce::jmin (bottomAreaFactor * rest, rest);
    const auto bottomTop = contentY + contentH - bottomArea;
    const auto bottomH = bottomArea - juce::jmin (1.0f, bottomArea);

    if (modPanelShown)
    {
        const auto modW = juce::jmin (modPanelWidthFactor * contentW, contentW);
        bottomPanel.setBounds (rounded (contentX, bottomTop, contentW - modW, bottomH));

        const auto margin = juce::jmax (modPanelMarginFactor * (bottomArea - 1.0f), 1.0f);
        const auto leftGap = juce::jmin (modPanelLeftGapFactor * modW, modW);
        const auto innerW = modW - leftGap;
        btmModPanel.setBounds (rounded (contentX + contentW - modW + leftGap, bottomTop + margin,
                                        innerW - juce::jmax (modPanelRightGapFactor * innerW, 1.0f),
                                        (bottomArea - 1.0f) - 2.0f * margin));
    }
    else
    {
        bottomPanel.setBounds (rounded (contentX, bottomTop, contentW, bottomH));
    }

    // A new shadow for the new size: the shadower sizes its pieces only when made.
    bottomShadow.reset();
    bottomShadowRadius = (int) juce::jmax (shadowRadiusFactor * (bottomArea - 1.0f), 1.0f);
    bottomShadow = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colours::black, bottomShadowRadius, {}));
    bottomShadow->setOwner (&bottomPanel);

    modSrcPanel.setBounds (rounded (x0 + stripInset, upper + top + stripInset,
                                    juce::jmax (w - 2.0f * stripInset, 0.0f),
                                    juce::jmax (rest - contentMargin - bottomArea, 0.0f)));

    tooltipPanel.setBounds (rounded (x0, h - strip, w, strip - juce::jmin (tooltipBottomGap, strip)));

    const auto inset = juce::jmax (topBarInsetFactor * top, 1.0f);
    menuPanel.setBounds (rounded (x0, y0 + inset, w, top - 2.0f * inset));

    const auto browserInset = juce::jmax (browserInsetFactor * w, browserMinInset);
    const auto browserTop = juce::jmin ((int) (top + contentMargin), (int) (h - strip - contentMargin));
    browserBounds = { juce::roundToInt (x0 + browserInset), browserTop,
                      juce::roundToInt (w - 2.0f * browserInset),
                      (int) (h - strip - contentMargin) - browserTop };
    presetBrowser.setBounds (browserBounds);

    updateDrawable();
}

void Vantor_MainPanel::updateDrawable()
{
    bodyDrawable.removeAllChildren();

    if (! bodyPath.isEmpty())
    {
        bodyShape.setFill (juce::FillType (themeColour (Vantor_ColorTheme::frameBg)));
        bodyShape.setPath (bodyPath);
    }

    bodyDrawable.addAndMakeVisible (bodyShape);
}

//==============================================================================
void Vantor_MainPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
    background.setColour (baseColor);
    background.repaint();

    for (auto* child : std::initializer_list<ZuGuiBase*> { &upperPanel, &bottomPanel, &modSrcPanel })
    {
        child->skinMode = skinMode;
        child->colorMapping();
    }

    // The tooltip strip follows the scheme too, so the bottom edge never keeps the old colours.
    tooltipPanel.skinMode = skinMode;
    tooltipPanel.updateCompColor();

    menuPanel.skinMode = skinMode;
    menuPanel.colorMapping();

    // The docked generator editor follows the scheme like the panels around it.
    btmModPanel.skinMode = skinMode;
    btmModPanel.colorMapping();

    presetBrowser.setSkinMode (skinMode);

    updateDrawable();
    repaint();
}

void Vantor_MainPanel::setPopupValDispState (bool on)
{
    bottomPanel.setPopupValDispState (on);
    upperPanel.setPopupValDispState (on);
}

void Vantor_MainPanel::setTopBarValDispState (bool on)
{
    menuPanel.setTopBarValDispState (on);
    bottomPanel.setTopBarValDispState (on);
}

void Vantor_MainPanel::presetChanged()
{
    bottomPanel.presetChanged();
    upperPanel.presetChanged();

    for (int unit = 1; unit <= 3; ++unit)
        if (auto* envelope = modSrcPanel.getEnvDrawPanel (unit))
            envelope->presetChanged();

    if (auto* macros = modSrcPanel.getMacroPanel())
        macros->presetChanged();

    modSrcPanel.modSrcSelButtonClicked();
    menuPanel.presetIsChanged();
    btmModPanel.presetChanged();
}

void Vantor_MainPanel::initAllTriggered()
{
    upperPanel.presetChanged();
    bottomPanel.initAllTriggered();

    for (int unit = 1; unit <= 3; ++unit)
        if (auto* envelope = modSrcPanel.getEnvDrawPanel (unit))
            envelope->trigRndRst (1);

    modSrcPanel.modSrcSelButtonClicked();
    btmModPanel.initAllTriggered();
}

void Vantor_MainPanel::reset()
{
    bottomPanel.reset();
    upperPanel.reset();
}

void Vantor_MainPanel::setUndoRedoStates (bool canUndo, bool canRedo)
{
    std::pair<bool, bool> states { canUndo, canRedo };
    menuPanel.setUndoRedoStates (states);
}

void Vantor_MainPanel::closeModFloatWndw()
{
    modSrcPanel.closeModFloatWndw();
}

//==============================================================================
void Vantor_MainPanel::presetBrowserButtonClicked()
{
    const auto show = menuPanel.browserButton.getToggleState();

    if (show)
    {
        presetBrowser.setEnabled (true);
        addAndMakeVisible (presetBrowser);
        presetBrowser.toFront (false);
        presetBrowser.updateActivePresetRowSelect();
        presetBrowser.setBounds (browserBounds);
    }
    else
    {
        presetBrowser.setEnabled (false);
        presetBrowser.setVisible (false);
        removeChildComponent (&presetBrowser);
    }

    // The bar and the tooltip strip stay; the docked generator editor lies under the browser.
    upperPanel.setVisible (! show);
    bottomPanel.setVisible (! show);
    modSrcPanel.setVisible (! show);
}

void Vantor_MainPanel::showModPanel (int source)
{
    if (source < 0 || source >= numModSources)
        return;

    modPanelShown = true;
    addAndMakeVisible (btmModPanel);
    btmModPanel.showPage (source);
    uiState.setProperty (modPanelKey, source, nullptr);
    resized();
}

void Vantor_MainPanel::hideModPanel()
{
    modPanelShown = false;
    removeChildComponent (&btmModPanel);
    uiState.setProperty (modPanelKey, -1, nullptr);
    resized();
}

int Vantor_MainPanel::storedModPanelSource() const
{
    const auto& stored = uiState.getProperty (modPanelKey);

    // A restored state carries the number as text; anything but a whole number is no source.
    if (stored.isString())
    {
        const auto text = stored.toString().trim();
        if (text.isEmpty() || ! text.substring (text.startsWithChar ('-') ? 1 : 0).containsOnly ("0123456789"))
            return -1;
    }
    else if (! (stored.isInt() || stored.isInt64() || stored.isDouble()))
    {
        return -1;
    }

    // A damaged state must not leave the panel half open on a page that does not exist.
    const auto source = (int) stored;
    return source >= 0 && source < numModSources ? source : -1;
}

void Vantor_MainPanel::reopenModPanel()
{
    if (const auto source = storedModPanelSource(); source >= 0)
        showModPanel (source);
}
