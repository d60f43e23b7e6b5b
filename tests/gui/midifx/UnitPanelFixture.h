#pragma once
// A MIDI-effect unit panel bound to the real processor, as the rack binds it, and the
// processor's MIDI output for one block with a chosen unit order.
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"

#include <vector>

namespace guitest
{
struct UnitPanelFixture : EditorFixture
{
    UnitPanelFixture() { closeEditor(); }

    juce::AudioProcessorValueTreeState& state() const { return processor->parameters; }

    /** The parameter's value in its own range. */
    float plain (const juce::String& id) const
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    /** Sets a parameter as a host does, in its own range. */
    void setPlainAsHost (const juce::String& id, float value) const
    {
        setAsHost (id, parameter (id).convertTo0to1 (value));
    }

    /** Puts the units in the state's chain, switches MIDI output on and runs one block with
        the events; returns the note-ons that leave the processor as (key, velocity 0..127). */
    std::vector<std::pair<int, int>> noteOnsThrough (const juce::String& order, std::vector<juce::MidiMessage> events)
    {
        processor->midiFxTree.setProperty ("midifx_order", order, nullptr);
        processor->midiFxEngine.setOrderString (order);
        setPlainAsHost ("midioutonoff", 1.0f);
        if (! prepared)
        {
            processor->setRateAndBufferSizeDetails (48000.0, 256);
            processor->prepareToPlay (48000.0, 256);
            prepared = true;
        }
        // Units take new settings over only while no key is held, the harmonizer a few blocks
        // later: some empty blocks first.
        for (int i = 0; i < 5; ++i)
            releaseAll();
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int pos = 0;
        for (auto& e : events)
            midi.addEvent (e, pos++);
        processor->processBlock (buffer, midi);

        std::vector<std::pair<int, int>> out;
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                out.emplace_back (m.getMessage().getNoteNumber(), (int) m.getMessage().getVelocity());
        return out;
    }

    /** Releases every key sent so far, so that the next block starts clean. */
    void releaseAll()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int k = 0; k < 128; ++k)
            midi.addEvent (juce::MidiMessage::noteOff (1, k), 0);
        processor->processBlock (buffer, midi);
    }

    bool prepared = false;
};
} // namespace guitest
