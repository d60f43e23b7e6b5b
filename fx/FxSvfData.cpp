/*
 * Sets the filter's defaults, registers its parameters and passes display requests from the engine
 * to the message thread. requestDisplay fills three atomics and raises a flag; updateDisplayCoefs
 * reads them, builds the coefficients, swaps them in under the lock and lowers the flag. The flag
 * therefore gives the request slot to one side at a time.
 */
#include "fx/FxSvfData.h"

FxSvfData::FxSvfData()
{
    cutoff.value = 1.0f;
    envAttack.value = 0.2195f;
    envRelease.value = 0.6638f;
    dryWet.value = 1.0f;
    // The curve rises from 0 at x = 0 to 3 - 2 = 1 at x = 1; the 128-point table spares two pow
    // calls per lookup.
    resoCurve.initialise ([] (float x) { return 3.0f * std::pow (x, 3.8f) - 2.0f * std::pow (x, 5.7f); },
                          0.0f, 1.0f, 128);
}

void FxSvfData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_Svf");
    beginParamMap (treeType, "fx_svf_onoff");
    addModParam ("fx_svf_cf", cutoff);
    addModParam ("fx_svf_reso", reso);
    addModParam ("fx_svf_envdep", envDepth);
    addModParam ("fx_svf_envatk", envAttack);
    addModParam ("fx_svf_envrel", envRelease);
    addModParam ("fx_svf_dw", dryWet);
    addSwitch ("fx_svf_sc", sideChain);
    addWhole ("fx_svf_ftype", filterType, 0, 2);
}

void FxSvfData::updateVtState()
{
    FxDataModelBase::updateVtState();
    if (! unitTree.isValid())
        return;
    // The mix takes its modulation sources and depths with it, so no orphaned entries stay in the
    // tree.
    for (auto id : { "fx_svf_dw", "fx_svf_dw_modsrc1", "fx_svf_dw_modsrc2", "fx_svf_dw_moddep1",
                     "fx_svf_dw_moddep2", "fx_svf_sc" })
        unitTree.removeProperty (id, nullptr);
}

bool FxSvfData::requestDisplay (int type, float cutoffValue, float resoValue) noexcept
{
    // While a request is pending the new values are dropped, not queued, so the caller has to post
    // again after a false return.
    if (displayRequest.load (std::memory_order_acquire))
        return false;
    requestType.store (type, std::memory_order_relaxed);
    requestCutoff.store (cutoffValue, std::memory_order_relaxed);
    requestReso.store (resoValue, std::memory_order_relaxed);
    // Raised last with release order: a thread whose acquire load sees the flag also sees the
    // three values stored before it.
    displayRequest.store (true, std::memory_order_release);
    return true;
}

bool FxSvfData::updateDisplayCoefs()
{
    if (! displayRequest.load (std::memory_order_acquire))
        return false;

    auto fresh = makeDisplayCoefs (requestType.load (std::memory_order_relaxed),
                                   requestCutoff.load (std::memory_order_relaxed),
                                   requestReso.load (std::memory_order_relaxed));
    {
        const juce::ScopedLock sl (curveLock);
        // Only the swap happens under the lock; the old coefficients move into fresh and are freed
        // after the lock is released.
        curveCoefs.swap (fresh);
        curveNew = true;
    }
    // Cleared last: the engine writes the next request only after this one has been read.
    displayRequest.store (false, std::memory_order_release);
    return true;
}

std::vector<float> FxSvfData::makeDisplayCoefs (int type, float cutoffValue, float resoValue) const
{
    if (type < 0 || type > 2)
        return {};

    // The constants are ln 995 and ln 20: cutoff 0 gives 20 Hz, 0.5 about 631 Hz and 1 gives 19900
    // Hz.
    const double f = std::exp (6.902742737158594 * (double) juce::jlimit (0.0f, 1.0f, cutoffValue) + 2.995732273553991);
    // The factor is 2 pi / 44100, so 19900 Hz gives w of about 2.84, inside the -pi..pi range that
    // the fast sine and cosine need.
    const float w = (float) (f * 0.00014247585);
    const float cw = juce::dsp::FastMathApproximations::cos (w);
    const float sw = juce::dsp::FastMathApproximations::sin (w);
    const float q = 0.707f + 6.283f * resoCurve.processSample (resoValue);
    const float alpha = sw * 0.5f / q;

    switch (type)
    {
        // The values are not divided by a0 = 1 + alpha. For the low-pass both the b and the a
        // terms add up to 2 - 2 cw, which makes the gain at 0 Hz exactly 1.
        case 0:  return { (1.0f - cw) * 0.5f, 1.0f - cw, (1.0f - cw) * 0.5f, 1.0f + alpha, -2.0f * cw, 1.0f - alpha };
        case 1:  return { sw * 0.5f, 0.0f, -sw * 0.5f, 1.0f + alpha, -2.0f * cw, 1.0f - alpha };
        default: return { (1.0f + cw) * 0.5f, -(1.0f + cw), (1.0f + cw) * 0.5f, 1.0f + alpha, -2.0f * cw, 1.0f - alpha };
    }
}
