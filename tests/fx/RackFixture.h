/*
 * Assembles a complete effects rack for tests and drives it with a constant signal. Construction
 * loads catalogue defaults into the unit models, then prepares the rack and hands it the two
 * shared modulation blocks. A test may then switch the units off, and calls run to get the
 * processed output. The rack keeps its state between runs, so a second call continues where the
 * first ended.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>
#include "fx/ZuRackFx_MainEngine.h"
#include "fx/FxChainData.h"
#include "fx/EqData.h"
#include "fx/FxChorusData.h"
#include "fx/FxClipData.h"
#include "fx/FxCombData.h"
#include "fx/FxCompData.h"
#include "fx/FxDelayData.h"
#include "fx/FxDualCombData.h"
#include "fx/FxEnvShaperData.h"
#include "fx/FxFlangerData.h"
#include "fx/FxFormantData.h"
#include "fx/FxFshiftData.h"
#include "fx/FxGateData.h"
#include "fx/FxGrainDelayData.h"
#include "fx/FxGshiftData.h"
#include "fx/FxLofiData.h"
#include "fx/FxLofiDelayData.h"
#include "fx/FxModDelayData.h"
#include "fx/FxOdDistData.h"
#include "fx/FxPhaserData.h"
#include "fx/FxPitchVerbData.h"
#include "fx/FxRevDelayData.h"
#include "fx/FxReverbData.h"
#include "fx/FxSvfData.h"
#include "fx/FxTrePanData.h"
#include "fx/FxUtilData.h"
#include "fx/ZuScopeSampleFifo.h"
#include "tests/fx/FxTestRig.h"

namespace vantor::test
{
/** A rack with every data model (catalogue defaults stored) and the processor's two
    modulation blocks, as the processor wires it. */
struct RackFixture
{
    // The rack is initialised from the chain, the models and the scope, so they must be declared
    // before it; they are then also destroyed after it.
    FxChainData chain;
    FxCompData comp; FxSvfData svf; EqData eq; FxFormantData formant; FxFshiftData fshift; FxGshiftData gshift;
    FxLofiData lofi; FxClipData clip; FxPhaserData phaser; FxChorusData chorus; FxFlangerData flanger;
    FxTrePanData trePan; FxCombData comb; FxDualCombData dualComb; FxEnvShaperData envShaper; FxDelayData delay;
    FxRevDelayData revDelay; FxModDelayData modDelay; FxReverbData reverb; FxPitchVerbData pitchVerb;
    FxLofiDelayData lofiDelay; FxOdDistData odDist; FxGrainDelayData grainDelay; FxUtilData util; FxGateData gate;
    ZuScopeSampleFifo scope;
    ZuRackFx_MainEngine rack { chain, { comp, svf, eq, formant, fshift, gshift, lofi, clip, phaser, chorus, flanger,
                                        trePan, comb, dualComb, envShaper, delay, revDelay, modDelay, reverb,
                                        pitchVerb, lofiDelay, odDist, grainDelay, util, gate, scope } };
    // The heap blocks own the memory and the audio blocks are only views into it, so both must
    // live as long as the rack uses them.
    juce::HeapBlock<char> signalStore, valueStore;
    juce::dsp::AudioBlock<float> signalBlock, valueBlock;

    // Lists the 25 unit models, without the chain and the scope. A model missing here would get no
    // defaults and would be skipped by allUnitsOff.
    std::vector<FxDataModelBase*> allModels()
    {
        return { &comp, &svf, &eq, &formant, &fshift, &gshift, &lofi, &clip, &phaser, &chorus, &flanger, &trePan,
                 &comb, &dualComb, &envShaper, &delay, &revDelay, &modDelay, &reverb, &pitchVerb, &lofiDelay,
                 &odDist, &grainDelay, &util, &gate };
    }

    explicit RackFixture (double rate = 48000.0, int maxBlock = 256)
    {
        for (auto* m : allModels())
        {
            m->createParamMap();
            // Despite its name, isContain also stores the value it is given. Ids the catalogue
            // does not know return a negative index and are skipped.
            for (const auto& id : m->ids)
                if (const int index = catalogue().getParamIndexFromString (id); index >= 0)
                    m->isContain (id, catalogue().getDefVal (index));
            m->takeOnOffChange();
        }
        prepare (rate, maxBlock);
    }

    // Can be called again with another rate or block size: the storage is then reallocated, so the
    // new views must be handed to the rack again.
    void prepare (double rate, int maxBlock)
    {
        rack.prepare ({ rate, (juce::uint32) maxBlock, 2 });
        signalBlock = juce::dsp::AudioBlock<float> (signalStore, 16, (size_t) maxBlock);
        valueBlock = juce::dsp::AudioBlock<float> (valueStore, 1, 7);
        // The block constructors allocate without zeroing, so uncleared memory would act as random
        // modulation.
        signalBlock.clear();
        valueBlock.clear();
        rack.setSharedBlocks (signalBlock, valueBlock);
    }

    /** Switches every unit off, so the units pass their input through untouched. */
    void allUnitsOff()
    {
        for (auto* m : allModels())
        {
            m->onOff = false;
            m->takeOnOffChange();
        }
    }

    /** Runs n samples of a constant through the rack in blocks; returns the output. */
    juce::AudioBuffer<float> run (int numSamples, int blockSize, float input = 1.0f)
    {
        juce::AudioBuffer<float> out (2, numSamples);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), input, numSamples);
        // A view on the output buffer, so the rack overwrites the constant input in place.
        juce::dsp::AudioBlock<float> all (out);
        for (int start = 0; start < numSamples; start += blockSize)
        {
            // The last block is shortened to fit: 1000 samples in blocks of 256 run as 256, 256,
            // 256 and 232. The block size must be positive and no larger than the prepared
            // maximum.
            auto block = all.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, numSamples - start));
            rack.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        return out;
    }
};
} // namespace vantor::test
