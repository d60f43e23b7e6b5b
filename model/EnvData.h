#pragma once

#include "model/ZuDataModelBase.h"
#include "model/RelaxedAtomic.h"
#include <array>

/** Parameter mirror of the voice's four envelopes: the amplifier envelope and the three
    modulation envelopes. Every voice's envelope engine reads it each block. */
class EnvData : public ZuDataModelBase
{
public:
    static constexpr int numEnvelopes = 4;      // ampenv, modenv1, modenv2, modenv3
    static constexpr int idsPerEnvelope = 23;   // IDs listed per envelope
    static constexpr int numStages = 4;         // attack, decay, sustain, release

    /** One envelope. Each stage has two modulation slots and a flag that says whether
        either is in use (a source above 0 and a depth other than 0). */
    struct EnvelopeRecord
    {
        RelaxedAtomic<float> vel { 0.0f };          // velocity sensitivity 0..1
        RelaxedAtomic<float> ashape { 0.0f };       // attack curve 0..1
        RelaxedAtomic<float> drshape { 0.0f };      // decay and release curve 0..1

        RelaxedAtomic<float> atk { 0.0f };          // normalised attack time 0..1
        RelaxedAtomic<float> atk_moddep1 { 0.0f };  // slot depths -1..1
        RelaxedAtomic<float> atk_moddep2 { 0.0f };
        RelaxedAtomic<int> atk_modsrc1 { 0 };       // slot sources 0 none, 1-23
        RelaxedAtomic<int> atk_modsrc2 { 0 };
        RelaxedAtomic<bool> atk_modActive { false };

        RelaxedAtomic<float> dec { 0.0f };          // normalised decay time 0..1
        RelaxedAtomic<float> dec_moddep1 { 0.0f };
        RelaxedAtomic<float> dec_moddep2 { 0.0f };
        RelaxedAtomic<int> dec_modsrc1 { 0 };
        RelaxedAtomic<int> dec_modsrc2 { 0 };
        RelaxedAtomic<bool> dec_modActive { false };

        RelaxedAtomic<float> sus { 0.0f };          // sustain level 0..1
        RelaxedAtomic<float> sus_moddep1 { 0.0f };
        RelaxedAtomic<float> sus_moddep2 { 0.0f };
        RelaxedAtomic<int> sus_modsrc1 { 0 };
        RelaxedAtomic<int> sus_modsrc2 { 0 };
        RelaxedAtomic<bool> sus_modActive { false };

        RelaxedAtomic<float> rel { 0.0f };          // normalised release time 0..1
        RelaxedAtomic<float> rel_moddep1 { 0.0f };
        RelaxedAtomic<float> rel_moddep2 { 0.0f };
        RelaxedAtomic<int> rel_modsrc1 { 0 };
        RelaxedAtomic<int> rel_modsrc2 { 0 };
        RelaxedAtomic<bool> rel_modActive { false };
    };

    EnvData() = default;

    /** Clears `ids` and lists "synth_" + envelope name + suffix, 23 per envelope (92 IDs). */
    void createParamMap() override;

    /** Stores one parameter change; a position outside the ID list or a non-finite value changes nothing.
        Safe on the audio thread: no allocation, no lock. */
    void setParamValAt (int position, float value) override;

    /** Recomputes the modulation flag of one stage (0 attack, 1 decay, 2 sustain, 3 release)
        of one envelope (0-3); other stage or envelope numbers do nothing. */
    void updateModActiveStates (int stage, int envelope) override;
    using ZuDataModelBase::updateModActiveStates;

    std::array<EnvelopeRecord, numEnvelopes> envelopes;   // 0 ampenv, 1-3 modenv1-3
};
