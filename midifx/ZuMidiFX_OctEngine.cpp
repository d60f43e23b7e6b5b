/*
 * Turns an octave amount into whole semitones and leaves the shifting of the block's notes to the
 * helper the transposer also uses.
 */
#include "midifx/ZuMidiFX_OctEngine.h"
#include "midifx/MidiFxOctData.h"
#include "midifx/MidiFxPitchShift.h"
#include <cmath>

namespace
{
/** Octaves to semitones, truncated toward zero; a value that is not a number shifts nothing. */
int semitonesFromOctaves (float octaves) noexcept
{
    // Infinities also give 0 here instead of ending up at the 127 limit.
    if (! std::isfinite (octaves))
        return 0;
    // Limiting before the cast keeps huge values inside the int range; -0.3 octaves gives -3.6,
    // which becomes -3.
    return static_cast<int> (juce::jlimit (-127.0, 127.0, static_cast<double> (octaves) * 12.0));
}
} // namespace

ZuMidiFX_OctEngine::ZuMidiFX_OctEngine (MidiFxOctData& model) : data (model) {}

void ZuMidiFX_OctEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                        std::vector<HeldKeyPair>&, GenNoteList& genNotes,
                                        HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                        double, int, int)
{
    shiftVoicedPitches (data, shift, semitonesFromOctaves, noteEvents, genNotes, harmNotesA, harmNotesB);
}
