/*
 * Gives the buttons that the base row holds one shared look and the unit's colours, and leaves
 * their placing to layOutCells() with the factor the subclass chose.
 */
#include "gui/modulation/StepSeqSelectorRow.h"

#include "gui/modulation/ModUnitControlStyle.h"

StepSeqSelectorRow::StepSeqSelectorRow (const juce::StringArray& texts, const juce::String& tooltip, float cells)
    : ZuSelectorRow (texts), cellFactor (cells)
{
    const auto a = theme->getEntry (ModUnitControlStyle::stepSeqAccentEntry);
    const auto b = theme->getEntry (ModUnitControlStyle::backgroundEntry);
    for (auto* button : buttons)
    {
        button->setLookAndFeel (&look.getObject());
        button->setTooltip (tooltip);
        button->getProperties().set ("bgcolor", juce::Colour (0).toString());
        button->setColour (juce::TextButton::buttonOnColourId, a);
        button->setColour (juce::TextButton::buttonColourId, a.withAlpha (0.35f));
        button->setColour (juce::TextButton::textColourOffId, a);
        button->setColour (juce::TextButton::textColourOnId, b);
    }
}

StepSeqSelectorRow::~StepSeqSelectorRow()
{
    // The buttons belong to the base part and outlast this class's look member, so they have to
    // let go of it here.
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
}

void StepSeqSelectorRow::resized()
{
    layOutCells (cellFactor);
}
