#include "midifx/ZuMidiFX_VeloEngine.h"
#include "midifx/MidiFxVeloData.h"
#include <cmath>

ZuMidiFX_VeloEngine::ZuMidiFX_VeloEngine (MidiFxVeloData& model) : data (model)
{
    // Starts as the identity, like the model, so velocities pass as played until a curve arrives.
    MidiFxVeloData::fillIdentity (curveArray);
    curveTable.setInterp (true);
    curveTable.initialise (MidiFxVeloData::tableSize);
    curveTable.setTableFromArray (curveArray);
}

float ZuMidiFX_VeloEngine::reshape (float velocity, float amount) noexcept
{
    float x = velocity;
    if (amount > 0.0f)
        x += (random.nextFloat() - 0.5f) * amount;
    return curveTable.getUnchecked (juce::jlimit (0.0f, 1.0f, x));
}

void ZuMidiFX_VeloEngine::processMidiFx (juce::MidiBuffer&, NoteHandler&, std::vector<NoteEventRecord>& noteEvents,
                                         std::vector<HeldKeyPair>&, GenNoteList& genNotes,
                                         HarmNoteList& harmNotesA, IdList&, HarmNoteList& harmNotesB, IdList&,
                                         double, int, int)
{
    if (! data.unitOn)
        return;

    if (data.curveChanged.load())
    {
        // Never wait for the message thread: a busy lock leaves the curve pending.
        const juce::ScopedTryLock sl (data.modelLock);
        if (sl.isLocked())
        {
            curveArray.swapWith (data.curveHandover);
            data.curveChanged = false;
        }

        // Only a full table is loaded, so the table keeps its size and never reallocates here.
        if (sl.isLocked() && curveArray.size() == MidiFxVeloData::tableSize)
        {
            for (int i = 0; i < MidiFxVeloData::tableSize; ++i)
            {
                const float v = curveArray.getUnchecked (i);
                curveTable.setTableValues (i, std::isnan (v) ? 0.0f : juce::jlimit (0.0f, 1.0f, v));
            }

            // The guard repeats the first value; a read at exactly 1 weighs it by zero.
            curveTable.setTableValues (MidiFxVeloData::tableSize, curveTable.getUnchecked (0.0f));
        }
    }

    const float rnd = juce::jlimit (0.0f, 1.0f, data.velRnd.load());
    const float amount = std::pow (rnd, 1.3f);
    const float lo = data.velRangeLo.load(), hi = data.velRangeHi.load();
    const auto inWindow = [lo, hi] (float v) { return isInRange (v, lo, hi); };

    forEachVoicedNote (noteEvents, genNotes, harmNotesA, harmNotesB, [&] (int&, float& velocity)
    {
        if (inWindow (velocity))
            velocity = reshape (velocity, amount);
    });
}

int ZuMidiFX_VeloEngine::highestMidiVelocityBelow (float hi) noexcept
{
    int n = 127;
    while (n > 0 && ! isInRange (velocityOf (n), 0.0f, hi))
        --n;
    return n;
}

int ZuMidiFX_VeloEngine::lowestMidiVelocityAbove (float lo) noexcept
{
    int n = 0;
    while (n < 127 && ! isInRange (velocityOf (n), lo, 1.0f))
        ++n;
    return n;
}
