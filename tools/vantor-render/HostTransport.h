#pragma once

#include "tools/vantor-render/Vst2Interface.h"

#include <cstdint>
#include <mutex>

namespace vantor::render
{
/** The host's play head as a plug-in sees it through audioMasterGetTime: a 4/4 timeline at a
    fixed tempo that moves only while the transport plays. Safe to query from any thread. */
class HostTransport
{
public:
    /** Sample rate in Hz, tempo in BPM, playing = transport running. */
    void configure (double sampleRate, double tempoBpm, bool playing);

    /** Back to the start of the timeline; the next answer reports a transport change. */
    void restart();

    /** Moves the play head past a processed block of numFrames (only while playing). */
    void advance (int numFrames);

    /** The time info for the current block. Valid bits are set for the fields the filter
        asks for (kVstPpqPosValid, kVstTempoValid, kVstBarsValid, kVstTimeSigValid,
        kVstNanosValid); samplePos and sampleRate are always valid. */
    vst2::VstTimeInfo timeInfo (std::int64_t filter);

private:
    std::mutex lock;
    double sampleRate = 48000.0;
    double tempo = 120.0;
    bool playing = false;
    bool changePending = true;
    std::int64_t position = 0; // samples
};
} // namespace vantor::render
