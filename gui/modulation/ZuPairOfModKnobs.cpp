/*
 * Connects two modulation knobs to the source and depth parameters of one target parameter and
 * places them. On a resize the shared pair layout is first computed into slotAreas and then
 * applied; the colour setters hand one colour to both knobs and repaint.
 */
#include "gui/modulation/ZuPairOfModKnobs.h"

namespace
{
constexpr int slotBgRole = 3;
constexpr double slotFontSize = 0.73;
}

ZuPairOfModKnobs::ZuPairOfModKnobs (bool side)
    : sideBySide (side)
{
    for (auto* slot : { &modKnob1, &modKnob2 })
    {
        addAndMakeVisible (*slot);
        slot->setBgColor (themeColour (slotBgRole));
        slot->getProperties().set ("fontsize", slotFontSize);
    }
}

ZuPairOfModKnobs::~ZuPairOfModKnobs() = default;

void ZuPairOfModKnobs::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String paramId)
{
    // The id "cutoff" gives "cutoff_modsrc1" and "cutoff_moddep1" here, so the parameter tree must
    // use these suffixes.
    modKnob1.setAttachments (tree, paramId + "_modsrc1", paramId + "_moddep1");
    modKnob2.setAttachments (tree, paramId + "_modsrc2", paramId + "_moddep2");
}

void ZuPairOfModKnobs::setBgColor (juce::Colour c)
{
    bgColor = c;
    modKnob1.setBgColor (c);
    modKnob2.setBgColor (c);
    repaint();
}

void ZuPairOfModKnobs::setThumbColor (juce::Colour c)
{
    modKnob1.setOutlineColor (c);
    modKnob2.setOutlineColor (c);
    repaint();
}

void ZuPairOfModKnobs::resize_guiBounds()
{
    const auto l = ModSlotBoxLayout::pair (getWidth(), getHeight());
    slotAreas = { l.slot1, l.slot2 };
}

void ZuPairOfModKnobs::resized()
{
    // Fills slotAreas, which the two lines below read.
    resize_guiBounds();
    modKnob1.setBounds (slotAreas[0]);
    modKnob2.setBounds (slotAreas[1]);
}
