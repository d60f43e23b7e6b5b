/*
 * Turns the slider under the mouse into a label's name and text. Each timer tick first rules out a
 * hidden label and touch input, then passes the component to showValueOf(). That method remembers
 * the last value and name, so an unchanged slider costs no formatting or repaint.
 */
#include "gui/shell/SliderValComponent.h"

SliderValComponent::SliderValComponent (bool mouseCanHover)
{
    poll.setWanted (mouseCanHover);
}

SliderValComponent::~SliderValComponent()
{
    stopTimer();
}

bool SliderValComponent::mainSourceCanHover()
{
    return juce::Desktop::getInstance().getMainMouseSource().canHover();
}

void SliderValComponent::enablementChanged()
{
    juce::Label::enablementChanged();
    poll.setWanted (isEnabled());
}

void SliderValComponent::timerCallback()
{
    // A window the host hid keeps its components visible: nothing is read or repainted there.
    if (! isShowing())
        return;

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    if (source.isTouch())
        return;

    showValueOf (source.getComponentUnderMouse());
}

void SliderValComponent::showValueOf (juce::Component* underMouse)
{
    if (underMouse == nullptr)
        return;

    // Another window of the host may lie under the mouse: its sliders are none of ours.
    if (getParentComponent() != nullptr && underMouse->getPeer() != getPeer())
        return;

    auto* slider = dynamic_cast<juce::Slider*> (underMouse);
    if (slider == nullptr)
        return;

    // A two-value slider has no single current value in JUCE, so its minimum stands in.
    const auto value = slider->isTwoValue() || slider->isThreeValue() ? slider->getMinValue() : slider->getValue();
    const auto name = slider->getName();

    if (value == lastValue && name == lastName)
        return;

    lastValue = value;
    lastName = name;

    // Label::setText() repaints when the text differs; two sliders with equal texts but different
    // names need this repaint of their own.
    if (getName() != name)
    {
        setName (name);
        repaint();
    }

    setText (slider->getTextFromValue (value), juce::dontSendNotification);
}

juce::String SliderValComponent::getTipFor (juce::Slider* slider)
{
    if (slider != nullptr && ! slider->isCurrentlyBlockedByAnotherModalComponent())
    {
        // The name changes as a side effect, while the text is left to the caller.
        setName (slider->getName());
        return slider->getTextFromValue (slider->getValue());
    }

    setName ({});
    return {};
}
