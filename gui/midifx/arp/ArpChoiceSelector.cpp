/*
 * Keeps a radio group of buttons and a hidden slider, the carrier, in step with one parameter. A
 * click goes through choiceClicked() into the carrier, whose attachment writes the parameter. A
 * parameter change sets the carrier first, then the timer and follow() light the button. Both ways
 * share current, which stops a click from being followed again. Until bindCarrier() has run,
 * clicks reach no parameter.
 */
#include "gui/midifx/arp/ArpChoiceSelector.h"

namespace
{
constexpr int radioGroup = 1000;
} // namespace

ArpChoiceSelector::ArpChoiceSelector (juce::StringArray texts, bool canLearn)
    : learnable (canLearn)
{
    for (int i = 0; i < texts.size(); ++i)
    {
        auto b = learnable ? std::unique_ptr<juce::TextButton> (new MappableButton()) : std::make_unique<juce::TextButton>();
        b->setButtonText (texts[i]);
        b->setRadioGroupId (radioGroup);
        b->setClickingTogglesState (true);
        if (learnable)
            b->getProperties().set ("index", i);
        b->onClick = [this, i] { choiceClicked (i); };
        addAndMakeVisible (*b);
        buttons.push_back (std::move (b));
    }
    carrier.addListener (this);
    // The owner reacts at once to every value, from a click or from the parameter.
    carrier.onValueChange = [this] { if (onChoiceChanged) onChoiceChanged(); };
}

ArpChoiceSelector::~ArpChoiceSelector()
{
    stopTimer (0);
    carrier.removeListener (this);
    attachment.reset();
}

void ArpChoiceSelector::bindCarrier (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // The old attachment goes first: still listening, it would pass the new parameter's value on
    // to the old one.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, carrier);
    // Attaching can set the carrier and so start the timer; showCarrierValue() does that work at
    // once.
    stopTimer (0);
    showCarrierValue();
    if (learnable)
        for (auto& b : buttons)
            static_cast<MappableButton&> (*b).paramID = paramId;
}

void ArpChoiceSelector::setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    bindCarrier (state, paramId);
}

void ArpChoiceSelector::showCarrierValue()
{
    current = juce::jlimit (0, getNumChoices() - 1, (int) carrier.getValue());
    buttons[(size_t) current]->setToggleState (true, juce::dontSendNotification);
}

void ArpChoiceSelector::setValue (float v)
{
    const auto index = juce::jlimit (0, getNumChoices() - 1, (int) v);
    buttons[(size_t) index]->setToggleState (true, juce::sendNotificationSync);
}

void ArpChoiceSelector::choiceClicked (int index)
{
    // Switching one radio button on also clicks the one going off. From choice 0 to 1, button 0
    // reports while off and is dropped, button 1 passes.
    if (! buttons[(size_t) index]->getToggleState() || index == current || index < 0)
        return;
    // Set before the carrier, so the delayed follow() finds nothing to do.
    current = index;
    carrier.setValue (index, juce::sendNotificationSync);
}

void ArpChoiceSelector::sliderValueChanged (juce::Slider*)
{
    scheduleFollow();
}

void ArpChoiceSelector::scheduleFollow()
{
    // A restart pushes the deadline back: changes at 0, 60 and 120 ms light one button, at 220 ms.
    startTimer (0, followDelayMs);
}

void ArpChoiceSelector::timerCallback (int)
{
    stopTimer (0);
    follow();
}

void ArpChoiceSelector::follow()
{
    const auto v = (int) carrier.getValue();
    // A value outside the choices is ignored here, where showCarrierValue() clamps it.
    if (v == current || v < 0 || v >= getNumChoices())
        return;
    current = v;
    buttons[(size_t) v]->setToggleState (true, juce::dontSendNotification);
}

void ArpChoiceSelector::colourChoices (juce::Colour bg, juce::Colour on, juce::Colour off, juce::Colour textOff, juce::Colour textOn)
{
    for (auto& b : buttons)
    {
        b->getProperties().set ("bgcolor", bg.toString());
        b->setColour (juce::TextButton::buttonOnColourId, on);
        b->setColour (juce::TextButton::buttonColourId, off);
        b->setColour (juce::TextButton::textColourOffId, textOff);
        b->setColour (juce::TextButton::textColourOnId, textOn);
    }
    repaint();
}
