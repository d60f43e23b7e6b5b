#include "gui/CenterPanelModeButton.h"

#include "gui/VecOsc_CenterPanel.h"

namespace
{
using Theme = Vantor_ColorTheme;
constexpr juce::uint32 rowBg = 0xff262626, offFill = 0xff404040, initialTextOff = 0xff555555;
constexpr float buttonShare = 0.43f, inset = 2.0f;
} // namespace

CenterPanelModeButton::CenterPanelModeButton()
    : ZuSelectorRow ({ "XY", "Path" })
{
    valueSlider.setName ("ClockType");
    for (auto* b : buttons)
    {
        b->setLookAndFeel (&look.get());
        b->getProperties().set ("fontsize", 0.9);
        b->getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b->setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (initialTextOff));
        b->setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent));
        b->setTooltip ("Selects the mixing type of the oscillators");
    }
}

CenterPanelModeButton::~CenterPanelModeButton()
{
    stopTimer (pollTimer);
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void CenterPanelModeButton::choiceChanged (int)
{
    if (auto* panel = findParentComponentOfClass<VecOsc_CenterPanel>())
        panel->controlModeButtonClicked();
}

void CenterPanelModeButton::colorMapping()
{
    for (auto* b : buttons)
    {
        b->getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (offFill));
        b->setColour (juce::TextButton::textColourOffId, themeColour (Theme::accent).withAlpha (0.7f));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (rowBg));
    }
    repaint();
}

void CenterPanelModeButton::resized()
{
    const int w = juce::jmax (0, getWidth() - 4), h = juce::jmax (0, getHeight() - 4);
    const int b = (int) (buttonShare * (float) w);
    const int x0 = (int) inset + (int) ((float) (w - 2 * b - 2) * 0.5f);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (x0 + i * b, (int) inset, b, h);
}
