/*
 * Gives the row selectors one way to colour and place their buttons, working through the
 * selector's public choice() access.
 */
#include "gui/midifx/arp/ArpSelectorColours.h"

#include "gui/midifx/arp/ArpChoiceSelector.h"

namespace ArpSelectorColours
{
void colourUnitRow (ArpChoiceSelector& s, int unitIndex)
{
    const auto unit = s.themeColour (unitIndex == 0 ? roleUnit1 : roleUnit2);
    for (int i = 0; i < s.getNumChoices(); ++i)
    {
        auto& b = s.choice (i);
        b.getProperties().set ("bgcolor", s.themeColour (roleBox).toString());
        b.setColour (juce::TextButton::buttonOnColourId, unit);
        b.setColour (juce::TextButton::buttonColourId, s.themeColour (roleLane));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
        b.setColour (juce::TextButton::textColourOnId, s.themeColour (roleLane));
    }
    s.repaint();
}

void layoutRow (ArpChoiceSelector& s, int margin)
{
    const auto n = s.getNumChoices();
    const auto w = juce::jmax (0, s.getWidth() - 2);
    // Needs at least one choice, as n divides. With width 105 and four choices, w = 103 and c =
    // 25; 3 pixels are left over, so x0 = 2 and the cells run from 2 to 102.
    const auto c = w / n;
    const auto x0 = 1 + (int) ((w - n * c) * 0.5);
    for (int i = 0; i < n; ++i)
        s.choice (i).setBounds (x0 + i * c, margin, c, juce::jmax (0, s.getHeight() - 2 * margin));
}
} // namespace ArpSelectorColours
