#pragma once

#include <atomic>
#include "model/FxDataModelBase.h"
#include "model/RelaxedAtomic.h"

/** Parameters of the formant filter unit, and the vowel it is sounding for the editor.
    The engine publishes the vowel through atomics: it stores vowelIndex, then raises
    vowelNew; the editor's timer clears vowelNew and reads the index. */
class FxFormantData : public FxDataModelBase
{
public:
    FxFormantData();

    void createParamMap() override;

    /** Editor side: the newly selected vowel (0..4), or -1 when nothing changed since the last call. */
    int takeNewVowel() noexcept     { return vowelNew.exchange (false) ? vowelIndex.load() : -1; }

    RelaxedAtomic<int> character { 0 };    // 0 adult male, 1 adult female, 2 child
    FxModParam vowel;               // 0..1 over the five vowels A E I O U
    FxModParam dryWet;              // 0..1, linear crossfade
    FxModParam smooth;              // 0..1 glide time of the formant frequencies
    FxModParam gain;                // -1..1, -12 .. +12 dB output gain

    std::atomic<bool> vowelNew { false };   // a vowel change waits for the editor
    std::atomic<int> vowelIndex { 0 };      // the vowel now selected, 0..4
};
