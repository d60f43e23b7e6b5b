#pragma once

#include <atomic>
#include <vector>
#include <juce_dsp/juce_dsp.h>
#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the state-variable filter unit, and the hand-off of its display curve.

    The engine (audio thread) never builds the display coefficients: it posts the filter type,
    cutoff and resonance it last used through atomics and raises displayRequest. A timer on the
    message thread calls updateDisplayCoefs, which turns the request into six biquad
    coefficients for the editor's response curve. */
class FxSvfData : public FxDataModelBase
{
public:
    FxSvfData();

    void createParamMap() override;
    /** As the base, but leaves the mix and side-chain switch (which the engine ignores) out. */
    void updateVtState() override;

    /** Engine side: posts a display request unless one is still waiting. Returns whether it did. */
    bool requestDisplay (int type, float cutoff, float reso) noexcept;
    /** Message-thread side: when a request waits, builds curveCoefs from it, raises curveNew
        under curveLock and clears the request. Returns whether it built anything. */
    bool updateDisplayCoefs();

    /** Display coefficients [b0, b1, b2, a0, a1, a2] for a type (0 LP, 1 BP, 2 HP; others give
        none), normalised cutoff and resonance. The display assumes 44.1 kHz and a cutoff of
        20 * 995^cutoff Hz whatever the engine's rate. */
    std::vector<float> makeDisplayCoefs (int type, float cutoff, float reso) const;

    RelaxedAtomic<bool> sideChain { false };    // stored and saved; the engine does not use it
    RelaxedAtomic<int> filterType { 0 };        // 0 low-pass, 1 band-pass, 2 high-pass
    FxModParam cutoff;              // normalised cutoff 0..1
    FxModParam reso;                // resonance 0..1
    FxModParam envDepth;            // envelope to cutoff, -1..1
    FxModParam envAttack;           // follower attack, 0..1 (0.1 .. 100 ms)
    FxModParam envRelease;          // follower release, 0..1 (1 .. 600 ms)
    FxModParam dryWet;              // stored and saved; the output is always the filtered signal

    std::atomic<bool> displayRequest { false };     // a request waits for the message thread
    std::atomic<int> requestType { 0 };             // posted filter type
    std::atomic<float> requestCutoff { -1.0f };     // posted normalised cutoff
    std::atomic<float> requestReso { 0.0f };        // posted resonance 0..1

    bool curveNew = false;              // new coefficients wait for the editor (under curveLock)
    std::vector<float> curveCoefs;      // six display coefficients, or empty (under curveLock)
    juce::CriticalSection curveLock;

private:
    juce::dsp::LookupTableTransform<float> resoCurve;   // 3x^3.8 - 2x^5.7, as the engine's
};
