/*
 * Builds a row of linked buttons whose state follows a hidden slider, and the slider in turn
 * follows a parameter. Data runs two ways: a click stores its index in currentValue and passes it
 * to the slider, while a slider change calls choiceChanged and starts the poll that lights the
 * matching button. currentValue is what both paths compare against, so each ignores a value that
 * is already shown.
 */
#include "gui/foundation/ZuSelectorRow.h"

namespace
{
// JUCE links radio buttons only within one parent, so several rows can use the same id.
constexpr int radioGroup = 1000;
}

ZuSelectorRow::ZuSelectorRow (const juce::StringArray& texts)
{
    valueSlider.addListener (this);

    for (int i = 0; i < texts.size(); ++i)
    {
        auto* button = buttons.add (new MappableButton());
        addAndMakeVisible (button);
        button->setRadioGroupId (radioGroup);
        button->setClickingTogglesState (true);
        button->setButtonText (texts[i]);
        button->getProperties().set ("index", i);
        button->onClick = [this, button] { buttonClicked (button); };

        // Only sides that touch a neighbour are joined; a lone button is first and last at once
        // and keeps both ends free.
        const bool first = i == 0, last = i == texts.size() - 1;
        button->setConnectedEdges ((first ? 0 : juce::Button::ConnectedOnLeft) | (last ? 0 : juce::Button::ConnectedOnRight));
    }
}

ZuSelectorRow::~ZuSelectorRow()
{
    stopTimer (pollTimer);
    // The attachment refers to the slider, so it goes while the slider still exists.
    attachment.reset();
    valueSlider.removeListener (this);
}

int ZuSelectorRow::getSliderChoice() const noexcept
{
    return juce::jlimit (0, juce::jmax (0, buttons.size() - 1), (int) valueSlider.getValue());
}

void ZuSelectorRow::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    attachment.reset();
    if (state.getParameter (parameterID) == nullptr)
        return;

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterID, valueSlider);
    for (auto* button : buttons)
        button->paramID = parameterID;

    // The new attachment has already moved the slider to the parameter's value. The row needs at
    // least one button here.
    currentValue = getSliderChoice();
    buttons[currentValue]->setToggleState (true, juce::dontSendNotification);
}

void ZuSelectorRow::buttonClicked (juce::Button* button)
{
    // The button that the radio group switches off reports a click as well; only the one now on
    // counts.
    if (button == nullptr || ! button->getToggleState())
        return;

    const int index = (int) button->getProperties().getWithDefault ("index", 0);
    if (index == currentValue || index < 0)
        return;

    // Stored before the slider moves, so the poll finds no difference and leaves the clicked
    // button alone.
    currentValue = index;
    valueSlider.setValue (index, juce::sendNotificationAsync);
}

void ZuSelectorRow::sliderValueChanged (juce::Slider*)
{
    choiceChanged (getSliderChoice());
    startTimer (pollTimer, pollMs);
}

void ZuSelectorRow::timerCallback (int)
{
    const int value = (int) valueSlider.getValue();
    if (value != currentValue && value >= 0 && value < buttons.size())
    {
        currentValue = value;
        buttons[value]->setToggleState (true, juce::dontSendNotification);
    }

    // Compared once more before stopping, so a change made while hidden is shown on return.
    if (! isShowing())
        stopTimer (pollTimer);
}

void ZuSelectorRow::layOutCells (float cellFactor)
{
    const auto b = getLocalBounds();
    const int n = buttons.size();
    // With width 202, three buttons and factor 0.25: inner 200, cell 50, margin 25, so the cells
    // start at x 26, 76 and 126.
    const int inner = juce::jmax (0, b.getWidth() - 2);
    const int cell = (int) ((float) inner * cellFactor);
    const int margin = (int) ((float) (inner - n * cell) * 0.5f);
    const int h = juce::jmax (0, b.getHeight() - 2);
    for (int i = 0; i < n; ++i)
        buttons[i]->setBounds (b.getX() + 1 + margin + i * cell, b.getY() + 1, cell, h);
}
