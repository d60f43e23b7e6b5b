/*
 * Offers the three path modes as a row of buttons built on ZuSelectorRow. A choice is passed to
 * the enclosing VecOsc_CenterPanel, which is told that a mode was clicked but not which one.
 * Colours are set once on construction and replaced by colorMapping.
 */
#include "gui/VecPathModeButton.h"

#include "gui/VecOsc_CenterPanel.h"

namespace
{
using Theme = Vantor_ColorTheme;
constexpr juce::uint32 rowBg = 0xff262626, offFill = 0xff404040, initialTextOff = 0xff555555;
constexpr float buttonShare = 0.3f;
// Indexed by button number, so the order must match the labels given to ZuSelectorRow, with one
// text per button.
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
        b->setLookAndFeel (&look.get());
        b->getProperties().set ("fontsize", 0.9);
        b->getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b->setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
        // This off fill and the off text below last until the first colorMapping, which uses
        // offFill and a darkened accent instead.
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (initialTextOff));
        b->setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent));
        b->setTooltip (tooltips[i]);
    }
}

VecPathModeButton::~VecPathModeButton()
{
    stopTimer (pollTimer);
    // JUCE requires a look-and-feel to outlive the components using it, so the buttons let go of
    // theirs here.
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
    for (auto* b : buttons)
    {
        b->getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (offFill));
        b->setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).darker (1.5f));
        b->setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent).brighter (0.2f));
    }
    repaint();
}

void VecPathModeButton::resized()
{
    const int w = juce::jmax (0, getWidth() - 4), h = juce::jmax (0, getHeight() - 4);
    const int b = (int) (buttonShare * (float) w);
    // Centres the three buttons. A 204 by 24 row gives w = 200, h = 20, b = 60 and x0 = 2 + 8 =
    // 10, so they start at 10, 70 and 130.
    const int x0 = 2 + (int) ((float) (w - 3 * b - 4) * 0.5f);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * b, 2, b, h);
}
