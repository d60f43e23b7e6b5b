/*
 * Writes the shared row colours into a button, partly as JUCE colour ids and partly as named
 * properties. Only setUp assigns the look and the font size, so it has to come before recolour,
 * which replaces nothing but colours and can run again at each scheme change.
 */
#include "gui/vector/VecCenterRowStyle.h"

#include "gui/foundation/ReadableText.h"

namespace
{
constexpr juce::uint32 rowBg = 0xff262626, offFill = 0xff404040, initialTextOff = 0xff555555;
} // namespace

namespace VecCenterRowStyle
{
void setUp (juce::TextButton& b, juce::LookAndFeel& look, juce::Colour accent, juce::Colour controlBg)
{
    // JUCE keeps only a pointer here, so the look must outlive the button or be detached from it
    // first.
    b.setLookAndFeel (&look);
    b.getProperties().set ("fontsize", 0.9);
    b.getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
    b.setColour (juce::TextButton::buttonOnColourId, accent);
    b.setColour (juce::TextButton::buttonColourId, controlBg);
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (initialTextOff));
    b.setColour (juce::TextButton::textColourOnId, accent);
}

void recolour (juce::TextButton& b, juce::Colour accent, juce::Colour textOff, juce::Colour textOn)
{
    b.getProperties().set ("bgcolor", juce::Colour (rowBg).toString());
    b.setColour (juce::TextButton::buttonOnColourId, accent);
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (offFill));
    // The caption is matched to the fill set one line above; change both together.
    b.setColour (juce::TextButton::textColourOffId, ReadableText::on (juce::Colour (offFill), textOff));
    b.setColour (juce::TextButton::textColourOnId, textOn);
}

juce::Colour rowBackground() { return juce::Colour (rowBg); }
} // namespace VecCenterRowStyle
