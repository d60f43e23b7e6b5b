#include "midifx/ZuMidiFX_MainEngine.h"

ZuMidiFX_MainEngine::ZuMidiFX_MainEngine (SynthGlobalData&, MidiFxOctData&, MidiFxHarmonizerData&,
                                          MidiFxNoteChanceData&, MidiFxNoteEchoData&, MidiFxScaleData&,
                                          MidiFxTranspData&, MidiFxVeloData&, MidiFxArpData&,
                                          juce::Value& orderValue, MTSClient* t)
    : tuning (t)
{
    midiFxOrder.referTo (orderValue);
    midiFxOrder.addListener (this);
}

ZuMidiFX_MainEngine::~ZuMidiFX_MainEngine()
{
    midiFxOrder.removeListener (this);
}

void ZuMidiFX_MainEngine::prepare (const juce::dsp::ProcessSpec&) {}

void ZuMidiFX_MainEngine::reset() {}

void ZuMidiFX_MainEngine::valueChanged (juce::Value&) {}
