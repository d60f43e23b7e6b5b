/*
 * Styles a two-button selector row, centres it, and reports a changed choice to the enclosing
 * centre panel.
 */
#include "gui/vector/CenterPanelModeButton.h"

#include "gui/vector/VecCenterRowStyle.h"
#include "gui/vector/VecOsc_CenterPanel.h"

namespace
{
constexpr float buttonShare = 0.43f, inset = 2.0f;
} // namespace

CenterPanelModeButton::CenterPanelModeButton()
    : ZuSelectorRow ({ "XY", "Path" })
{
    valueSlider.setName ("ClockType");
    for (auto* b : buttons)
    {
        VecCenterRowStyle::setUp (*b, look.get(), themeColour (Theme::accent), themeColour (Theme::controlBg));
        b->setTooltip ("Selects the mixing type of the oscillators");
    }
}

CenterPanelModeButton::~CenterPanelModeButton()
{
    stopTimer (pollTimer);
    // The buttons belong to the base class and outlive the look held here, so they must drop it
    // first.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void CenterPanelModeButton::choiceChanged (int)
{
    // Looked up at each change, so a choice made outside such a panel is simply ignored.
    if (auto* panel = findParentComponentOfClass<VecOsc_CenterPanel>())
        panel->controlModeButtonClicked();
}

void CenterPanelModeButton::colorMapping()
{
    const auto accent = themeColour (Theme::accent);
    for (auto* b : buttons)
        VecCenterRowStyle::recolour (*b, accent, accent.withAlpha (0.7f), VecCenterRowStyle::rowBackground());
    repaint();
}

void CenterPanelModeButton::resized()
{
    const int w = juce::jmax (0, getWidth() - 4), h = juce::jmax (0, getHeight() - 4);
    const int b = (int) (buttonShare * (float) w);
    // Centres the pair: at width 124, w is 120 and b is 51, so the buttons start at 10 and 61.
    const int x0 = (int) inset + (int) ((float) (w - 2 * b - 2) * 0.5f);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * b, (int) inset, b, h);
}
