/*
 * Switches between five modulation editors through a selector row, whose close button hides the
 * panel by way of the main panel. The page is remembered in the UI state tree: storedPage() checks
 * it when read, and modSelBtnClicked() writes it. Preset changes and initialisation set the
 * selector and then call modSelBtnClicked() themselves, so the tab and the stored page follow.
 */
#include "gui/shell/Vantor_BtmModPanel.h"

#include "gui/shell/Vantor_MainPanel.h"

namespace
{
const char* const tabNames[] { "LFO 1/2", "Sample&Hold", "StepSEQ/MPEnv 1", "StepSEQ/MPEnv 2", "StepSEQ/MPEnv 3", "Close" };
constexpr juce::uint32 lineColour = 0xff585858;
constexpr float selectorRowFactor = 0.1f;

// So 2.5 gives 2 and 3.5 gives 4.
int roundEven (float v) { return (int) std::nearbyint (v); }   // halves to even, as the default rounding mode does

juce::Rectangle<int> placed (float x, float y, float w, float h)
{
    return { roundEven (x), roundEven (y), roundEven (juce::jmax (w, 0.0f)), roundEven (juce::jmax (h, 0.0f)) };
}
} // namespace

Vantor_BtmModPanel::Vantor_BtmModPanel (juce::AudioProcessorValueTreeState& state, LfoData& lfoData,
                                        StepSeqData& stepSeqData, SahData& sahData,
                                        juce::ValueTree mpenvTree, juce::ValueTree uiStateTree)
    : lfoPanel (state, lfoData),
      stepSeq1 (stepSeqData, mpenvTree, 0),
      stepSeq2 (stepSeqData, mpenvTree, 1),
      stepSeq3 (stepSeqData, mpenvTree, 2),
      sahPanel (state, sahData),
      uiState (uiStateTree)
{
    // Both lines start in the same colour; colorMapping() later changes the outline alone.
    for (auto* line : { &outline, &separator })
    {
        addAndMakeVisible (*line);
        line->setFill (juce::Colour (lineColour));
        line->setInterceptsMouseClicks (false, false);
    }

    const int page = storedPage();
    addAndMakeVisible (selector);
    selector.setValue ((float) page);

    addAndMakeVisible (pageTabs);
    pageTabs.setOutline (0);
    pageTabs.setTabBarDepth (0);
    // In the order of tabNames; "Close" has no page, hence the null.
    juce::Component* pages[] { &lfoPanel, &sahPanel, &stepSeq1, &stepSeq2, &stepSeq3, nullptr };
    for (size_t i = 0; i < std::size (tabNames); ++i)
        pageTabs.addTab (tabNames[i], juce::Colours::transparentBlack, pages[i], false);
    pageTabs.setCurrentTabIndex (page, true);

    for (auto* unit : { &stepSeq1, &stepSeq2, &stepSeq3 })
        unit->setAttachment (state);
}

Vantor_BtmModPanel::~Vantor_BtmModPanel()
{
    pageTabs.clearTabs();   // the editors are members; the tabs never delete them
}

int Vantor_BtmModPanel::storedPage() const
{
    const auto& stored = uiState[pageKey];
    // Nothing stored yet: the first page.
    if (stored.isVoid())
        return 0;

    int page = 0;
    if (stored.isInt() || stored.isInt64() || stored.isDouble())
    {
        page = (int) stored;
    }
    else
    {
        // A restored state carries the number as text; anything but a whole number is no page.
        const auto text = stored.toString().trim();
        // A sign or a decimal point fails this test, so "-1" and "2.5" both give page 0.
        if (text.isEmpty() || ! text.containsOnly ("0123456789"))
            return 0;
        page = text.getIntValue();
    }

    // A number out of range falls back to the first page, not to the nearest one.
    return page >= 0 && page < numPages ? page : 0;
}

void Vantor_BtmModPanel::showPage (int page)
{
    // An invalid page is ignored and the current one stays.
    if (page < 0 || page >= numPages)
        return;

    selector.setValue ((float) page);
    pageTabs.setCurrentTabIndex (page, true);
}

void Vantor_BtmModPanel::modSelBtnClicked()
{
    const int a = selector.getValue();
    if (a < 0)
        return;

    // Values beyond the last button count as the last button.
    const int c = juce::jmin (a, ModSelButton::numButtons - 1);
    // Closing returns before the page is stored, so the state keeps the last editor shown.
    if (c == ModSelButton::closeIndex)
    {
        // Outside a main panel there is nothing to hide, and the click has no effect.
        if (auto* main = findParentComponentOfClass<Vantor_MainPanel>())
            main->hideModPanel();
        return;
    }

    pageTabs.setCurrentTabIndex (c, true);
    // The null undo manager keeps page changes out of the undo history.
    uiState.setProperty (pageKey, c, nullptr);
}

void Vantor_BtmModPanel::presetChanged()
{
    // storedPage() may have fallen back to 0; the call below then writes that page to the state.
    selector.setValue ((float) storedPage());
    modSelBtnClicked();

    for (auto* unit : { &stepSeq1, &stepSeq2, &stepSeq3 })
        unit->getEnvDrawPanel().presetChanged();
}

void Vantor_BtmModPanel::initAllTriggered()
{
    selector.setValue (0.0f);
    modSelBtnClicked();

    for (auto* unit : { &stepSeq1, &stepSeq2, &stepSeq3 })
        unit->getEnvDrawPanel().trigRndRst (1);
}

void Vantor_BtmModPanel::colorMapping()
{
    // The frame follows the scheme like the panels around it; the separator stays neutral.
    outline.setFill (themeColour (Vantor_ColorTheme::bottomBg));
    repaint();
}

void Vantor_BtmModPanel::resized()
{
    const auto x = 0.0f, y = 0.0f;
    const auto W2 = (float) juce::jmax (getWidth() - 2, 0), H2 = (float) juce::jmax (getHeight() - 2, 0);

    juce::Path frame;
    frame.addRectangle (x + 1.0f, y + 1.0f, W2, H2);
    juce::Path frameStroke;
    juce::PathStrokeType (1.0f).createStrokedPath (frameStroke, frame);
    outline.setPath (frameStroke);

    // The selector row takes a tenth of the inner height. In a panel of 402 by 202, W2 is 400, H2
    // is 200 and t is 20, so the selector is 398 by 18 at (2, 2).
    const auto t = juce::jmin (selectorRowFactor * H2, H2);
    selector.setBounds (placed (x + 2.0f, y + 2.0f, W2 - 2.0f, t - 2.0f));

    juce::Path line;
    // Centred on half a pixel, the 1 px line fills one pixel row: y = 20.5 covers 20 to 21.
    line.addLineSegment ({ x + 1.5f, y + 0.5f + t, x + 0.5f + W2, y + 0.5f + t }, 1.0f);
    separator.setPath (line);

    pageTabs.setTabBarDepth (0);
    // With those sizes the position (2.5, 22.5) rounds to (2, 22), and the pages get 397 by 177.
    pageTabs.setBounds (placed (x + 2.5f, y + 2.5f + t, W2 - 3.0f, H2 - 3.0f - t));
}
