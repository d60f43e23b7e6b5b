/*
 * Fills a component with one colour and repaints when a different colour is set.
 */
#include "gui/foundation/ZuBgComp.h"

ZuBgComp::ZuBgComp (juce::Colour c) : colour (c) {}

void ZuBgComp::setColour (juce::Colour newColour)
{
    if (newColour == colour)
        return;

    colour = newColour;
    repaint();
}

void ZuBgComp::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
