#pragma once

#include <array>
#include "dsp/Tables.h"
#include "dsp/ZuPhasor.h"
#include "fx/FxTrePanData.h"
#include "fx/ZuRackFx_ProcBase.h"

/** Tremolo and auto-pan (type 23): each channel is multiplied by a gain curve from a
    low-frequency oscillator (sine, triangle or saw, bent toward a square by the shape and
    scaled by the depth), running free in Hz or at a note value of the host tempo. The right
    channel reads the wave a phase distance ahead of the left: 0 pulses both together
    (tremolo), 0.5 alternates them (auto-pan). */
class ZuRackFx_TrePanEngine : public ZuRackFx_ProcBase
{
public:
    explicit ZuRackFx_TrePanEngine (FxTrePanData& model);

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const Context& context) override;
    /** Only makes the next block resend the rate; phase and ramps run on. */
    void reset() override;
    void clearDelayLineBuf() override       { reset(); }

    /** Builds the three wave tables and the display table. */
    void initialize();
    /** Block-modulated targets of the ramps and the oscillator rate; the flag is not used. */
    void updateParams (juce::dsp::AudioBlock<float>& modView, bool& flag, int numSamples) noexcept;

    // The control laws, shared by the engine and its tests.
    /** Free rate in Hz from the modulated rate: 20^(2m - 1). */
    static double freeRateHz (double m) noexcept;
    /** Gain for wave value w, shape a (0..0.99) and depth K: between 1 - K and 1. */
    static float gainFor (float w, float a, float K) noexcept
    {
        const float y = w * (1.0f + a) / (1.0f - a + 2.0f * a * std::abs (w));
        return 1.0f - K + K * (y + 1.0f) * 0.5f;
    }

    /** Oscillator frequency now in use, Hz (for tests and the panel). */
    float getOscillatorHz() const noexcept          { return phasor.getFrequency(); }
    /** Running phase without the start offset, cycles 0..1. */
    float getOscillatorPhase() const noexcept       { return phasor.getCurPhasePos(); }

private:
    FxTrePanData& data;
    juce::SharedResourcePointer<Tables> sharedTables;
    double rampTime = 0.001;                        // s
    juce::dsp::LookupTableTransform<float> displayTable;
    std::array<juce::dsp::LookupTableTransform<float>, 3> waveTables;   // sine, triangle, saw
    Smoother rateSm, shapeSm, depthSm, rightPhaseSm, startSm;           // rate in Hz, others 0..1
    zu::zudsp::ZuPhasor<float> phasor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_TrePanEngine)
};
