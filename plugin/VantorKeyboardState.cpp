/*
 * Mirrors which notes are held on any channel into two atomic 64-bit words, so keysDown and
 * isKeyDown read without the keyboard state's lock. The object listens to itself: note callbacks
 * set and clear the bits, while reset clears them directly.
 */
#include "plugin/VantorKeyboardState.h"

namespace
{
constexpr int allChannels = 0xffff;

// Note 60 is bit 60 of word 0; note 64 is bit 0 of word 1.
constexpr std::uint64_t bitOf (int note) noexcept { return std::uint64_t { 1 } << (note & 63); }
} // namespace

VantorKeyboardState::VantorKeyboardState()
{
    juce::MidiKeyboardState::addListener (this);
}

VantorKeyboardState::~VantorKeyboardState()
{
    juce::MidiKeyboardState::removeListener (this);
}

void VantorKeyboardState::reset()
{
    // The framework's reset empties its table without calling the listeners, so the words are
    // cleared here.
    juce::MidiKeyboardState::reset();
    for (auto& word : down)
        word.store (0, std::memory_order_release);
}

VantorKeyboardState::KeyMask VantorKeyboardState::keysDown() const noexcept
{
    return { down[0].load (std::memory_order_acquire), down[1].load (std::memory_order_acquire) };
}

bool VantorKeyboardState::isKeyDown (int note) const noexcept
{
    return juce::isPositiveAndBelow (note, numKeys) && (keysDown()[(size_t) note >> 6] & bitOf (note)) != 0;
}

void VantorKeyboardState::handleNoteOn (juce::MidiKeyboardState*, int, int note, float)
{
    if (juce::isPositiveAndBelow (note, numKeys))
        down[(size_t) note >> 6].fetch_or (bitOf (note), std::memory_order_acq_rel);
}

void VantorKeyboardState::handleNoteOff (juce::MidiKeyboardState*, int, int note, float)
{
    // The key stays down while another channel still holds it; the lock is held here, so the
    // framework's own note table can be read.
    if (juce::isPositiveAndBelow (note, numKeys) && ! isNoteOnForChannels (allChannels, note))
        down[(size_t) note >> 6].fetch_and (~bitOf (note), std::memory_order_acq_rel);
}
