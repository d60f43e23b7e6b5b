#pragma once

#include "midifx/ZuMidiFX_ArpSeqEngine.h"

class ZuMidiFX_MainEngine;

/** The arpeggiator unit (type id 7): runs its two layers on the same input. Until its engine
    is built the layers play nothing. */
class ZuMidiFX_ArpEngineHandler : public ZuMidiFxProcBase
{
public:
    ZuMidiFX_ArpEngineHandler (SynthGlobalData& global, MidiFxArpData& model, ZuMidiFX_MainEngine& chain);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    /** Tempo for the synced clocks, BPM. */
    void setBpm (double newBpm) noexcept    { bpm = newBpm; }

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

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_ArpEngineHandler)
};
