#pragma once

#include <cstdint>
#include "model/RelaxedAtomic.h"

/** One modulatable effect parameter: its value and two modulation slots. The engine combines
    them once per block (see ZuRackFx_ProcBase::getModulated). */
struct FxModParam
{
    RelaxedAtomic<float> value { 0.0f };        // the parameter's value as the host delivers it
    RelaxedAtomic<float> depth1 { 0.0f };       // slot 1 depth, -1..1
    RelaxedAtomic<float> depth2 { 0.0f };       // slot 2 depth, -1..1
    RelaxedAtomic<int32_t> source1 { 0 };       // slot 1 source: 0 none, 1..23
    RelaxedAtomic<int32_t> source2 { 0 };       // slot 2 source: 0 none, 1..23
    RelaxedAtomic<bool> active { false };       // a slot has a source and a non-zero depth

    void updateActive() noexcept
    {
        active = (source1 > 0 && depth1 != 0.0f) || (source2 > 0 && depth2 != 0.0f);
    }
};
