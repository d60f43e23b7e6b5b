#include "midifx/ZuMidiFX_TranspEngine.h"
#include "midifx/MidiFxTranspData.h"
#include "midifx/MidiFxPitchShift.h"

namespace
{
/** Truncated toward zero and limited to an octave either way; a value beyond the int range
    (or not a number) counts as the lowest shift. */
int semitonesFromValue (float value) noexcept
{
    if (! (value > -2147483648.0f && value < 2147483647.0f))
        return -12;
    return juce::jlimit (-12, 12, static_cast<int> (value));
}
} // namespace

ZuMidiFX_TranspEngine::ZuMidiFX_TranspEngine (MidiFxTranspData& model) : data (model) {}

void ZuMidiFX_TranspEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                        std::vector<HeldKeyPair>&, GenNoteList& genNotes,
                                        HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                        double, int, int)
{
    shiftVoicedPitches (data, shift, semitonesFromValue, noteEvents, genNotes, harmNotesA, harmNotesB);
}
