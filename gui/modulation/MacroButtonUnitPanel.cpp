/*
 * Builds a macro button and its drag handle, binds the button to its parameter and lays both out.
 * The unit number is limited to 2 or 3 first, and the handle's source code, the caption and the
 * parameter ID all derive from it.
 */
#include "gui/modulation/MacroButtonUnitPanel.h"

#include "gui/modulation/MacroUnitLayout.h"

namespace
{
const char* const sourceCodes[] { "MACRO3", "MACRO4" };
} // namespace

// Unit 2 gives index 0 for the button, source "MACRO3", caption "3" and parameter "macro3".
MacroButtonUnitPanel::MacroButtonUnitPanel (juce::ValueTree uiState, int unit)
    : unitIndex (juce::jlimit (2, 3, unit)),
      button (uiState, unitIndex - 2),
      handle (sourceCodes[unitIndex - 2], theme->getEntry (Theme::macroColour).darker (0.3f))
{
    button.momentary = true;
    addAndMakeVisible (button);
    addAndMakeVisible (handle);
    button.setButtonText (juce::String (unitIndex + 1));
    button.setLookAndFeel (&look.getObject());
    button.setTooltip ("Macro button, Right-click to change momentary/toggle mode");
    colorMapping();
}

MacroButtonUnitPanel::~MacroButtonUnitPanel()
{
    attachment.reset();
    // The shared look is a later member than the button and is released before it, so the button
    // must let go of it here.
    button.setLookAndFeel (nullptr);
}

void MacroButtonUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    const auto id = "macro" + juce::String (unitIndex + 1);
    // The old binding goes first, so the button is not tied to two parameters at once. An unknown
    // ID leaves it unbound.
    attachment.reset();
    if (state.getParameter (id) == nullptr)
        return;
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, button);
    button.paramID = id;
}

void MacroButtonUnitPanel::colorMapping()
{
    const auto m = theme->getEntry (Theme::macroColour);
    button.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
    button.setColour (juce::TextButton::buttonOnColourId, m);
    button.setColour (juce::TextButton::textColourOffId, themeColour (Theme::controlBg));
    button.setColour (juce::TextButton::textColourOnId, m);
    repaint();
}

void MacroButtonUnitPanel::resized()
{
    const auto layout = MacroUnitLayout::forSize (getWidth(), getHeight());
    button.setBounds (layout.control);
    handle.setBounds (layout.handle);
}
