// Every one of the 2,239 parameters automated at random while notes play, in every
// oscillator section and voice mode, with both racks reordered between blocks.
#include "tests/hostile/HostileTestSupport.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace hostile
{
namespace
{
/** A random order of a random selection of the eight MIDI-effect units. */
juce::String randomMidiFxOrder (std::mt19937& rng)
{
    std::vector<int> units (8);
    std::iota (units.begin(), units.end(), 0);
    std::shuffle (units.begin(), units.end(), rng);
    units.resize (1 + rng() % 8);

    juce::String text ("MIDIFX:");
    for (size_t i = 0; i < units.size(); ++i)
        text << (i > 0 ? " " : "") << (units[i] + 1) * 10;
    return text;
}

/** Every audio-effect type once, in a random order. */
juce::String randomFullRackOrder (std::mt19937& rng)
{
    std::vector<int> types (ZuRackFx_MainEngine::numTypes);
    std::iota (types.begin(), types.end(), ZuRackFx_MainEngine::firstTypeId);
    std::shuffle (types.begin(), types.end(), rng);

    juce::String text ("FxChain:");
    for (size_t i = 0; i < types.size(); ++i)
        text << (i > 0 ? " " : "") << types[i] * 10;
    return text;
}

struct AutomationCase
{
    int section;     // oscmode
    unsigned seed;
};

class HostileAutomation : public ::testing::TestWithParam<AutomationCase> {};

TEST_P (HostileAutomation, EveryParameterRandomlyAutomatedWhileNotesPlay)
{
    const auto [section, seed] = GetParam();
    std::mt19937 rng (seed);
    juce::Random random ((juce::int64) seed);

    Rig rig;
    rig.prepare (48000.0, 256);
    rig.bound = hostile::limiterBound;
    auto& params = rig.p.getParameters();
    ASSERT_EQ (params.size(), Vantor_ParamProfile::numParams);

    // Every parameter is visited once per sweep, in a fresh random order each time.
    std::vector<int> sweep ((size_t) params.size());
    std::iota (sweep.begin(), sweep.end(), 0);
    size_t sweepPos = sweep.size();

    const int blocks = 160 * hostile::lengthFactor();
    const int perBlock = 60;
    int voiceMode = 0;

    for (int b = 0; b < blocks; ++b)
    {
        for (int k = 0; k < perBlock; ++k)
        {
            if (sweepPos == sweep.size())
            {
                std::shuffle (sweep.begin(), sweep.end(), rng);
                sweepPos = 0;
            }
            // Ends of the range a third of the time: that is where faults live.
            const float r = random.nextFloat();
            const float v = r < 0.15f ? 0.0f : r < 0.3f ? 1.0f : random.nextFloat();
            params[sweep[sweepPos++]]->setValueNotifyingHost (v);
        }

        // The scenario's frame: its section, the voice mode of this stretch, both racks in,
        // and the output limiter on so that the bound is meaningful.
        if (b % 40 == 0)
            voiceMode = (b / 40) % 3;
        rig.set ("oscmode", (float) section);
        rig.set ("synth_voicemode", (float) voiceMode);
        rig.set ("synth_masterlim", 1.0f);
        rig.set ("byp_audiofx", 0.0f);
        rig.set ("byp_midifx", 0.0f);

        if (b % 16 == 0)
        {
            rig.p.midiFxEngine.setOrderString (randomMidiFxOrder (rng));
            rig.p.fxChainData.setFxOrderStr (randomFullRackOrder (rng));
        }

        juce::MidiBuffer midi;
        if (b % 6 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 30 + random.nextInt (70), (juce::uint8) (1 + random.nextInt (127))), random.nextInt (256));
        if (b % 6 == 4)
            midi.addEvent (juce::MidiMessage::noteOff (1, 30 + random.nextInt (70)), random.nextInt (256));
        if (b % 50 == 49)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), random.nextInt (256));

        ASSERT_TRUE (rig.block (256, midi)) << "section " << section << ", block " << b << ", seed " << seed;
    }

    // The scenario did what it says: the whole rack ran, the section and a voice mode held.
    EXPECT_EQ (rig.p.fxRackEngine.getNumUnits(), ZuRackFx_MainEngine::numTypes);
    EXPECT_FALSE (rig.p.midiFxEngine.getActiveOrder().empty());
    EXPECT_GT (rig.peak, 0.0f);

    EXPECT_TRUE (hostile::chunkRoundTrips (rig.p)) << "section " << section;

    // With every source of held sound taken away, the notes must end.
    rig.makeDecayOwed();
    EXPECT_TRUE (hostile::decaysToSilence (rig, 4.0)) << "section " << section << ", seed " << seed;
}

std::vector<AutomationCase> automationCases()
{
    std::vector<AutomationCase> cases;
    const int seeds = hostile::longRun() ? 4 : 1;
    for (int section = 0; section <= 7; ++section)
        for (int s = 0; s < seeds; ++s)
            cases.push_back ({ section, (unsigned) (7000 + 97 * section + s) });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (AllSections, HostileAutomation, ::testing::ValuesIn (automationCases()),
                          [] (const auto& paramInfo) { return "section" + std::to_string (paramInfo.param.section) + "_seed" + std::to_string (paramInfo.param.seed); });
} // namespace
} // namespace hostile
