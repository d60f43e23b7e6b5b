/*
 * Carries values between a set of parameters and one control. A parameter change is written to the
 * slot at its ID's index, then reaches setValue either directly on the message thread or through
 * handleAsyncUpdate. In the other direction setNewUnnormalisedValue converts a control value and
 * notifies the host.
 */
#include "gui/foundation/MultiValueAttachedControlBase.h"

MultiValueAttachedControlBase::MultiValueAttachedControlBase (juce::AudioProcessorValueTreeState& s,
                                                              const juce::StringArray& parameterIDs)
    : state (s), ids (parameterIDs), lastValues (std::make_unique<std::atomic<float>[]> ((size_t) parameterIDs.size()))
{
    for (int i = 0; i < ids.size(); ++i)
    {
        // The slot is set before its listener is added, so this zero cannot overwrite a value that
        // a callback has stored.
        lastValues[(size_t) i].store (0.0f);
        state.addParameterListener (ids[i], this);
    }
}

MultiValueAttachedControlBase::~MultiValueAttachedControlBase()
{
    removeListeners();
}

void MultiValueAttachedControlBase::removeListeners()
{
    if (! listening)
        return;

    listening = false;
    for (const auto& id : ids)
        state.removeParameterListener (id, this);
    // Cancelled after the listeners are gone, so no callback can trigger the update again.
    cancelPendingUpdate();
}

void MultiValueAttachedControlBase::sendInitialUpdate()
{
    for (int i = 0; i < ids.size(); ++i)
        if (auto* raw = state.getRawParameterValue (ids[i]))
            parameterChanged (ids[i], raw->load());
}

void MultiValueAttachedControlBase::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int index = ids.indexOf (parameterID);
    if (index < 0)
        return;

    // Stored before the update is triggered, so the replay finds this value or a newer one.
    lastValues[(size_t) index].store (newValue);

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        cancelPendingUpdate();
        setValue (parameterID, newValue);
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void MultiValueAttachedControlBase::handleAsyncUpdate()
{
    for (int i = 0; i < ids.size(); ++i)
        setValue (ids[i], lastValues[(size_t) i].load());
}

void MultiValueAttachedControlBase::setNewUnnormalisedValue (const juce::String& parameterID, float value)
{
    auto* param = state.getParameter (parameterID);
    if (param == nullptr)
        return;

    const float normalised = juce::jlimit (0.0f, 1.0f, param->convertTo0to1 (value));
    if (param->getValue() != normalised)
        param->setValueNotifyingHost (normalised);
}
