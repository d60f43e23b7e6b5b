#include "FrameworkReach.h"

// The framework keeps both things private and offers no count. An explicit instantiation may
// name a private member, which gives read access without touching the framework or shipped code.
namespace frameworkreach
{
namespace
{
template <typename Tag, typename Tag::type member>
struct Reveal
{
    friend typename Tag::type reach (Tag) { return member; }
};

struct KeyboardListenerList
{
    using type = juce::ListenerList<juce::MidiKeyboardState::Listener> juce::MidiKeyboardState::*;
    friend type reach (KeyboardListenerList);
};
template struct Reveal<KeyboardListenerList, &juce::MidiKeyboardState::listeners>;

// Running timers wait in one queue ordered by the time left, and each knows its place in it.
struct QueuePlace
{
    using type = size_t juce::Timer::*;
    friend type reach (QueuePlace);
};
template struct Reveal<QueuePlace, &juce::Timer::positionInQueue>;
} // namespace

int keyboardListeners (juce::MidiKeyboardState& state)
{
    return (state.*reach (KeyboardListenerList {})).size();
}

size_t runningTimers()
{
    // A probe started with a period far longer than any real one goes to the back of the
    // queue, behind every running timer.
    struct Probe : juce::Timer
    {
        void timerCallback() override {}
    } probe;
    probe.startTimer (0x3fffffff);
    const auto count = probe.*reach (QueuePlace {});
    probe.stopTimer();
    return count;
}
} // namespace frameworkreach
