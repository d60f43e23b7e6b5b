#pragma once

#include "midifx/ZuMidiFxProcBase.h"

class SynthGlobalData;
class MidiFxArpData;

/** One layer of the arpeggiator. Until its engine is built it plays nothing and holds no
    input notes. */
class ZuMidiFX_ArpSeqEngine : public ZuMidiFxProcBase
{
public:
    ZuMidiFX_ArpSeqEngine (int layerIndex, SynthGlobalData& global, MidiFxArpData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Forgets the held input notes and the notes the layer plays. */
    void reset() override;

    void processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler, std::vector<NoteEventRecord>& noteEvents,
                        std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                        HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB, IdList& harmIdsB,
                        double samplesPerBeat, int midiChannel, int numSamples) override;

    using ZuMidiFxProcBase::processNoteOff;
    void processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents, OffNoteList& offNotes,
                         EndedNoteList& endedNotes, std::vector<HeldKeyPair>& heldKeys,
                         int midiChannel, int numSamples) override;

    /** Whether the layer's own on switch is set. */
    bool isLayerOn() const noexcept         { return layerOn; }

    /** Number of input notes the layer holds. */
    int getNumHeldNotes() const noexcept    { return 0; }

    const int layer;            // 0 or 1
    bool layerOn = false;       // the layer's on switch, as its engine takes it from the model

private:
    SynthGlobalData& globalData;
    MidiFxArpData& data;

    JUCE_DECLARE_NON_COPYABLE (ZuMidiFX_ArpSeqEngine)
};
