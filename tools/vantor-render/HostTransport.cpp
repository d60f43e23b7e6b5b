/*
 * Keeps the play head as a sample count and works out musical time from it on each query. The
 * methods share one mutex, so a query never sees a half-applied configure().
 */
#include "tools/vantor-render/HostTransport.h"

#include <chrono>
#include <cmath>

namespace vantor::render
{
void HostTransport::configure (double newSampleRate, double tempoBpm, bool isPlaying)
{
    const std::scoped_lock sl (lock);

    // Compared before the old state is overwritten below; a new tempo or rate alone raises no
    // change.
    if (isPlaying != playing)
        changePending = true;

    sampleRate = newSampleRate;
    tempo = tempoBpm;
    playing = isPlaying;
}

void HostTransport::restart()
{
    const std::scoped_lock sl (lock);
    position = 0;
    changePending = true;
}

void HostTransport::advance (int numFrames)
{
    const std::scoped_lock sl (lock);

    if (playing && numFrames > 0)
        position += numFrames;
}

vst2::VstTimeInfo HostTransport::timeInfo (std::int64_t filter)
{
    const std::scoped_lock sl (lock);

    vst2::VstTimeInfo ti {};
    ti.samplePos = static_cast<double> (position);
    ti.sampleRate = sampleRate;
    ti.tempo = tempo;
    // At 48000 Hz and 120 BPM, sample 132000 is 2.75 s, so 5.5 quarter notes, and its bar starts
    // at 4.0. The sample rate must not be zero.
    ti.ppqPos = ti.samplePos / sampleRate * tempo / 60.0;
    ti.barStartPos = std::floor (ti.ppqPos / 4.0) * 4.0;
    ti.timeSigNumerator = 4;
    ti.timeSigDenominator = 4;

    std::int32_t flags = 0;

    if (playing)
        flags |= vst2::kVstTransportPlaying;

    if (changePending)
        flags |= vst2::kVstTransportChanged;

    // The change is reported once: whichever query comes first consumes it.
    changePending = false;

    if (filter & vst2::kVstNanosValid)
    {
        ti.nanoSeconds = static_cast<double> (std::chrono::duration_cast<std::chrono::nanoseconds> (
                                                  std::chrono::steady_clock::now().time_since_epoch()).count());
        flags |= vst2::kVstNanosValid;
    }

    // These fields are filled regardless; the filter decides only which are flagged valid.
    flags |= static_cast<std::int32_t> (filter & (vst2::kVstPpqPosValid | vst2::kVstTempoValid
                                                  | vst2::kVstBarsValid | vst2::kVstTimeSigValid));
    ti.flags = flags;
    return ti;
}
} // namespace vantor::render
