/*
 * Turns a cutoff in Hz into the loop coefficient: 1000 Hz at 44.1 kHz gives k of about 0.0666.
 */
#include "fx/ZuOnePoleLp.h"
#include <algorithm>
#include <cmath>

void ZuOnePoleLp::setup (double sampleRate, float cutoffHz) noexcept
{
    fs = std::max ((float) sampleRate, 1000.0f);
    invFs = 1.0f / fs;
    cutoff = std::clamp (cutoffHz, 0.0f, 0.45f * fs);
    const float arg = 3.1415927f * cutoff;
    const double G = std::tan ((double) arg * (double) invFs);
    k = (float) (G / (1.0 + G));
}
