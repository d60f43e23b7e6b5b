/*
 * Shows the four octave choices as a row of buttons in the unit's colour. It keeps the base
 * class's setAttachment() and sets no onChoiceChanged itself, so the owner is free to do so.
 */
#include "gui/midifx/arp/ArpOctRangeButton.h"

#include "gui/midifx/arp/ArpSelectorColours.h"

ArpOctRangeButton::ArpOctRangeButton (int unit)
    : ArpChoiceSelector ({ "1", "2", "3", "4" }, true), unitIndex (unit)
{
    // The carrier gets the choice index, one less than the label: a click on "3" sends 2.
    for (int i = 0; i < getNumChoices(); ++i)
    {
        choice (i).setLookAndFeel (&look.get());
        choice (i).getProperties().set ("fontsize", 1.1f);
        choice (i).setTooltip ("Selects the octave range");
    }
    colorMapping();
}

ArpOctRangeButton::~ArpOctRangeButton()
{
    stopTimer (0);
    for (int i = 0; i < getNumChoices(); ++i)
        choice (i).setLookAndFeel (nullptr);
}

void ArpOctRangeButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (ArpSelectorColours::roleBox));
}

void ArpOctRangeButton::resized()
{
    ArpSelectorColours::layoutRow (*this, 2);
}

void ArpOctRangeButton::colorMapping()
{
    ArpSelectorColours::colourUnitRow (*this, unitIndex);
}
