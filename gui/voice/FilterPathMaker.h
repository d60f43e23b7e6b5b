#pragma once

#include "dsp/Scurve.h"
#include "model/FilterData.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Turns one filter's published display state into the magnitude curve the filter display
    draws: it designs digital stages equivalent to the filter's type and slope at a fixed 44.1 kHz,
    evaluates them at 256 log-spaced frequencies from 20 Hz to 22 kHz and maps the level to a
    height in which 0 dB sits at mid-height and +18.4 dB clips at the top. Message thread only;
    the work is small enough to run synchronously on every redraw. */
class FilterPathMaker
{
public:
    using Snapshot = FilterData::DisplayState;   // mode code, cutoff 0..1, resonance 0..1, aux

    /** Re-designs only when any element of the snapshot differs from the last one. */
    void setTypeCfReso (const Snapshot& snapshot);
    /** Designs the stages for the snapshot and keeps it. */
    void setDrawInfo (const Snapshot& snapshot);
    /** Makes the curve for the stored design inside rect and swaps it into path. Mode 0 clears
        the path; a mode with no stages (above 7) leaves it as it was. */
    void createPath (juce::Rectangle<float> rect, juce::Path& path) const;

    /** The design frequency for a normalised cutoff: 25 Hz at 0 to 19.9 kHz at 1. */
    static float designFrequency (float cutoff) noexcept;
    /** The design quality for a normalised resonance: 0.707 at 0 to 10 at 1. */
    float qualityOf (float resonance) const noexcept;
    /** Height fraction of a magnitude: 0.5 / 0.6 (that is 1.2 x (1 - t) = 0.5) at 0 dB. */
    static float heightFraction (double magnitude) noexcept;
    /** |H| of the stored design at a frequency; 0 without a design. */
    double magnitudeAt (double frequency) const noexcept;

    static constexpr int numPoints = 256;
    static constexpr double sampleRate = 44100.0;

    /** b0, b1, b2, a0, a1, a2; a first-order stage leaves b2 and a2 at 0. */
    struct Stage
    {
        std::array<double, 6> c {};
        bool used = false;
    };

    const Stage& stage (int index) const noexcept { return stages[(size_t) index]; }
    const Snapshot& lastSnapshot() const noexcept { return snapshot; }

private:
    enum class Kind { lowPass, bandPass, highPass, firstOrderLowPass, firstOrderHighPass };
    static Stage design (Kind kind, double frequency, double q) noexcept;
    static double stageMagnitude (const Stage& s, double frequency) noexcept;

    juce::SharedResourcePointer<Scurve> scurve;
    Snapshot snapshot { 0, 0.0f, 0.0f, 0 };
    std::array<Stage, 2> stages;
};
