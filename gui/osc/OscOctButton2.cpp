/*
 * Gives the three-button row a ground colour and setters that restyle its buttons together. Each
 * setter writes either a component property or a JUCE colour id through one of the
 * setOnEveryButton overloads. A later colorMapping puts the theme's colours back over these, so
 * custom colours must be set again after it; the font size stays.
 */
#include "gui/osc/OscOctButton2.h"

namespace
{
constexpr int inset = 1;
constexpr float buttonWidthFactor = 0.33f;
constexpr float litTextBrighten = 0.7f;
} // namespace

OscOctButton2::OscOctButton2()
    : OctaveButtonRow (3, { "-2", "-1", "0" }, "Osctave", litTextBrighten)
{
    rowColor = themeColour (Vantor_ColorTheme::controlBg);

    for (auto& b : buttons)
        b->setTooltip ("Controls the octave of the oscillator (-2 to 0)");
}

OscOctButton2::~OscOctButton2() = default;

void OscOctButton2::paint (juce::Graphics& g)
{
    // The ground shows in the inset and in the pixels lost to rounding: an inner width of 100
    // gives three buttons of 33 and leaves 1.
    g.fillAll (rowColor);
}

void OscOctButton2::resized()
{
    layOutButtons (inset, buttonWidthFactor);
}

void OscOctButton2::colorMapping()
{
    rowColor = themeColour (Vantor_ColorTheme::controlBg);
    OctaveButtonRow::colorMapping();
}

// Only texts and tooltips change. A click still writes the button's index, so 0 is "---", 1 is
// "Osc1" and 2 is "Osc2".
void OscOctButton2::setMasterButtonFlag()
{
    const juce::StringArray masterTexts { "---", "Osc1", "Osc2" };

    for (int i = 0; i < numButtons; ++i)
    {
        buttons[(size_t) i]->setButtonText (masterTexts[i]);
        buttons[(size_t) i]->setTooltip ("Sets the master oscillator");
    }
}

// Setting a property does not repaint the button by itself.
void OscOctButton2::setOnEveryButton (const juce::Identifier& property, const juce::var& value)
{
    for (auto& b : buttons)
        b->getProperties().set (property, value);
}

void OscOctButton2::setOnEveryButton (int colourId, juce::Colour colour)
{
    for (auto& b : buttons)
        b->setColour (colourId, colour);
}

void OscOctButton2::setFontSize (float factor) { setOnEveryButton ("fontsize", (double) factor); }

void OscOctButton2::setBgColor (juce::Colour colour)
{
    rowColor = colour;
    setOnEveryButton ("bgcolor", colour.toString());
}

void OscOctButton2::setOutlineColor (juce::Colour colour) { setOnEveryButton ("outlinecolor", colour.toString()); }
void OscOctButton2::setFocusColor (juce::Colour colour)   { setOnEveryButton ("focuscolor", colour.toString()); }
void OscOctButton2::setButtonOffColor (juce::Colour c)    { setOnEveryButton (juce::TextButton::buttonColourId, c); }
void OscOctButton2::setButtonOnColor (juce::Colour c)     { setOnEveryButton (juce::TextButton::buttonOnColourId, c); }
void OscOctButton2::setTextOffColor (juce::Colour c)      { setOnEveryButton (juce::TextButton::textColourOffId, c); }
void OscOctButton2::setTextOnColor (juce::Colour c)       { setOnEveryButton (juce::TextButton::textColourOnId, c); }
