/*
 * Builds a macro knob and its drag handle, binds the knob to its parameter and formats its value
 * as a signed percentage. The unit number, limited to 0 or 1, selects the source code, the name
 * and the parameter ID. Colours are set at construction and again by colorMapping, which uses a
 * different background role.
 */
#include "gui/modulation/MacroKnobUnitPanel.h"

#include "gui/modulation/MacroUnitLayout.h"

#include <cmath>

namespace
{
const char* const sourceCodes[] { "MACRO1", "MACRO2" };
} // namespace

MacroKnobUnitPanel::MacroKnobUnitPanel (int unit)
    : unitIndex (juce::jlimit (0, 1, unit)),
      handle (sourceCodes[unitIndex], theme->getEntry (Theme::macroColour).darker (0.3f))
{
    addAndMakeVisible (knob);
    addAndMakeVisible (handle);
    knob.setName (juce::String (unitIndex + 1));
    knob.setLookAndFeel (&look.getObject());
    knob.getProperties().set ("centerFlag", 1);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The sweep runs from 1.3 pi to 2.7 pi, which is 252 degrees. Its midpoint, 2 pi, points
    // straight up, so the centre value of the bipolar range sits at twelve o'clock.
    knob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    knob.setTooltip ("Macro knob -1 to +1");
    const auto m = theme->getEntry (Theme::macroColour);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, m);
    knob.setColour (juce::Slider::backgroundColourId, themeColour (Theme::controlBg));
    knob.setColour (juce::Slider::trackColourId, m);
    knob.setColour (juce::Slider::textBoxTextColourId, m);
}

MacroKnobUnitPanel::~MacroKnobUnitPanel()
{
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

juce::String MacroKnobUnitPanel::macroValueText (double value)
{
    // Flooring goes towards minus infinity: 0.505 becomes "+50", while -0.255 becomes "-26".
    return (value > 0.0 ? "+" : "") + juce::String ((int) std::floor (100.0 * value));
}

void MacroKnobUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    const auto id = "macro" + juce::String (unitIndex + 1);
    attachment.reset();
    if (state.getParameter (id) == nullptr)
        return;
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, knob);
    knob.paramID = id;
    // Set after the attachment is made, because the attachment's constructor installs its own text
    // function, which would replace this one.
    knob.textFromValueFunction = macroValueText;
}

void MacroKnobUnitPanel::colorMapping()
{
    const auto m = theme->getEntry (Theme::macroColour);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, m);
    knob.setColour (juce::Slider::backgroundColourId, themeColour (Theme::frameBg));
    knob.setColour (juce::Slider::trackColourId, m);
    knob.setColour (juce::Slider::textBoxTextColourId, m);
    repaint();
}

void MacroKnobUnitPanel::setPopupValDispState (bool on)
{
    // The same switch governs the popup on drag and on hover. After a hover it goes away in 2000
    // ms.
    knob.setPopupDisplayEnabled (on, on, nullptr, 2000);
}

void MacroKnobUnitPanel::resized()
{
    const auto layout = MacroUnitLayout::forSize (getWidth(), getHeight());
    knob.setBounds (layout.control);
    handle.setBounds (layout.handle);
}
