#pragma once
// Read-only looks into the framework's private bookkeeping, for checks that nothing the editor
// started outlives it or joins what the audio thread walks. Defined once for both editor test
// executables (FrameworkReach.cpp, compiled with their shared main).
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cstddef>

namespace frameworkreach
{
/** How many listeners a keyboard state holds. */
int keyboardListeners (juce::MidiKeyboardState&);

/** How many timers run in the process now, delayed calls (juce::Timer::callAfterDelay)
    included. Message thread only. */
size_t runningTimers();
} // namespace frameworkreach
