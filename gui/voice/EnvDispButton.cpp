/*
 * Sets up a three-way page selector and recolours it for the current skin; a new selection goes
 * straight to the envelope panel found among its parents, or nowhere if there is none.
 */
#include "gui/voice/EnvDispButton.h"

#include "gui/voice/Vantor_EnvPanel.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

EnvDispButton::EnvDispButton()
    : SelectorButtonStrip (shared<ZuCLAF_FlatButton>(), { "1", "2", "All" }, Kind::radioPlain, { Arrangement::row, 1, 0.33f })
{
    setButtonProperty ("fontsize", 0.85);
    setButtonProperty ("fontface", "SemiBold");
    setTooltips ({ "Shows env1/2 panels", "Shows env3/4 panels", "Shows all env panels" });
    colorMapping();
}

EnvDispButton::~EnvDispButton() = default;

juce::Colour EnvDispButton::unlitTextColour (const ZuGuiBase& panel, int skin)
{
    const auto section = panel.themeColour (Theme::sectionButton);
    // Skins 11 and 12 derive the text from the button colour, one lighter and one darker; the
    // others use a fixed grey.
    switch (skin)
    {
        case 9: case 10: return juce::Colour (0xff6a6a6a);
        case 11: return section.brighter (0.4f);
        case 12: return section.darker (0.99f);
        default: return juce::Colour (0xff121212);
    }
}

void EnvDispButton::colorMapping()
{
    const auto section = themeColour (Theme::sectionButton);
    // Skins 7 and 8 brighten the accent far more, by 0.7 instead of 0.1.
    const auto lit = themeColour (Theme::accent).brighter (skinMode == 7 || skinMode == 8 ? 0.7f : 0.1f);
    setButtonColours ({ section, section, section, unlitTextColour (*this, skinMode), lit });
    setButtonProperty ("outlinecolor", juce::Colours::transparentBlack.toString());
    repaint();
}

void EnvDispButton::selectedValueChanged (int)
{
    if (auto* panel = findParentComponentOfClass<Vantor_EnvPanel>())
        panel->pageButtonIsClicked();
}
