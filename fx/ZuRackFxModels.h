#pragma once

class FxCompData; class FxSvfData; class EqData; class FxFormantData; class FxFshiftData;
class FxGshiftData; class FxLofiData; class FxClipData; class FxPhaserData; class FxChorusData;
class FxFlangerData; class FxTrePanData; class FxCombData; class FxDualCombData; class FxEnvShaperData;
class FxDelayData; class FxRevDelayData; class FxModDelayData; class FxReverbData; class FxPitchVerbData;
class FxLofiDelayData; class FxOdDistData; class FxGrainDelayData; class FxUtilData; class FxGateData;
class ZuScopeSampleFifo;

/** The models the audio-effect rack builds its units on (ZuRackFx_MainEngine::Models); the
    rack's panels bind to the same ones. In a header of its own, so the panels that pass it on
    do not recompile with the engine. Any thread may read the references; the models say who
    may call what. */
struct ZuRackFxModels
{
    FxCompData& comp; FxSvfData& svf; EqData& eq; FxFormantData& formant; FxFshiftData& fshift;
    FxGshiftData& gshift; FxLofiData& lofi; FxClipData& clip; FxPhaserData& phaser; FxChorusData& chorus;
    FxFlangerData& flanger; FxTrePanData& trePan; FxCombData& comb; FxDualCombData& dualComb;
    FxEnvShaperData& envShaper; FxDelayData& delay; FxRevDelayData& revDelay; FxModDelayData& modDelay;
    FxReverbData& reverb; FxPitchVerbData& pitchVerb; FxLofiDelayData& lofiDelay; FxOdDistData& odDist;
    FxGrainDelayData& grainDelay; FxUtilData& util; FxGateData& gate; ZuScopeSampleFifo& scope;
};
