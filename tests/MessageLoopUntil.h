#pragma once
// Waits on the message thread for tests without an editor: the message loop runs until a
// condition holds or a generous limit has passed, instead of for a fixed time followed by one
// check (see PollUntil.h for why).
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

namespace vantor::test
{
/** Runs the message loop until `condition` holds or `limitMs` has passed; returns it. */
template <typename Condition>
bool pumpUntil (Condition&& condition, int limitMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return condition();
}

/** Runs the message loop until every message posted before the call has been handled (the
    queue is first in, first out). */
inline bool flushMessages (int limitMs = 10000)
{
    auto handled = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    return pumpUntil ([handled] { return *handled; }, limitMs);
}

/** Whether the parameter tree holds every parameter's present value. The tree takes the values
    over (and records undo steps for them) on a timer of its own, whose interval grows up to
    half a second while nothing changes, and which a loaded machine runs later still. */
inline bool parameterTreeCaughtUp (juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& child : parameters.state)
        if (auto* p = parameters.getParameter (child.getProperty ("id").toString()))
        {
            const auto held = (double) child.getProperty ("value");
            const auto now = (double) p->convertFrom0to1 (p->getValue());
            if (std::abs (held - now) > 1.0e-5 * std::max (1.0, std::abs (now)))
                return false;
        }
    return true;
}
} // namespace vantor::test
