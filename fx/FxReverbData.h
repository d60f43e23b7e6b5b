#pragma once

#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the plate reverb (unit type 32). */
class FxReverbData : public FxDataModelBase
{
public:
    FxReverbData() = default;

    void createParamMap() override;

    RelaxedAtomic<bool> mixExp { false };    // exponential wet curve of the mix (mix^1.12 instead of sqrt)
    FxModParam preDelay;        // 0..1: 0 .. 0.4995 s
    FxModParam decay;           // 0..1: tank decay gain 0.1135 .. 0.999
    FxModParam damp;            // 0..1: tank damping cutoff from 14 kHz (or below Nyquist) down to 2 kHz
    FxModParam rate;            // 0..1: tank LFO 0.08 .. 7.99 Hz
    FxModParam depth;           // 0..1: tank LFO depth
    FxModParam gain;            // 0..1: wet output gain 0 .. +12 dB
    FxModParam highPass;        // 0..1: 20 .. 1300 Hz
    FxModParam lowPass;         // 0..1: 300 .. 19900 Hz
    FxModParam mix;             // 0..1: dry/wet
};
