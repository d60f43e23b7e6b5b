/*
 * Sets up, places and colours the five octave buttons that the OctaveButtonRow base creates from
 * the captions passed to it. The constructor adds font and tooltip, resized centres the row, and
 * colorMapping derives the button colours from the theme accent and a fixed strip colour.
 */
#include "gui/vector/VecOscOctButton.h"

namespace
{

constexpr float buttonWidthFactor = 0.2f;
constexpr float litTextBrighten = 0.1f;
const juce::Colour stripColour { 0xff262626 };
} // namespace

VecOscOctButton::VecOscOctButton()
    : OctaveButtonRow (5, { "-2", "-1", "0", "+1", "+2" }, "ClockType", litTextBrighten)
{
    for (int i = 0; i < getNumButtons(); ++i)
    {
        auto& b = getButton (i);
        b.getProperties().set ("fontface", "SemiBold");
        b.setTooltip ("Sets the octave of the oscillator (-2 to +2)");
    }
}

VecOscOctButton::~VecOscOctButton() = default;

void VecOscOctButton::resized()
{
    const int w = getWidth();
    // Widths are truncated and the leftover is split on both sides: w = 100 gives 19 px buttons, 3
    // px over and x0 = 2. The jmax keeps the width from going negative below 2 px.
    const int b = (int) (buttonWidthFactor * (float) juce::jmax (0, w - 2));
    const int x0 = 1 + (int) ((float) (w - 2 - 5 * b) * 0.5f);
    for (int i = 0; i < getNumButtons(); ++i)
        getButton (i).setBounds (x0 + i * b, 0, b, getHeight());
}

void VecOscOctButton::colorMapping()
{
    const auto accent = themeColour (Theme::accent);
    for (int i = 0; i < getNumButtons(); ++i)
    {
        auto& b = getButton (i);
        b.getProperties().set ("bgcolor", stripColour.toString());
        b.getProperties().set ("focuscolor", accent.toString());
        b.setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.3f));
        b.setColour (juce::TextButton::buttonColourId, stripColour);
        b.setColour (juce::TextButton::textColourOffId, accent.darker (0.3f));
        b.setColour (juce::TextButton::textColourOnId, themeColour (Theme::controlBg));
    }
    repaint();
}
