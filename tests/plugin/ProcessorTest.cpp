// The processor as the host and the rest of the system see it right after construction.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "tests/MessageLoopUntil.h"
#include "plugin/PluginEditor.h"
#include "synth/VantorVoice.h"

#include <cmath>

namespace
{
// Google Test builds a new fixture for each test, so every TEST_F starts from a newly constructed
// processor that has not been prepared for playback. The tests reach parameters by their text id,
// which is turned into an index through the processor's profile.
struct ProcessorTest : ::testing::Test
{
    std::unique_ptr<VantorAudioProcessor> processor = std::make_unique<VantorAudioProcessor>();
    // Members are initialised in the order they are declared, so this reference has to stay below
    // the pointer it is taken from.
    VantorAudioProcessor& p = *processor;

    int indexOf (const char* id) const { return p.profile.getParamIndexFromString (id); }
    // The start value of -1 keeps a read that wrote nothing from passing as a value of 0.
    float valueOf (const char* id) const { float v = -1.0f; p.getValueFromValueTree (v, indexOf (id)); return v; }

    // The parameter tree records changes (and so undo steps) on its own timer.
    void letTheParameterTreeCatchUp() { EXPECT_TRUE (vantor::test::pumpUntil ([this] { return vantor::test::parameterTreeCaughtUp (p.parameters); })); }
};

TEST_F (ProcessorTest, FixedHostAnswers)
{
    EXPECT_EQ (p.getName(), "VANTOR");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    // std::isinf accepts both infinities, so the sign is checked separately.
    EXPECT_TRUE (std::isinf (p.getTailLengthSeconds()) && p.getTailLengthSeconds() > 0);

    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // There is just program 0: choosing program 3 must leave the current one alone, and renaming
    // must have no effect.
    p.setCurrentProgram (3);
    p.changeProgramName (0, "Renamed");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "");

    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST_F (ProcessorTest, OnlyAStereoMainOutputIsAccepted)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout));

    // The layout's one bus is swapped in place, so the channel set is the only difference from the
    // accepted layout.
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout));

    // A layout with no output bus at all has to be refused too, not only one whose first bus has
    // the wrong channels.
    layout.outputBuses.clear();
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout));
}

TEST_F (ProcessorTest, ConstructionBuildsTheEngineGraph)
{
    EXPECT_EQ (p.synth.getNumVoices(), 20);
    // The index stored in each voice must equal its position in the synth. The cast's result is
    // used unchecked, so a voice of another class would crash the test instead of failing it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (dynamic_cast<VantorVoice*> (p.synth.getVoice (i))->voiceIndex, i);
    EXPECT_EQ (p.synth.getNumSounds(), 1);
    EXPECT_FALSE (p.scopeThread.isThreadRunning());   // it draws only for a scope on screen
    EXPECT_EQ (p.scopeThread.getThreadName(), "Scope Thread");
    EXPECT_EQ (p.noteHandler.midiChannel, 1);
    EXPECT_GE (p.noteHandler.soundingNotes.capacity(), 64u);
    // These are the values construction leaves behind; the fixture never calls prepareToPlay, so
    // no host rate or block size has replaced them.
    EXPECT_EQ (p.processSpec.sampleRate, 1000.0);
    EXPECT_EQ (p.processSpec.maximumBlockSize, 8u);
    // The counter starts at -1 and the initial pass over the defaults raises it once for
    // each of the two source-choice rows.
    EXPECT_EQ ((int) p.changeCounterValue.getValue(), 1);

    for (int k = 0; k < 4; ++k)
    {
        const auto& block = p.oscData.userWaveUnits[(size_t) k];
        EXPECT_EQ (block.getNumChannels(), 20u);
        EXPECT_EQ (block.getNumSamples(), 2049u);
        // Equal pointers show that the oscillator data and the processor refer to the same memory,
        // so a wave written through one is seen through the other.
        EXPECT_EQ (block.getChannelPointer (0), p.userWaveBlocks[(size_t) k].getChannelPointer (0));
        // Channel 19 and sample 2048 are the last of each, so this reads the far corner of the
        // block. There is one sample more than the 2,048 that a user wave is given with.
        EXPECT_EQ (block.getSample (19, 2048), 0.0f);
    }
}

TEST_F (ProcessorTest, DefaultStepAndEnvelopeTrees)
{
    const auto& mp = p.mpenvMasterTree;
    EXPECT_EQ (mp.getType().toString(), "mpenv_master");
    ASSERT_EQ (mp.getNumChildren(), 3);
    for (int u = 0; u < 3; ++u)
    {
        const auto unit = mp.getChild (u);
        EXPECT_EQ (unit.getType().toString(), "mpenv_unit" + juce::String (u + 1));
        ASSERT_EQ (unit.getNumChildren(), 2);
        for (int k = 0; k < 2; ++k)
        {
            const auto pt = unit.getChild (k);
            // Both points carry the type name point1, so they can only be told apart by their
            // position; a lookup by type would find just the first.
            EXPECT_EQ (pt.getType().toString(), "point1");
            // The default ends lie slightly off 0 and 1, the first even below 0, so code that
            // reads the points can't assume exact ends.
            EXPECT_DOUBLE_EQ ((double) pt["xfactor"], k == 0 ? -0.001461988314986229 : 0.9809941649436951);
            EXPECT_DOUBLE_EQ ((double) pt["yfactor"], 0.9057971239089966);
            EXPECT_TRUE ((bool) pt["breakflag"]);
            EXPECT_EQ ((int) pt["ptype"], k);
        }
    }

    const auto& arp = p.arpMasterTree;
    EXPECT_EQ (arp.getType().toString(), "arp_master");
    ASSERT_EQ (arp.getNumChildren(), 3);
    for (int u = 0; u < 3; ++u)
    {
        const auto unit = arp.getChild (u);
        EXPECT_EQ (unit.getType().toString(), "arp_unit" + juce::String (u + 1));
        ASSERT_EQ (unit.getNumChildren(), 32);
        EXPECT_EQ (unit.getChild (31).getType().toString(), "step32");
        // Steps are indexed from 0 but named from 1, so child 31 is step32; the lanes are the
        // properties note1 to note4. That makes 128 values for each unit.
        for (int s = 0; s < 32; ++s)
            for (int lane = 1; lane <= 4; ++lane)
                EXPECT_EQ (unit.getChild (s)["note" + juce::String (lane)], juce::var (0));
    }
}

TEST_F (ProcessorTest, AuxiliaryTreesStartWithTheirDefaults)
{
    EXPECT_EQ (p.paramIds.size(), 2239);
    // A stride of 97 samples 24 ids from 0 to 2231. The id list must follow the profile's order,
    // as both are addressed by the same index.
    for (int i = 0; i < 2239; i += 97)
        EXPECT_EQ (p.paramIds[i], p.profile.getParamID (i));

    const auto& state = p.parameters.state;
    // With more than two children, the first and last looked at here are different nodes with
    // others between them.
    ASSERT_GT (state.getNumChildren(), 2);
    const auto first = state.getChild (0), last = state.getChild (state.getNumChildren() - 1);
    EXPECT_EQ (first.getType().toString(), "midifx");
    EXPECT_EQ (first["midifx_order"].toString(), "MIDIFX:");
    EXPECT_EQ (first["midifx_scalelabel"].toString(), "Scale");
    EXPECT_EQ ((int) first["midifx_lock"], 0);
    EXPECT_EQ (last.getType().toString(), "presetNamePath");
    EXPECT_EQ (last["preset_n"].toString(), "Init");
    EXPECT_TRUE (last["preset_p"].isVoid());

    EXPECT_EQ (p.fxRackTree.getType().toString(), "fxrack_master");
    // A property that has not been set reads as a void var, which is different from one set to 0
    // such as the lock below.
    EXPECT_TRUE (p.fxRackTree["fx_order"].isVoid());
    EXPECT_EQ ((int) p.fxRackTree["audiofx_lock"], 0);

    ASSERT_EQ (p.veloCurveTree.getNumChildren(), 2);
    for (int k = 0; k < 2; ++k)
    {
        const auto pt = p.veloCurveTree.getChild (k);
        EXPECT_EQ (pt.getType().toString(), "point1");
        // The default curve has two points, (0, 1) and (1, 0): yfactor falls as xfactor rises.
        EXPECT_EQ ((double) pt["xfactor"], (double) k);
        EXPECT_EQ ((double) pt["yfactor"], 1.0 - k);
        EXPECT_TRUE ((bool) pt["breakflag"]);
    }

    EXPECT_TRUE (p.scaleTree.hasProperty ("scale_map"));
    EXPECT_EQ (p.uiStateTree.getType().toString(), "uistate");
    EXPECT_EQ ((int) p.uiStateTree["bottompanel_lock"], 0);

    // Index 1912 breaks the pattern: its neighbours 1911 and 1913 are in the audio effects' set,
    // but it belongs to the MIDI effects' set. Sorting indices by one plain range would put it in
    // the wrong group.
    EXPECT_TRUE (p.audioFxParamSet.contains (1126) && p.audioFxParamSet.contains (1911) && p.audioFxParamSet.contains (1913));
    EXPECT_FALSE (p.audioFxParamSet.contains (1912));
    EXPECT_TRUE (p.midiFxParamSet.contains (569) && p.midiFxParamSet.contains (1125) && p.midiFxParamSet.contains (1912));
    EXPECT_FALSE (p.midiFxParamSet.contains (1913));
    EXPECT_EQ (p.bottomWindowParamSet.size(), 1);
    EXPECT_TRUE (p.bottomWindowParamSet.contains (568));
}

// Filling in the defaults during construction must not look like a user's edit: nothing to undo,
// and the timers that follow a change not yet running. Timers 10 and 14 already run at this point.
TEST_F (ProcessorTest, ConstructionLeavesNoUndoStepAndNoPendingTimers)
{
    EXPECT_TRUE (p.paramsReady);
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_FALSE (p.undo());
    EXPECT_FALSE (p.isTimerRunning (2));
    EXPECT_FALSE (p.isTimerRunning (4));
    EXPECT_TRUE (p.isTimerRunning (10));
    EXPECT_TRUE (p.isTimerRunning (14));

    // Every 13th parameter is read, 173 in all. The comparison is exact, so a default must survive
    // being stored and read back without rounding.
    for (int i = 0; i < 2239; i += 13)
    {
        float v = -99.0f;
        p.getValueFromValueTree (v, i);
        EXPECT_EQ (v, p.profile.getDefVal (i)) << p.profile.getParamID (i);
    }

    // The first change after construction starts the tweak and undo timers.
    p.setValueToValueTree (indexOf ("synth_mastervol"), 0.8f);
    // No messages are pumped in between, so the timers must be started within the call that sets
    // the value.
    EXPECT_TRUE (p.isTimerRunning (2));
    EXPECT_TRUE (p.isTimerRunning (4));
}

TEST_F (ProcessorTest, ValuesAreClampedAndUndoable)
{
    const int transp = indexOf ("synth_transp");   // -24..24, step 1
    p.setValueToValueTree (transp, 100.0f);
    EXPECT_EQ (valueOf ("synth_transp"), 24.0f);
    p.setValueToValueTree (transp, -100.0f);
    EXPECT_EQ (valueOf ("synth_transp"), -24.0f);
    // The value is snapped to the parameter's step as well as limited to its range, so 3.4 is
    // stored as 3.
    p.setValueToValueTree (transp, 3.4f);
    EXPECT_EQ (valueOf ("synth_transp"), 3.0f);
    // NaN fails every ordered comparison, so limiting by comparisons alone could let it through;
    // it must end up as 0.
    p.setValueToValueTree (transp, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (valueOf ("synth_transp"), 0.0f);

    // The order matters. Waiting first puts the transpose edits into the earlier transaction;
    // waiting again after the volume change puts that change into its own before the next one
    // opens. Without the waits, undo could take back a different group of changes.
    letTheParameterTreeCatchUp();
    p.setNewTransaction();
    p.setValueToValueTree (indexOf ("synth_mastervol"), 0.25f);
    letTheParameterTreeCatchUp();
    p.setNewTransaction();
    EXPECT_NEAR (valueOf ("synth_mastervol"), 0.25f, 1.0e-6f);
    EXPECT_TRUE (p.undo());
    // One undo returns the volume to its default of 0.5, and one redo brings back 0.25, after
    // which nothing is left to redo.
    EXPECT_NEAR (valueOf ("synth_mastervol"), 0.5f, 1.0e-6f);
    EXPECT_TRUE (p.redo());
    EXPECT_NEAR (valueOf ("synth_mastervol"), 0.25f, 1.0e-6f);
    EXPECT_FALSE (p.redo());
}

// Parameters, the effects lock and the preset name are moved off their defaults and must come
// back. The scale map is changed as well, but it must survive the reset.
TEST_F (ProcessorTest, ResetRestoresDefaultsButKeepsCurveAndScale)
{
    p.setValueToValueTree (indexOf ("synth_mastervol"), 0.1f);
    p.setValueToValueTree (indexOf ("oscmode"), 3.0f);
    // Passing nullptr as the undo manager writes the property without recording an undo step.
    p.fxRackTree.setProperty ("audiofx_lock", 1, nullptr);
    p.scaleTree.setProperty ("scale_map", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11", nullptr);
    p.setPresetName ("Tweaked");

    p.initializeAllParamValues();

    EXPECT_NEAR (valueOf ("synth_mastervol"), 0.5f, 1.0e-6f);
    EXPECT_EQ (valueOf ("oscmode"), 0.0f);
    EXPECT_EQ ((int) p.fxRackTree["audiofx_lock"], 0);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ (p.uiStateTree["macroname" + juce::String (k)].toString(), "-----");
    EXPECT_EQ (p.scaleTree["scale_map"].toString(), "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    EXPECT_EQ (p.veloCurveTree.getNumChildren(), 2);
    EXPECT_EQ (p.getPresetName(), "Init");
}

TEST (ParamBase, VersionFromString)
{
    // The middle number counts tenths, so 1.10.0 gives 1 + 10/10 = 2.0. The last number's digits
    // start at the second decimal: 5 adds 0.05 and 12 adds 0.012. In a two-part string the second
    // number is treated as the last, so 1.5 gives 1.05. One part, four parts or an empty string
    // give 1.0.
    const std::pair<const char*, double> cases[] = {
        { "1.4.0", 1.4 }, { "1.0.5", 1.05 }, { "1.4.12", 1.412 }, { "1.10.0", 2.0 },
        { "1.5", 1.05 }, { "2", 1.0 }, { "1.2.3.4", 1.0 }, { "", 1.0 },
    };
    for (auto [text, expected] : cases)
        EXPECT_NEAR (ZuParamBase::getVersionFromString (text), expected, 1.0e-12) << text;

    // Stored as a double so that the state document writes "1.4", not 1.39999997615814.
    EXPECT_EQ (juce::String (ZuParamBase::getVersionFromString ("1.4.0")), "1.4");
}

TEST (ProcessorLifecycle, ManyInstancesComeAndGoCleanly)
{
    for (int i = 0; i < 8; ++i)
    {
        // Each instance is destroyed at the end of its pass, after it has rendered, so the next
        // one is built after a full teardown.
        auto p = std::make_unique<VantorAudioProcessor>();
        // In JUCE this sets the rate and block size that the processor reports about itself;
        // prepareToPlay only receives them as arguments, so a host does both, in this order.
        p->setRateAndBufferSizeDetails (48000.0, 256);
        p->prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
        buffer.setSample (0, 0, 1.0f);
        p->processBlock (buffer, midi);
        EXPECT_GT (buffer.getMagnitude (0, 256), 0.0f);   // the note sounds in its first block

        EXPECT_FALSE (p->scopeThread.isThreadRunning());  // no editor: nothing draws the scope
    }
}

TEST (ProcessorLifecycle, EditorOpensAndClosesRepeatedly)
{
    VantorAudioProcessor p;
    for (int i = 0; i < 3; ++i)
    {
        // The caller owns the editor that createEditor returns. Holding it inside the loop
        // destroys it before the next one opens, and before the processor it refers to.
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1204);
        EXPECT_EQ (editor->getHeight(), 750);
    }
}
} // namespace

namespace
{
// Setting a wave only marks it as pending; the next processBlock does the rebuild and clears the
// mark. The test follows that order and checks the mark on both sides of the block.
TEST (ProcessorBlockPath, AChangedUserWavetableIsBandLimitedByTheNextBlock)
{
    VantorAudioProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 128);
    p.prepareToPlay (48000.0, 128);

    std::array<double, 2048> saw {};
    // A falling ramp from 1 at index 0, through 0 at index 1024, to about -0.999 at index 2047.
    // The jump back to 1 where the cycle repeats gives it strong high harmonics.
    for (size_t i = 0; i < saw.size(); ++i)
        saw[i] = 1.0 - 2.0 * (double) i / 2048.0;
    // Preparing already band-limited the default set; the changed wave waits for the next block.
    const float before = p.oscData.userWaveUnits[2].getSample (0, 1);
    p.oscData.setWavetableData (saw, 2);
    EXPECT_TRUE (p.oscData.anyRebuildPending.load());

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    EXPECT_EQ (p.oscData.userWaves[2].numTables, 10);
    EXPECT_FALSE (p.oscData.anyRebuildPending.load());
    // A changed sample shows that the new wave reached the shared block, not just that the mark
    // was cleared.
    EXPECT_NE (p.oscData.userWaveUnits[2].getSample (0, 1), before);
}

TEST (ProcessorParameters, StoredValuesDoNotCreepOverSaveAndRestoreCycles)
{
    // Ranges such as 0.01..2 do not map every plain value exactly through the normalised form.
    VantorAudioProcessor p;
    for (const char* id : { "fx_harm_vel2", "synth_mastervol", "fx_delay_time" })
    {
        SCOPED_TRACE (id);
        const int index = p.profile.getParamIndexFromString (id);
        float stored = 0.0f;
        p.setValueToValueTree (index, 1.006744265556335f);
        // The value is read back before the cycles start because the first write may limit or
        // round it. What must hold steady is the value the parameter actually took.
        p.getValueFromValueTree (stored, index);
        for (int cycle = 0; cycle < 4; ++cycle)
        {
            float again = 0.0f;
            p.setValueToValueTree (index, stored);
            p.getValueFromValueTree (again, index);
            // Each cycle is compared exactly with the first reading, not with the one before, so
            // tiny shifts can't add up unnoticed.
            EXPECT_EQ (again, stored);
        }
    }
}
} // namespace
