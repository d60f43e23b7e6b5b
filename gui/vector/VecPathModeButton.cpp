/*
 * Offers the three path modes as a row of buttons and reports a change to the enclosing centre
 * panel. The selector row it derives from owns the buttons and calls choiceChanged; without a
 * centre panel above, the call does nothing.
 */
#include "gui/vector/VecPathModeButton.h"

#include "gui/vector/VecCenterRowStyle.h"
#include "gui/vector/VecOsc_CenterPanel.h"

namespace
{
constexpr float buttonShare = 0.3f;
const char* const tooltips[] {
    "Once: It will stop at the path position 4",
    "Loop: It repeatedly moves along the path",
    "Fore/Back: When the playing position reaches at the end, back to the first position",
};
} // namespace

VecPathModeButton::VecPathModeButton()
    : ZuSelectorRow ({ "Once", "Loop", "BackForce" })
{
    valueSlider.setName ("ClockType");
    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* b = buttons[i];
        VecCenterRowStyle::setUp (*b, look.get(), themeColour (Theme::accent), themeColour (Theme::controlBg));
        // Tooltips are matched by position, so their order must follow the labels given to the
        // base class.
        b->setTooltip (tooltips[i]);
    }
}

VecPathModeButton::~VecPathModeButton()
{
    stopTimer (pollTimer);
    // The buttons belong to the base class and outlive this class's look, so they must drop it
    // here.
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void VecPathModeButton::choiceChanged (int)
{
    if (auto* panel = findParentComponentOfClass<VecOsc_CenterPanel>())
        panel->pathModeButtonClicked();
}

void VecPathModeButton::colorMapping()
{
    const auto accent = themeColour (Theme::accent);
    for (auto* b : buttons)
        VecCenterRowStyle::recolour (*b, accent, accent.darker (1.5f), accent.brighter (0.2f));
    repaint();
}

void VecPathModeButton::resized()
{
    const int w = juce::jmax (0, getWidth() - 4), h = juce::jmax (0, getHeight() - 4);
    const int b = (int) (buttonShare * (float) w);
    // At a width of 104, w is 100, each button 30 and x0 5, so the buttons span 5 to 95.
    const int x0 = 2 + (int) ((float) (w - 3 * b - 4) * 0.5f);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * b, 2, b, h);
}
