#include "midifx/ZuMidiFX_MainEngine.h"
#include <algorithm>

ZuMidiFX_MainEngine::ZuMidiFX_MainEngine (SynthGlobalData&, MidiFxOctData&, MidiFxHarmonizerData&,
                                          MidiFxNoteChanceData&, MidiFxNoteEchoData&, MidiFxScaleData&,
                                          MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
                                          juce::Value& orderValue, MTSClient* t)
    : tuning (t)
{
    generatedNotes.reserve (256);
    holdNotes.reserve (256);
    midiFxOrder.referTo (orderValue);
    midiFxOrder.addListener (this);
}

ZuMidiFX_MainEngine::~ZuMidiFX_MainEngine()
{
    midiFxOrder.removeListener (this);
}

void ZuMidiFX_MainEngine::prepare (const juce::dsp::ProcessSpec&) {}

void ZuMidiFX_MainEngine::reset()
{
    generatedNotes.clear();
    holdNotes.clear();
}

void ZuMidiFX_MainEngine::processBlock (juce::MidiBuffer&, juce::MidiBuffer& midiOut, NoteHandler&,
                                        std::vector<NoteEventRecord>&, std::vector<HeldKeyPair>&,
                                        int midiChannel, double, int numSamples)
{
    if (bypassed)
    {
        if (flushRequest)
        {
            flushRequest = false;
            reset();

            const int channel = (midiChannel >= 1 && midiChannel <= 16) ? midiChannel : 1;
            const int pos = std::max (numSamples - 1, 0);
            for (int note = 0; note < 128; ++note)
                midiOut.addEvent (juce::MidiMessage::noteOff (channel, note), pos);
        }
        return;
    }

    // No unit stands in the chain yet: the records pass on unchanged.
    flushRequest = true;
}

void ZuMidiFX_MainEngine::processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                                          std::vector<std::pair<int, int>>&, std::vector<HeldKeyPair>&,
                                          int midiChannel, int numSamples)
{
    if (generatedNotes.empty())
        return;

    const int channel = (midiChannel >= 1 && midiChannel <= 16) ? midiChannel : 1;
    const int last = std::max (numSamples - 1, 0);

    for (const auto& record : noteEvents)
    {
        if (std::get<NoteEvent::noteOn> (record))
            continue;

        const int id = std::get<NoteEvent::noteId> (record);
        const int pos = juce::jlimit (0, last, std::get<NoteEvent::offset> (record));

        for (const auto& [pitch, noteId] : generatedNotes)
            if (noteId == id && pitch >= 0 && pitch <= 127)
                midiOut.addEvent (juce::MidiMessage::noteOff (channel, pitch), pos);

        generatedNotes.erase (std::remove_if (generatedNotes.begin(), generatedNotes.end(),
                                              [id] (const auto& n) { return n.second == id; }),
                              generatedNotes.end());
    }
}

void ZuMidiFX_MainEngine::processHoldNotesOff (juce::MidiBuffer& midiOut, int midiChannel, int numSamples)
{
    const int channel = (midiChannel >= 1 && midiChannel <= 16) ? midiChannel : 1;
    const int pos = std::max (numSamples - 1, 0);

    for (auto* list : { &generatedNotes, &holdNotes })
    {
        for (const auto& entry : *list)
            if (entry.first >= 0 && entry.first <= 127)
                midiOut.addEvent (juce::MidiMessage::noteOff (channel, entry.first), pos);
        list->clear();
    }
}

void ZuMidiFX_MainEngine::valueChanged (juce::Value&) {}
