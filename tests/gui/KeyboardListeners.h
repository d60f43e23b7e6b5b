#pragma once
// How many listeners a framework keyboard state holds. The processor's state is walked by the
// audio thread without a lock, so the editor must never join that list; the framework keeps the
// list private and gives it no count, but an explicit instantiation may name a private member,
// which is how the count is read here. Include this from one source file per test executable:
// the instantiation below is a definition.
#include <juce_audio_basics/juce_audio_basics.h>

namespace keyboardlisteners
{
using ListMember = juce::ListenerList<juce::MidiKeyboardState::Listener> juce::MidiKeyboardState::*;

ListMember listMember();

template <ListMember member>
struct Reach
{
    friend ListMember listMember() { return member; }
};
template struct Reach<&juce::MidiKeyboardState::listeners>;

inline int count (juce::MidiKeyboardState& state) { return (state.*listMember()).size(); }
} // namespace keyboardlisteners
