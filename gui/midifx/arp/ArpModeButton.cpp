/*
 * Offers the two pattern modes as buttons in the unit's colour and tells the enclosing
 * ArpUnitPanel about a change. Clicks, parameter binding and lighting come from the base class,
 * colours and cell layout from ArpSelectorColours.
 */
#include "gui/midifx/arp/ArpModeButton.h"

#include "gui/midifx/arp/ArpSelectorColours.h"
#include "gui/midifx/arp/ArpUnitPanel.h"

ArpModeButton::ArpModeButton (int unit)
    : ArpChoiceSelector ({ "Mode1", "Mode2" }, true), unitIndex (unit)
{
    const char* tips[] = { "Arp mode1", "Arp mode2" };
    for (int i = 0; i < getNumChoices(); ++i)
    {
        choice (i).setLookAndFeel (&look.get());
        choice (i).getProperties().set ("fontsize", 0.7f);
        choice (i).setTooltip (tips[i]);
    }
    colorMapping();
}

ArpModeButton::~ArpModeButton()
{
    stopTimer (0);
    // The base class keeps the buttons alive longer than look, so they drop it here.
    for (int i = 0; i < getNumChoices(); ++i)
        choice (i).setLookAndFeel (nullptr);
}

void ArpModeButton::setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    bindCarrier (state, paramId);
    // The panel is looked up at each call; outside one, a change just sets the parameter.
    onChoiceChanged = [this] {
        if (auto* page = findParentComponentOfClass<ArpUnitPanel>())
            page->arpModeChanged();
    };
}

void ArpModeButton::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (ArpSelectorColours::roleBox));
}

void ArpModeButton::resized()
{
    ArpSelectorColours::layoutRow (*this, 1);
}

void ArpModeButton::colorMapping()
{
    ArpSelectorColours::colourUnitRow (*this, unitIndex);
}
