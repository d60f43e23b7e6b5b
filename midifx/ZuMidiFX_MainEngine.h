#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;
class MidiFxOctData; class MidiFxHarmonizerData; class MidiFxNoteChanceData; class MidiFxNoteEchoData;
class MidiFxScaleData; class MidiFxTranspData; class MidiFxVeloData; class MidiFxArpData;
class MTSClient;

/** The MIDI-effect chain. Its order value refers to the parameter base's "MIDIFX:" order
    value; a change of that text makes it take over the new chain. */
class ZuMidiFX_MainEngine : private juce::Value::Listener
{
public:
    ZuMidiFX_MainEngine (SynthGlobalData&, MidiFxOctData&, MidiFxHarmonizerData&, MidiFxNoteChanceData&,
                         MidiFxNoteEchoData&, MidiFxScaleData&, MidiFxTranspData&, MidiFxVeloData&,
                         MidiFxArpData&, juce::Value& orderValue, MTSClient* tuning);
    ~ZuMidiFX_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    bool bypassed = false;              // from byp_midifx
    bool flushRequest = false;          // send note-off for all notes once while bypassed

private:
    void valueChanged (juce::Value&) override;

    juce::Value midiFxOrder;
    MTSClient* tuning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_MainEngine)
};
