/*
 * Sets up a row of three buttons that choose a math operation. The base class receives the labels
 * and makes the parameter binding, while this class adds the look, tooltips, theme colours and an
 * even three-cell layout.
 */
#include "gui/modulation/MathOpButton.h"

namespace
{
const char* const tooltips[] { "Multiplies source1 and source2", "Adds source1 and source2", "Subtracts source2 from source1" };
constexpr float cellFactor = 0.333f;
} // namespace

MathOpButton::MathOpButton()
    : ZuSelectorRow ({ "x", "+", "-" })
{
    valueSlider.setName ("MathOp");
    for (int i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setLookAndFeel (&look.getObject());
        buttons[i]->getProperties().set ("fontsize", 1.2);
        buttons[i]->setTooltip (tooltips[i]);
    }
    applyColours (Theme::controlBg);
}

MathOpButton::~MathOpButton()
{
    // The buttons belong to the base class and outlive the shared look held here, so they must
    // drop it first.
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
}

void MathOpButton::setAttachment (juce::AudioProcessorValueTreeState& state, int unitIndex)
{
    ZuSelectorRow::setAttachment (state, "math" + juce::String (unitIndex + 1) + "_op");
}

// The role affects just the "bgcolor" property. The normal button colour is fully transparent
// either way, and colours go into the properties as strings.
void MathOpButton::applyColours (int bgRole)
{
    const auto math = theme->getEntry (Theme::mathColour);
    for (auto* button : buttons)
    {
        button->getProperties().set ("bgcolor", themeColour (bgRole).toString());
        button->getProperties().set ("outlinecolor", math.withAlpha (0.4f).toString());
        button->setColour (juce::TextButton::buttonOnColourId, math);
        button->setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg).withAlpha (0.0f));
        button->setColour (juce::TextButton::textColourOffId, math.withAlpha (0.8f));
        button->setColour (juce::TextButton::textColourOnId, themeColour (Theme::controlBg));
    }
}

void MathOpButton::colorMapping()
{
    applyColours (Theme::frameBg);
    repaint();
}

void MathOpButton::resized()
{
    // At width 100 a cell is 32 wide and the row starts at 2, so the buttons sit at x = 3, 35 and
    // 67, each 30 wide with 2 pixels between them.
    const int cell = (int) (cellFactor * (float) juce::jmax (0, getWidth() - 1));
    const int left = (getWidth() - 3 * cell) / 2;
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (left + i * cell + 1, 0, juce::jmax (0, cell - 2), juce::jmax (0, getHeight() - 1));
}
