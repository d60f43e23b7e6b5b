#include "synth/Vantor_ModEngineBase.h"

#include <array>

Vantor_ModEngineBase::Vantor_ModEngineBase (int unit, int voice)
    : unitIndex (unit), voiceIndex (voice)
{
}

float Vantor_ModEngineBase::getSyncedLfoRate (float value, int type, float tempo) noexcept
{
    // Note lengths in seconds x BPM, 16 bars down to a sixty-fourth.
    static constexpr std::array<float, 11> lengths { 3840.0f, 1920.0f, 960.0f, 480.0f, 240.0f, 120.0f,
                                                     60.0f, 30.0f, 15.0f, 7.5f, 3.75f };

    if (! std::isfinite (value))
        return 1.0f;

    const auto index = (int) ((double) value * 10.9);
    if (value < 0.0f || index < 0 || index > 10)
        return 1.0f;

    const float factor = type == 1 ? 0.66666698f : (type == 2 ? 1.5f : 1.0f);
    const float safeTempo = (std::isfinite (tempo) && tempo > 0.0f) ? tempo : 10.0f;
    const float period = lengths[(size_t) index] / safeTempo * factor;
    return 1.0f / period;
}
