#pragma once

#include "midifx/ZuMidiFX_ArpSeqEngine.h"

class ZuMidiFX_MainEngine;

/** The arpeggiator unit (type id 7): two layers stacked on one input. Both hear the same
    notes (the second layer gets the block's events as they arrived, before the first one
    consumed them) and write into the same output lists; a layer never starts a note the
    other layer is sounding, and a harmonizer placed before the arpeggiator has its
    sounding harmony notes ended when the arpeggiator takes over. The per-block copies have
    room fixed at construction, so nothing allocates on the audio thread. */
class ZuMidiFX_ArpEngineHandler : public ZuMidiFxProcBase
{
public:
    /** Room of the per-block copies of the event and harmony lists. */
    static constexpr size_t copyCapacity = 1024;

    ZuMidiFX_ArpEngineHandler (SynthGlobalData& global, MidiFxArpData& model, ZuMidiFX_MainEngine& chain);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    /** Tempo for the synced clocks and the step lengths, BPM; non-positive values are ignored. */
    void setBpm (double newBpm) noexcept;

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    using ZuMidiFxProcBase::processNoteOff;
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents, OffNoteList& offNotes,
                         EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples) override;

    /** Resets only the two layers (what the chain does when the arpeggiator leaves the order). */
    void resetLayers();

    /** Whether at least one layer is switched on. */
    bool anyLayerOn() const noexcept        { return layer1.isLayerOn() || layer2.isLayerOn(); }

    /** Input notes held by the layers that are on. */
    int getNumHeldNotesOfActiveLayers() const noexcept;

    ZuMidiFX_ArpSeqEngine layer1, layer2;
    double bpm = 120.0;                     // BPM

private:
    MidiFxArpData& data;
    ZuMidiFX_MainEngine& mainEngine;

    std::vector<ArpPlayingNote> otherForLayer1, otherForLayer2;
    std::vector<NoteEventRecord> eventsCopy;
    HarmNoteList harmCopy;

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_ArpEngineHandler)
};
