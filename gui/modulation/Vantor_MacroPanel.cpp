/*
 * Lays out four macro units with an editable name under each, and ties the names and button modes
 * to the UI state tree. The uiState member is a handle on the caller's node, so changes made there
 * through other handles show up at the next read. A typed name goes from label to tree through
 * onTextChange; the constructor and presetChanged carry names the other way without notifying, so
 * a load does not write back. Parameters take a separate path, through setAttachment to each unit.
 */
#include "gui/modulation/Vantor_MacroPanel.h"

namespace
{
constexpr juce::uint32 labelText = 0xffb0b0b0, labelEditBg = 0xff000000;
constexpr float columnFactor = 0.22f, gapFactor = 0.024f, labelFactor = 0.24f;
const char* const modeKeys[] { "macrobutton_mode1", "macrobutton_mode2" };
} // namespace

Vantor_MacroPanel::Vantor_MacroPanel (juce::ValueTree tree)
    : buttonUnit3 (tree, 2), buttonUnit4 (tree, 3), uiState (tree)
{
    for (juce::Component* unit : { (juce::Component*) &knobUnit1, (juce::Component*) &knobUnit2,
                                   (juce::Component*) &buttonUnit3, (juce::Component*) &buttonUnit4 })
        addAndMakeVisible (unit);
    readButtonModes();

    for (size_t k = 0; k < nameLabels.size(); ++k)
    {
        auto& label = nameLabels[k];
        addAndMakeVisible (label);
        label.setLookAndFeel (&labelLook.getObject());
        label.setJustificationType (juce::Justification::centred);
        // One click opens the editor, and losing focus keeps the typed text.
        label.setEditable (true, false, false);
        label.setColour (juce::Label::textColourId, juce::Colour (labelText));
        label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (labelEditBg));
        label.getProperties().set ("fontsize", 0.78);
        label.setText (noName, juce::dontSendNotification);
        // The placeholder is not part of a name: typing starts on an empty line.
        label.onEditorShow = [this, k]
        {
            if (auto* editor = nameLabels[k].getCurrentTextEditor(); editor != nullptr && editor->getText() == noName)
                editor->setText ({}, false);
        };
        label.onTextChange = [this, k]
        {
            if (uiState.isValid())
                uiState.setProperty (nameKeys[k], nameLabels[k].getText(), nullptr);
        };
        if (uiState.hasProperty (nameKeys[k]))
            label.setText (uiState.getProperty (nameKeys[k], noName).toString(), juce::dontSendNotification);
    }
}

Vantor_MacroPanel::~Vantor_MacroPanel()
{
    for (auto& label : nameLabels)
        label.setLookAndFeel (nullptr);
}

void Vantor_MacroPanel::readButtonModes()
{
    if (! uiState.isValid())
        return;
    // A missing property, a stored 0 and text without a leading number all read as 0, which makes
    // the button momentary; a nonzero number clears the flag.
    buttonUnit3.button.momentary = uiState.getProperty (modeKeys[0], 0).toString().getIntValue() == 0;
    buttonUnit4.button.momentary = uiState.getProperty (modeKeys[1], 0).toString().getIntValue() == 0;
}

void Vantor_MacroPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    knobUnit1.setAttachment (state);
    knobUnit2.setAttachment (state);
    buttonUnit3.setAttachment (state);
    buttonUnit4.setAttachment (state);
}

void Vantor_MacroPanel::presetChanged()
{
    // A name absent from the tree resets its label to the placeholder, or the previous preset's
    // name would stay on screen.
    for (size_t k = 0; k < nameLabels.size(); ++k)
        nameLabels[k].setText (uiState.hasProperty (nameKeys[k]) ? uiState.getProperty (nameKeys[k], noName).toString() : juce::String (noName),
                               juce::dontSendNotification);
    readButtonModes();
}

void Vantor_MacroPanel::colorMapping()
{
    for (ZuGuiBase* unit : { (ZuGuiBase*) &knobUnit1, (ZuGuiBase*) &knobUnit2, (ZuGuiBase*) &buttonUnit3, (ZuGuiBase*) &buttonUnit4 })
    {
        // The mode is copied first, so the unit maps its colours with the new one.
        unit->skinMode = skinMode;
        unit->colorMapping();
    }
    for (auto& label : nameLabels)
    {
        label.setColour (juce::Label::backgroundColourId, themeColour (Theme::frameBg));
        label.setColour (juce::Label::textColourId, juce::Colour (labelText));
    }
    repaint();
}

void Vantor_MacroPanel::setPopupValDispState (bool on)
{
    knobUnit1.setPopupValDispState (on);
    knobUnit2.setPopupValDispState (on);
}

void Vantor_MacroPanel::resized()
{
    // A 412 x 112 panel gives W = 410 and H = 110: columns of 90 with gaps of 9 start at x = 12,
    // 111, 210 and 309.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int c = (int) (columnFactor * (float) W), g = (int) (gapFactor * (float) W);
    const int l = juce::jmin ((int) (labelFactor * (float) H), H);
    // One pixel parts unit and label: H = 110 gives l = 26 and u = 83, so units end at 84 and
    // labels start at 85. At H = 0 the test keeps u from becoming -1.
    const int u = l == H ? 0 : H - l - 1;
    const int x0 = (int) (0.5f * (float) (W - 4 * c - 3 * g)) + 1;
    juce::Component* units[] { &knobUnit1, &knobUnit2, &buttonUnit3, &buttonUnit4 };
    for (int i = 0; i < 4; ++i)
    {
        const int x = x0 + i * (c + g);
        units[i]->setBounds (x, 1, c, u);
        nameLabels[(size_t) i].setBounds (x, 1 + H - l, c, l);
    }
}
