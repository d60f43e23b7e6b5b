/*
 * Maps the positions of a fixed ID list onto the note echo's settings and writes those settings
 * back into the unit tree under the same names. The list order built in createParamMap and the
 * index constants describe one layout, which setParamValAt relies on to choose a field. The tree
 * must be created before updateVtState has anything to write to.
 */
#include "midifx/MidiFxNoteEchoData.h"
#include <cmath>

namespace
{
// Index layout of the ID list; the gaps hold the modulation companions, which no
// catalogue row uses.
enum Index
{
    onOffIndex = 0,
    syncTimeIndex = 1,
    offsetIndex = 4,
    repeatIndex = 7,
    pitchIndex = 10,
    // Three blocks of eight follow one another here: velocities at 13 to 20, switches at 21 to 28
    // and shifts at 29 to 36, which puts freeTimeIndex at 37.
    firstStepVelIndex = 13,
    firstStepOnIndex = 21,
    firstStepShiftIndex = 29,
    freeTimeIndex = 37,
    syncIndex = 38,
    numIds = 39
};
} // namespace

void MidiFxNoteEchoData::createParamMap()
{
    unitTree = juce::ValueTree ("MidiFX_NoteEcho");

    ids.clearQuick();
    ids.add ("fx_necho_onoff");
    ids.add ("fx_necho_delay_stime");
    ids.add ("fx_necho_delayt_modsrc1");
    ids.add ("fx_necho_delay_moddep1");
    ids.add ("fx_necho_offset");
    ids.add ("fx_necho_offset_modsrc1");
    ids.add ("fx_necho_offset_moddep1");
    ids.add ("fx_necho_repeat");
    ids.add ("fx_necho_repeat_modsrc1");
    ids.add ("fx_necho_repeat_moddep1");
    ids.add ("fx_necho_pitch");
    ids.add ("fx_necho_pitch_modsrc1");
    ids.add ("fx_necho_pitch_moddep1");
    for (int n = 1; n <= numSteps; ++n) ids.add ("fx_necho_stepvel" + juce::String (n));
    for (int n = 1; n <= numSteps; ++n) ids.add ("fx_necho_steponoff" + juce::String (n));
    for (int n = 1; n <= numSteps; ++n) ids.add ("fx_necho_stepshift" + juce::String (n));
    ids.add ("fx_necho_delay_ftime");
    ids.add ("fx_necho_delay_sync");
    // Checks the length in debug builds only; two IDs swapped within the list would pass and send
    // values to the wrong fields.
    jassert (ids.size() == numIds);
}

void MidiFxNoteEchoData::setParamValAt (int position, float value)
{
    // A NaN or infinity leaves the previous value in place, for the switches too.
    if (! std::isfinite (value))
        return;   // the audio thread reads these unchecked

    const int index = position;

    // The step blocks are matched by range before the single positions. Position 23, for example,
    // is 23 - 21 = 2, so it sets stepOn[2], the switch named fx_necho_steponoff3.
    if (index >= firstStepVelIndex && index < firstStepVelIndex + numSteps)
        stepVel[index - firstStepVelIndex] = value;
    else if (index >= firstStepOnIndex && index < firstStepOnIndex + numSteps)
        stepOn[index - firstStepOnIndex] = value > 0.5f;
    else if (index >= firstStepShiftIndex && index < firstStepShiftIndex + numSteps)
        stepShift[index - firstStepShiftIndex] = value;
    else
    {
        switch (index)
        {
            case onOffIndex:    unitOn = value > 0.5f; break;
            case syncTimeIndex: syncTime = value; break;
            case offsetIndex:   offset = value; break;
            case repeatIndex:   repeat = value; break;
            case pitchIndex:    echoPitch = value; break;
            case freeTimeIndex: freeTime = value; break;
            case syncIndex:     sync = value > 0.5f; break;
            default:            break;   // companions and unknown IDs
        }
    }
}

void MidiFxNoteEchoData::updateVtState()
{
    if (! unitTree.isValid())
        return;

    unitTree.setProperty ("fx_necho_delay_stime", (double) syncTime, nullptr);
    unitTree.setProperty ("fx_necho_delay_ftime", (double) freeTime, nullptr);
    unitTree.setProperty ("fx_necho_delay_sync", sync.load(), nullptr);
    unitTree.setProperty ("fx_necho_offset", (double) offset, nullptr);
    unitTree.setProperty ("fx_necho_repeat", (double) repeat, nullptr);
    unitTree.setProperty ("fx_necho_pitch", (double) echoPitch, nullptr);

    // Names count from 1 and the arrays from 0, hence the n - 1.
    for (int n = 1; n <= numSteps; ++n)
    {
        unitTree.setProperty ("fx_necho_stepvel" + juce::String (n), (double) stepVel[n - 1], nullptr);
        unitTree.setProperty ("fx_necho_steponoff" + juce::String (n), stepOn[n - 1].load(), nullptr);
        unitTree.setProperty ("fx_necho_stepshift" + juce::String (n), (double) stepShift[n - 1], nullptr);
    }
}
