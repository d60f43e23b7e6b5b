#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The processor's keyboard state: the framework's state, which merges the on-screen keys into
    each block, plus a lock-free copy of which keys are down (on any channel) for the editor to
    poll.

    The audio thread walks the state's listener list on every note it merges, without a lock, so
    that list must never change while the processor lives: its one listener is this object,
    registered at construction. Nothing else may listen (adding a listener is hidden); an editor
    shows the keys by polling keysDown() on the message thread and plays through noteOn/noteOff. */
class VantorKeyboardState : public juce::MidiKeyboardState,
                            private juce::MidiKeyboardState::Listener
{
public:
    static constexpr int numKeys = 128;
    using KeyMask = std::array<std::uint64_t, 2>;   // bit n of word n / 64: key n is down

    VantorKeyboardState();
    ~VantorKeyboardState();

    /** Releases every key, without note-offs, and clears the copy (as the framework's reset). */
    void reset();

    /** Which keys are down, on any channel; safe on any thread. */
    KeyMask keysDown() const noexcept;
    bool isKeyDown (int note) const noexcept;

private:
    // Hidden: a listener added here would change the list the audio thread walks.
    using juce::MidiKeyboardState::addListener;
    using juce::MidiKeyboardState::removeListener;

    // Called with the state's lock held, on whichever thread changed the state.
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int note, float velocity) override;

    std::array<std::atomic<std::uint64_t>, 2> down {};

    JUCE_DECLARE_NON_COPYABLE (VantorKeyboardState)
};
