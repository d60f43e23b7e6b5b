/*
 * Hosts the modulation editors as pages of one tabbed component. The constructor styles the bar,
 * adds the pages and binds the step-sequencer units, which take no parameter state when they are
 * built. setUnitIndex() is the one place that writes unitIndex, so a click on a tab changes the
 * page shown but not the remembered one.
 */
#include "gui/modulation/Vantor_FloatModSrcWndw.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "gui/shell/Vantor_ModSrcPanel.h"

namespace
{
constexpr float tabDepthFactor = 0.08f;
constexpr int minTabDepth = 10, maxTabDepth = 40;
} // namespace

Vantor_FloatModSrcWndw::Vantor_FloatModSrcWndw (juce::AudioProcessorValueTreeState& state, LfoData& lfo, StepSeqData& seq,
                                                SahData& sah, juce::ValueTree mpenvTree, Vantor_ModSrcPanel& owner)
    : lfoPanel (state, lfo),
      stepSeq1 (seq, mpenvTree, 0), stepSeq2 (seq, mpenvTree, 1), stepSeq3 (seq, mpenvTree, 2),
      sahPanel (state, sah),
      strip (owner)
{
    tabs.setLookAndFeel (&tabLook);
    addAndMakeVisible (tabs);
    auto& bar = tabs.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, theme->getEntry (Theme::single1073).withAlpha (0.0f));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, theme->getEntry (Theme::single1071));
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, theme->getEntry (Theme::single1072));
    tabs.setOutline (0);

    const auto tabColour = theme->getEntry (ModUnitControlStyle::backgroundEntry);
    // The order matters: setUnitIndex() takes these positions, and closeTab must stay the index of
    // "Close", which has no page of its own.
    const std::pair<const char*, juce::Component*> pages[] {
        { "LFO 1/2", &lfoPanel }, { "Sample&Hold", &sahPanel }, { "StepSEQ/MPEnv 1", &stepSeq1 },
        { "StepSEQ/MPEnv 2", &stepSeq2 }, { "StepSEQ/MPEnv 3", &stepSeq3 }, { "Close", nullptr },
    };
    // The last argument leaves the pages with this window, so the tabs don't delete them.
    for (auto [name, page] : pages)
        tabs.addTab (name, tabColour, page, false);

    if (auto* close = bar.getTabButton (closeTab))
        close->onClick = [this] { strip.closeModFloatWndw(); };

    for (auto* unit : { &stepSeq1, &stepSeq2, &stepSeq3 })
        unit->setAttachment (state);
}

Vantor_FloatModSrcWndw::~Vantor_FloatModSrcWndw()
{
    // The pages are declared after tabs and so are destroyed before it; the tabs have to drop them
    // here first.
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
}

void Vantor_FloatModSrcWndw::setUnitIndex (int page)
{
    unitIndex = page;
    tabs.setCurrentTabIndex (page, true);
}

int Vantor_FloatModSrcWndw::tabBarDepthFor (int height)
{
    // Example: a height of 320 gives 25 pixels, 100 is raised to 10 and 600 is cut to 40.
    return juce::jlimit (minTabDepth, maxTabDepth, (int) (tabDepthFactor * (float) height));
}

void Vantor_FloatModSrcWndw::resized()
{
    tabs.setTabBarDepth (tabBarDepthFor (getHeight()));
    tabs.setBounds (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
}

juce::Button* Vantor_FloatModSrcWndw::getPowerButton (int generator) noexcept
{
    switch (generator)
    {
        // Generators aren't tabs: both LFOs share tab 0, and generators 3 to 5 map to
        // step-sequencer units 0 to 2.
        case 0: return &lfoPanel.getUnit (0).toggles[Vantor_LfoUnitPanel::powerButton];
        case 1: return &lfoPanel.getUnit (1).toggles[Vantor_LfoUnitPanel::powerButton];
        case 2: return &sahPanel.getUnit().toggles[Vantor_SahPanel::powerButton];
        case 3: case 4: case 5: return &getStepSeqPanel (generator - 3).getCtrlPanel().powerButton;
        default: return nullptr;
    }
}
