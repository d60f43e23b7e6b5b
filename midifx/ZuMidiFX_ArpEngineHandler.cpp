/*
 * Runs the two arpeggiator layers one after the other on each block and keeps them from disturbing
 * each other. Before the first layer runs, the incoming events and harmony notes are copied,
 * because a running layer takes note-ons out of the list it is given. Each layer is also handed
 * the notes the other one is sounding. The order is fixed: copies first, then layer 1, then layer
 * 2, which sees what layer 1 started in the same block.
 */
#include "midifx/ZuMidiFX_ArpEngineHandler.h"
#include "midifx/ZuMidiFX_MainEngine.h"
#include "midifx/MidiFxArpData.h"
#include <algorithm>

namespace
{
/** Copies as much of `source` as `target`'s fixed room takes. */
template <typename T>
void copyWithinRoom (const std::vector<T>& source, std::vector<T>& target) noexcept
{
    // Cutting to the target's capacity means assign never has to allocate: 1,500 events going into
    // room for 1,024 lose their last 476.
    const auto n = std::min (source.size(), target.capacity());
    target.assign (source.begin(), source.begin() + (std::ptrdiff_t) n);
}
} // namespace

ZuMidiFX_ArpEngineHandler::ZuMidiFX_ArpEngineHandler (SynthGlobalData& global, MidiFxArpData& model,
                                                      ZuMidiFX_MainEngine& chain)
    : layer1 (0, global, model), layer2 (1, global, model), data (model), mainEngine (chain)
{
    otherForLayer1.reserve (ZuMidiFX_ArpSeqEngine::maxPlayingNotes);
    otherForLayer2.reserve (ZuMidiFX_ArpSeqEngine::maxPlayingNotes);
    eventsCopy.reserve (copyCapacity);
    harmCopy.reserve (copyCapacity);
}

void ZuMidiFX_ArpEngineHandler::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    layer1.prepare (spec);
    layer2.prepare (spec);
}

void ZuMidiFX_ArpEngineHandler::reset()
{
    resetLayers();
}

void ZuMidiFX_ArpEngineHandler::resetLayers()
{
    layer1.reset();
    layer2.reset();
}

void ZuMidiFX_ArpEngineHandler::setBpm (double newBpm) noexcept
{
    // The negated test also turns away not-a-number and infinity; a refused tempo leaves the last
    // good one in place here and in both layers.
    if (! (std::isfinite (newBpm) && newBpm > 0.0))
        return;

    bpm = newBpm;
    layer1.setBpm (newBpm);
    layer2.setBpm (newBpm);
}

int ZuMidiFX_ArpEngineHandler::getNumHeldNotesOfActiveLayers() const noexcept
{
    return (layer1.isLayerOn() ? layer1.getNumHeldNotes() : 0) + (layer2.isLayerOn() ? layer2.getNumHeldNotes() : 0);
}

void ZuMidiFX_ArpEngineHandler::processMidiFx (juce::MidiBuffer& midiOut, NoteHandler& noteHandler,
                                               std::vector<NoteEventRecord>& noteEvents,
                                               std::vector<HeldKeyPair>& heldKeys, GenNoteList& genNotes,
                                               HarmNoteList& harmNotesA, IdList& harmIdsA, HarmNoteList& harmNotesB,
                                               IdList& harmIdsB, double samplesPerBeat, int midiChannel, int numSamples)
{
    // The switches are read before the length check, so they are up to date even after a block
    // without samples.
    layer1.syncLayerOn();
    layer2.syncLayerOn();
    if (numSamples <= 0)
        return;

    const bool layer1On = layer1.isLayerOn();
    const bool layer2On = layer2.isLayerOn();

    // A harmonizer before the arpeggiator: its sounding harmony notes end as the
    // arpeggiator takes its notes over.
    if (data.unitOn && (layer1On || layer2On) && ! mainEngine.harmSoundingA.empty())
    {
        // Whichever of the two units comes first in the order decides: a harmonizer met first has
        // its notes ended, an arpeggiator met first stops the search and leaves them sounding.
        for (int type : mainEngine.getActiveOrder())
        {
            if (type == ZuMidiFX_MainEngine::arpeggiator)
                break;
            if (type == ZuMidiFX_MainEngine::harmonizer)
            {
                mainEngine.forceToOffHarmHoldNotes (midiOut, midiChannel, numSamples);
                break;
            }
        }
    }

    // Both copies must be made before layer 1 runs, which empties the harmony list and erases the
    // note-ons.
    copyWithinRoom (noteEvents, eventsCopy);
    copyWithinRoom (harmNotesA, harmCopy);

    // Layer 1 avoids what layer 2 sounded at the end of the previous block.
    otherForLayer1.clear();
    if (layer2On)
        copyWithinRoom (layer2.getPlayingNotes(), otherForLayer1);
    layer1.swapOtherPlaying (otherForLayer1);
    layer1.processMidiFx (midiOut, noteHandler, noteEvents, heldKeys, genNotes, harmNotesA, harmIdsA,
                          harmNotesB, harmIdsB, samplesPerBeat, midiChannel, numSamples);

    // Layer 2 avoids what layer 1 sounds now, and hears the input as it arrived.
    otherForLayer2.clear();
    if (layer1On)
        copyWithinRoom (layer1.getPlayingNotes(), otherForLayer2);
    layer2.swapOtherPlaying (otherForLayer2);
    // With layer 1 on, the shared list has already lost its note-ons, so layer 2 reads the copy.
    // With layer 1 off, layer 2 works on the shared list itself, so that the note-ons it consumes
    // do not travel on down the chain.
    layer2.processMidiFx (midiOut, noteHandler, layer1On ? eventsCopy : noteEvents, heldKeys, genNotes, harmCopy,
                          harmIdsA, harmNotesB, harmIdsB, samplesPerBeat, midiChannel, numSamples);

    harmCopy.clear();
}

void ZuMidiFX_ArpEngineHandler::processNoteOff (juce::MidiBuffer& midiOut, std::vector<NoteEventRecord>& noteEvents,
                                                OffNoteList& offNotes, EndedNoteList& endedNotes,
                                                std::vector<HeldKeyPair>& heldKeys, int midiChannel, int numSamples)
{
    if (! data.unitOn)
        return;

    layer1.processNoteOff (midiOut, noteEvents, offNotes, endedNotes, heldKeys, midiChannel, numSamples);
    layer2.processNoteOff (midiOut, noteEvents, offNotes, endedNotes, heldKeys, midiChannel, numSamples);
}
