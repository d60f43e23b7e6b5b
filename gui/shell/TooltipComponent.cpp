#include "gui/shell/TooltipComponent.h"

TooltipComponent::TooltipComponent (bool mouseCanHover)
    : juce::Label ("tooltip", {})
{
    poll.setWanted (mouseCanHover);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

void TooltipComponent::timerCallback()
{
    // A window the host hid keeps its components visible: nothing is read or repainted there.
    if (! isShowing())
        return;

    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    showTipFor (source.isMouse() ? source.getComponentUnderMouse() : nullptr);
}

void TooltipComponent::showTipFor (juce::Component* underMouse)
{
    // The mouse is the whole process's: it may be over another editor's window, whose controls'
    // tips are none of this strip's.
    if (underMouse != nullptr && getParentComponent() != nullptr && underMouse->getPeer() != getPeer())
        underMouse = nullptr;

    setText (getTipFor (underMouse), juce::dontSendNotification);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (component == nullptr)
        return {};

    auto* client = dynamic_cast<juce::TooltipClient*> (component);
    if (client == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    return client->getTooltip();
}
