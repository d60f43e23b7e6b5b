// The synthesiser on its own: note allocation and voice modes, the polyphony limit and the
// voices it frees, controller and note sources, the shared modulation units and the master
// section, driven the way the framework's block dispatch drives it.
#include <gtest/gtest.h>

#include "synth/VantorSynthesiser.h"
#include "synth/VantorVoice.h"
#include "synth/VantorSound.h"
#include "synth/MTSClient.h"

#include "model/SynthGlobalData.h"
#include "model/OscData.h"
#include "model/FilterData.h"
#include "model/EnvData.h"
#include "model/LfoData.h"
#include "model/StepSeqData.h"
#include "model/SahData.h"
#include "model/MathData.h"
#include "model/MacroData.h"

#include "fx/ZuRackFx_MainEngine.h"
#include "fx/FxChainData.h"
#include "fx/FxCompData.h"
#include "fx/FxSvfData.h"
#include "fx/EqData.h"
#include "fx/FxFormantData.h"
#include "fx/FxFshiftData.h"
#include "fx/FxGshiftData.h"
#include "fx/FxLofiData.h"
#include "fx/FxClipData.h"
#include "fx/FxPhaserData.h"
#include "fx/FxChorusData.h"
#include "fx/FxFlangerData.h"
#include "fx/FxTrePanData.h"
#include "fx/FxCombData.h"
#include "fx/FxDualCombData.h"
#include "fx/FxEnvShaperData.h"
#include "fx/FxDelayData.h"
#include "fx/FxRevDelayData.h"
#include "fx/FxModDelayData.h"
#include "fx/FxReverbData.h"
#include "fx/FxPitchVerbData.h"
#include "fx/FxLofiDelayData.h"
#include "fx/FxOdDistData.h"
#include "fx/FxGrainDelayData.h"
#include "fx/FxUtilData.h"
#include "fx/FxGateData.h"
#include "fx/ZuScopeSampleFifo.h"

#include <cmath>
#include <memory>

namespace
{
// Plays notes, controllers and whole blocks into a fully wired synthesiser and checks what comes
// out in its voices, lists and shared buffers. Each test builds its own SynthRig, so no note,
// pedal or ramp state leaks between tests. Events go in either by direct calls such as noteOn,
// which act at once without time passing, or as MIDI through render, which also advances envelopes
// and ramps. Results are read back from the pool voices, from the one-row source buffer, from the
// modulation channels and from the audio that render returns. Voice numbers in the expectations
// are pool indices, which follow press order on a fresh rig.
constexpr int C4 = 60, E4 = 64, G4 = 67, B4 = 71;

/** Everything a synthesiser needs, built and prepared as the processor does it. */
struct SynthRig
{
    // Runs after the member initialisers, so `tuning` is already registered when the voices
    // receive it. Voices are added first because the later loop fetches them back through voice
    // (i), and setVoices comes last because it resets a synthesiser that has to be prepared by
    // then.
    explicit SynthRig (double sampleRate = 44100.0, int blockSize = 512)
    {
        // The index passed to each voice equals its position in the pool, so voice (i) in a test
        // and pool index i mean the same voice.
        for (int i = 0; i < VantorSynthesiser::poolSize; ++i)
            synth.addVoice (new VantorVoice (i, synth, global, osc, filter, env, lfo, seq, sah, math, tuning));
        synth.addSound (new VantorSound());

        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
        // Of these channels the tests pin down 0 and 1 as the first two LFOs and 6 to 9 as the
        // four macros.
        globalMod.setSize (11, blockSize);
        sourceRow.setSize (1, 7);
        modCopy.setSize (16, blockSize);
        // setSize leaves new samples undefined, so the buffers are cleared before anything can
        // read them as modulation.
        globalMod.clear();
        sourceRow.clear();
        modCopy.clear();

        rack.prepare (spec);
        synth.prepare (spec);
        synth.setCurrentPlaybackSampleRate (sampleRate);
        // An AudioBlock only points into its buffer. These three buffers must therefore keep their
        // size from here on; render resizes `out` alone.
        synth.setSharedBlocks (juce::dsp::AudioBlock<float> (globalMod), juce::dsp::AudioBlock<float> (sourceRow),
                               juce::dsp::AudioBlock<float> (modCopy));

        // The voices share the modulation channels and the source row with the synthesiser, so a
        // value it writes there is the one they read. They are not given modCopy.
        for (int i = 0; i < VantorSynthesiser::poolSize; ++i)
        {
            voice (i).prepare (spec);
            voice (i).setSharedBlocks (juce::dsp::AudioBlock<float> (globalMod), juce::dsp::AudioBlock<float> (sourceRow));
        }

        // The default for tests that choose nothing: polyphonic, setting 6, which gives a
        // voiceCount of 12 and at most 8 counted voices.
        setVoices (6, 0);
    }

    // Pairs with the registration in the initialiser of `tuning`, so building many rigs in one run
    // does not pile up registered clients.
    ~SynthRig() { MTS_DeregisterClient (tuning); }

    /** As the processor's voice-configuration update. */
    void setVoices (int voicenumb, int mode)
    {
        global.synth_voicenumb = voicenumb;
        // Mode 0 is polyphonic, 1 mono and 2 legato.
        global.synth_voicemode = mode;
        // Resetting fades whatever still plays and empties the playing list, so no note started
        // under the old mode is carried into the new one.
        synth.reset();
        // The number of counted voices in mode 0 is voicenumb + 2, so this leaves four more for
        // voices that are fading: setting 0 gives a limit of 2 and a count of 6, setting 2 gives 4
        // and 8. The other modes use a fixed 5.
        synth.voiceCount = mode == 0 ? voicenumb + 6 : 5;
        synth.setVoiceMode (mode);
    }

    // The cast is unchecked and holds because the constructor adds nothing but VantorVoice
    // objects. The index must lie below poolSize.
    VantorVoice& voice (int i) { return *static_cast<VantorVoice*> (synth.getVoice (i)); }

    /** Renders n samples of `in` (1.0 by default) through the synthesiser with the given MIDI. */
    juce::AudioBuffer<float>& render (int n, const juce::MidiBuffer& midi = {}, float in = 0.0f)
    {
        // The last argument avoids reallocation when the buffer is already large enough. Old
        // contents are not kept, which is why both channels are filled below. The returned
        // reference is to this one buffer, so a result must be checked before the next render
        // overwrites it.
        out.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), in, n);
        // The synthesiser works on the buffer in place. With no voice playing, a constant input of
        // 1.0 therefore comes out as the master gain itself, sample by sample.
        synth.renderNextBlock (out, midi, 0, n);
        return out;
    }

    /** Pool indices of voices that sound (active, not fading after a take-over). */
    std::vector<int> sounding()
    {
        std::vector<int> r;
        // A voice that was taken over stays active until its short fade ends, so both conditions
        // are needed to count only real notes.
        for (int i = 0; i < VantorSynthesiser::poolSize; ++i)
            if (voice (i).isVoiceActive() && ! voice (i).isQuickReleasing())
                r.push_back (i);
        return r;
    }

    int voicePlaying (int note)
    {
        // Fading voices still report their old note and have to be skipped, or a stolen note would
        // look as if it still played. When several voices hold the note the lowest pool index
        // wins; -1 means none.
        for (int i = 0; i < VantorSynthesiser::poolSize; ++i)
            if (voice (i).getCurrentlyPlayingNote() == note && ! voice (i).isQuickReleasing())
                return i;
        return -1;
    }

    // Entries as the tests use them: 0 pitch wheel, 1 modulation wheel, 2 channel pressure, 3
    // velocity, 4 key position, 5 alternating sign, 6 a value from -1 up to but not including 1.
    float source (int entry) { return sourceRow.getSample (0, entry); }

    SynthGlobalData global;
    OscData osc;
    FilterData filter;
    EnvData env;
    LfoData lfo;
    StepSeqData seq;
    SahData sah;
    MathData math;
    MacroData macro;

    FxChainData chain;
    FxCompData comp; FxSvfData svf; EqData eq; FxFormantData formant; FxFshiftData fshift; FxGshiftData gshift;
    FxLofiData lofi; FxClipData clip; FxPhaserData phaser; FxChorusData chorus; FxFlangerData flanger;
    FxTrePanData trepan; FxCombData comb; FxDualCombData dualComb; FxEnvShaperData envShaper; FxDelayData delay;
    FxRevDelayData revDelay; FxModDelayData modDelay; FxReverbData reverb; FxPitchVerbData pitchVerb;
    FxLofiDelayData lofiDelay; FxOdDistData odDist; FxGrainDelayData grainDelay; FxUtilData util; FxGateData gate;
    ZuScopeSampleFifo scope;
    // Members are built in declaration order, so the effect data above must stay above the rack,
    // and the rack above `synth`, which takes it by name in its own initialiser.
    ZuRackFx_MainEngine rack { chain, { comp, svf, eq, formant, fshift, gshift, lofi, clip, phaser, chorus, flanger,
                                        trepan, comb, dualComb, envShaper, delay, revDelay, modDelay, reverb,
                                        pitchVerb, lofiDelay, odDist, grainDelay, util, gate, scope } };

    MTSClient* tuning = MTS_RegisterClient();
    VantorSynthesiser synth { global, chain, osc, filter, lfo, seq, sah, macro, rack };

    juce::AudioBuffer<float> globalMod, sourceRow, modCopy, out;
};

//==============================================================================
// Notes, voice modes and allocation

TEST (VantorSynthesiserNotes, PolyLimitFollowsTheVoiceSetting)
{
    SynthRig rig;
    rig.setVoices (0, 0);                               // polyphony 2
    EXPECT_EQ (rig.synth.voiceCount, 6);

    rig.synth.noteOn (1, C4, 0.8f);
    rig.synth.noteOn (1, E4, 0.8f);
    rig.synth.noteOn (1, G4, 0.8f);

    // Three voices are active here, but the fading one is left out of the count.
    EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 2);
    EXPECT_NE (rig.voicePlaying (G4), -1) << "the newest note sounds";
    EXPECT_EQ (rig.voicePlaying (C4), -1) << "the oldest held voice (lowest pool index) fades";
    EXPECT_TRUE (rig.voice (0).isQuickReleasing());
}

TEST (VantorSynthesiserNotes, SameKeyAgainReleasesTheFirstVoiceUnlessThePedalHoldsIt)
{
    for (const bool pedal : { false, true })
    {
        SCOPED_TRACE (pedal ? "pedal down" : "pedal up");
        SynthRig rig;

        rig.synth.noteOn (1, C4, 0.8f);
        // The pedal has to go down between the two presses: the first voice is then already
        // sustained when the same key arrives again.
        if (pedal)
            rig.synth.handleController (1, 64, 127);
        rig.synth.noteOn (1, C4, 0.8f);

        auto& first = rig.voice (0);
        EXPECT_EQ (rig.voice (1).getCurrentlyPlayingNote(), C4);
        EXPECT_TRUE (first.isVoiceActive());
        EXPECT_FALSE (first.isQuickReleasing()) << "a retrigger releases normally, it does not cut";
        // Stage 4 is the release. With the pedal up the first voice must have reached it, with the
        // pedal down it must not.
        EXPECT_EQ (first.getAmpEnvStage() == 4, ! pedal);
    }
}

TEST (VantorSynthesiserNotes, MonoHandsBackToTheNewestHeldKey)
{
    // Variant 0 returns to the key still held when the newest is let go; variant 1 does not.
    for (const int variant : { 0, 1 })
    {
        SCOPED_TRACE (variant);
        SynthRig rig;
        rig.setVoices (6, 1);
        rig.global.settings_monomode = variant;

        // The two velocities differ so that the check after the hand-back can tell which note-on
        // the velocity source follows.
        rig.synth.noteOn (1, C4, 0.3f);
        rig.synth.noteOn (1, E4, 0.9f);
        EXPECT_EQ (rig.sounding().size(), 1u) << "mono: the C voice fades as E starts";
        const int eVoice = rig.voicePlaying (E4);
        ASSERT_NE (eVoice, -1);

        rig.synth.noteOff (1, E4, 0.0f, true);

        if (variant == 0)
        {
            const int cVoice = rig.voicePlaying (C4);
            ASSERT_NE (cVoice, -1) << "C sounds again";
            EXPECT_TRUE (rig.voice (cVoice).isKeyDown());
            EXPECT_FLOAT_EQ (rig.source (3), 0.9f) << "with the velocity of the latest note-on";
        }
        else
        {
            EXPECT_EQ (rig.voicePlaying (C4), -1);
            // C never received a note-off, yet this variant forgets it, so nothing is left to hand
            // back to.
            EXPECT_TRUE (rig.synth.keyStack.empty());
        }
    }
}

TEST (VantorSynthesiserNotes, LegatoMovesOneVoiceWithoutRestartingItsEnvelopes)
{
    SynthRig rig;
    rig.setVoices (6, 2);

    rig.synth.noteOn (1, C4, 0.8f);
    // About 93 ms at 44.1 kHz, enough to leave the attack. A restarted envelope would then show as
    // a drop back to stage 1.
    rig.render (4096);
    const int v = rig.voicePlaying (C4);
    ASSERT_NE (v, -1);
    const int stageBefore = rig.voice (v).getAmpEnvStage();
    ASSERT_GE (stageBefore, 2) << "past the attack";

    rig.synth.noteOn (1, E4, 0.8f);
    EXPECT_EQ (rig.voicePlaying (E4), v) << "the same voice moves to E";
    EXPECT_EQ (rig.voice (v).getAmpEnvStage(), stageBefore) << "no envelope restart";
    EXPECT_EQ (rig.sounding().size(), 1u);

    rig.synth.noteOff (1, E4, 0.0f, true);
    EXPECT_EQ (rig.voicePlaying (C4), v) << "and back to the key still held";
    EXPECT_EQ (rig.voice (v).getAmpEnvStage(), stageBefore);

    rig.synth.noteOff (1, C4, 0.0f, true);
    EXPECT_EQ (rig.voice (v).getAmpEnvStage(), 4) << "the last key up releases normally";

    // A new phrase starts the envelopes afresh.
    rig.render (44100);
    // One second of rendering has let the released voice end, so no key and no sound is left from
    // the old phrase and G starts at the attack.
    rig.synth.noteOn (1, G4, 0.8f);
    EXPECT_EQ (rig.voice (rig.voicePlaying (G4)).getAmpEnvStage(), 1);
}

TEST (VantorSynthesiserNotes, SerialWrapsAndUnheardNoteOffsOnlyTouchTheLists)
{
    SynthRig rig;
    // One below the largest signed 32-bit value. The next note takes this serial and the counter
    // goes to 0 rather than on towards an overflow.
    rig.synth.noteOnSerial = 2147483646;
    rig.synth.noteOn (1, C4, 0.5f);
    EXPECT_EQ (rig.voice (0).serial, 2147483646);
    EXPECT_EQ (rig.synth.noteOnSerial, 0);

    // E was never pressed. Its note-off must leave C's voice, its key state and the playing list
    // as they are.
    rig.synth.noteOff (1, E4, 0.0f, true);
    EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 1);
    EXPECT_TRUE (rig.voice (0).isKeyDown());
    EXPECT_EQ (rig.synth.playingStack, std::vector<int> { C4 });
}

//==============================================================================
// Voice limit and stealing

TEST (VantorSynthesiserStealing, ReleasedVoicesAreChosenByNoteThenAge)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, bool>> notes;     // (note, released afterwards) in press order
        int expectedVictimNote;
        int expectedVictimPressIndex;                // which press of that note fades
    };

    // In the first case C4 and E4 are both released and E4, the higher, goes. In the second E4
    // (64) is again the highest released note, yet C4 (60) goes, because two released voices share
    // it, and of those two the earlier press fades.
    const Case cases[] = {
        { "highest released note", { { C4, true }, { E4, true }, { G4, false }, { B4, false } }, E4, 1 },
        { "oldest of a repeated released note", { { C4, true }, { C4, true }, { E4, true }, { G4, false } }, C4, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SynthRig rig;
        rig.setVoices (2, 0);                           // limit 4

        for (const auto& [note, release] : c.notes)
        {
            rig.synth.noteOn (1, note, 0.8f);
            if (release)
                rig.synth.noteOff (1, note, 0.0f, true);
        }

        // Nothing is rendered between the presses, so the released voices make no progress towards
        // their end and still fill the limit of 4.
        ASSERT_EQ (rig.synth.getActiveVoiceNumber(), 4);
        rig.synth.noteOn (1, 80, 0.8f);

        // Voices are taken in pool order, so the n-th press is pool voice n.
        EXPECT_TRUE (rig.voice (c.expectedVictimPressIndex).isQuickReleasing());
        EXPECT_EQ (rig.voice (c.expectedVictimPressIndex).getCurrentlyPlayingNote(), c.expectedVictimNote);
        // Five voices are active now: four counted and the one that fades.
        EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 4);
        EXPECT_NE (rig.voicePlaying (80), -1);
    }
}

TEST (VantorSynthesiserStealing, AFadingVoiceIsNotCountedNorChosenAgain)
{
    SynthRig rig;
    rig.setVoices (2, 0);

    for (int n : { C4, E4, G4, B4 })
        rig.synth.noteOn (1, n, 0.8f);
    rig.synth.noteOn (1, 80, 0.8f);                     // fades voice 0
    // Voice 0 still has the lowest index and is still active. If the choice did not skip fading
    // voices it would be picked twice and five notes would sound.
    rig.synth.noteOn (1, 82, 0.8f);                     // must fade voice 1, not voice 0 again

    EXPECT_TRUE (rig.voice (0).isQuickReleasing());
    EXPECT_TRUE (rig.voice (1).isQuickReleasing());
    EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 4);
}

TEST (VantorSynthesiserStealing, WithThePedalDownTheOldestSustainedNoteGoes)
{
    SynthRig rig;
    rig.setVoices (2, 0);

    rig.synth.noteOn (1, C4, 0.8f);
    // Pedal down puts the held C on the sustained list first. E, G and B follow when they are
    // played under the pedal, so list order is age order.
    rig.synth.handleController (1, 64, 127);
    for (int n : { E4, G4, B4 })
    {
        rig.synth.noteOn (1, n, 0.8f);
        rig.synth.noteOff (1, n, 0.0f, true);
    }
    ASSERT_EQ (rig.synth.sustainedNotes.front(), C4);

    rig.synth.noteOn (1, 80, 0.8f);
    // C's key is still down while the other three are up, so here the place in the list decides
    // and not the key state.
    EXPECT_TRUE (rig.voice (0).isQuickReleasing()) << "C, the oldest listed note, is retired";
    EXPECT_FALSE (rig.voice (1).isQuickReleasing());
    // The retired note must leave the list as well, or the next steal would look for a voice that
    // is already fading.
    EXPECT_EQ (rig.synth.sustainedNotes.front(), E4);
    EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 4);
    EXPECT_NE (rig.voicePlaying (80), -1);
}

TEST (VantorSynthesiserStealing, MonoAndLegatoHandOver)
{
    {
        SynthRig rig;
        rig.setVoices (6, 1);
        rig.synth.noteOn (1, C4, 0.8f);
        rig.synth.noteOn (1, E4, 0.8f);
        EXPECT_TRUE (rig.voice (0).isQuickReleasing()) << "mono: C fades quickly";
        EXPECT_EQ (rig.voicePlaying (E4), 1) << "a different voice plays E";
    }
    {
        SynthRig rig;
        rig.setVoices (6, 2);
        rig.synth.noteOn (1, C4, 0.8f);
        // Without a block in between the voice has only just entered its release, so it is certain
        // to be sounding when E arrives.
        rig.synth.noteOff (1, C4, 0.0f, true);          // releasing, still sounding
        rig.synth.noteOn (1, E4, 0.8f);                 // a new phrase
        EXPECT_TRUE (rig.voice (0).isQuickReleasing()) << "legato: a new phrase fades what still sounds";
        EXPECT_NE (rig.voicePlaying (E4), -1);
    }
}

TEST (VantorSynthesiserStealing, PanicMessagesReleaseALegatoVoice)
{
    // A legato voice ignores note-offs while a key is held; all-notes-off and all-sound-off
    // must still end it.
    for (int panic : { 123, 120 })
    {
        SCOPED_TRACE (panic);
        SynthRig rig;
        rig.setVoices (6, 2);
        rig.synth.noteOn (1, C4, 0.8f);
        rig.synth.noteOn (1, E4, 0.8f);
        // Sent as a MIDI event rather than by a direct call, so the message takes the same route
        // as in a running block.
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, panic, 0), 0);
        rig.render (64, midi);
        // 200 x 2048 samples are a little over nine seconds at 44.1 kHz, time for a normal release
        // to run out.
        for (int i = 0; i < 200; ++i)
            rig.render (2048);
        EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 0);
        // The flag has to fall too, or the next key would be taken as part of the old phrase.
        EXPECT_FALSE (rig.synth.legatoActive);
    }
}

TEST (VantorSynthesiserStealing, ResetAndStuckKeyRelease)
{
    SynthRig rig;
    rig.synth.noteOn (1, C4, 0.8f);
    rig.synth.noteOn (1, E4, 0.8f);
    // Starts the normal release on every sounding voice and marks its key as up. The second call
    // below then finds nothing to do.
    rig.synth.checkAndMakeOffActiveVoices();
    EXPECT_EQ (rig.voice (0).getAmpEnvStage(), 4);
    EXPECT_EQ (rig.voice (1).getAmpEnvStage(), 4);
    EXPECT_FALSE (rig.voice (0).isKeyDown()) << "released like a note-off, so later blocks leave it alone";
    rig.synth.checkAndMakeOffActiveVoices();
    EXPECT_EQ (rig.voice (0).getAmpEnvStage(), 4);

    // Unlike the call above, reset cuts to the quick fade, even for voices already in their normal
    // release.
    rig.synth.reset();
    EXPECT_TRUE (rig.voice (0).isQuickReleasing());
    EXPECT_TRUE (rig.voice (1).isQuickReleasing());
    EXPECT_TRUE (rig.synth.playingStack.empty());
}

//==============================================================================
// Controllers and note sources

TEST (VantorSynthesiserSources, WheelsAndPressureTakeTheirValues)
{
    SynthRig rig;

    // The value is (wheel - 8192) / 8192 times 0.99999744. For 16383 that is 0.99987793 x
    // 0.99999744 = 0.99987537, and the centre gives exactly 0.
    const std::pair<int, float> wheel[] = { { 8192, 0.0f }, { 0, -0.99999744f }, { 16383, 0.99987537f } };
    for (auto [value, expected] : wheel)
    {
        rig.synth.handlePitchWheel (1, value);
        EXPECT_FLOAT_EQ (rig.source (0), expected);
        EXPECT_FLOAT_EQ (rig.global.pitchBend, expected);
    }

    // 44.1 kHz: a four-step ramp, one step per message.
    rig.synth.handleController (1, 1, 127);
    // The target is 127 / 128 = 0.9921875, and one of four steps is 0.248046875. Three more
    // messages complete the ramp.
    EXPECT_FLOAT_EQ (rig.source (1), 0.248046875f);
    for (int i = 0; i < 3; ++i)
        rig.synth.handleController (1, 1, 127);
    EXPECT_FLOAT_EQ (rig.source (1), 0.9921875f);

    rig.synth.handleChannelPressure (1, 127);
    EXPECT_FLOAT_EQ (rig.source (2), 0.248046875f);

    // These clear only the entries in the source row. The smoothed values behind them survive, as
    // the refresh further down shows.
    rig.synth.clearModWheelSrcVal();
    rig.synth.clearChannelPressureSrcVal();
    EXPECT_EQ (rig.source (1), 0.0f);
    EXPECT_EQ (rig.source (2), 0.0f);

    // With the arpeggiator choice the per-block refresh restores the smoothed values.
    rig.global.settings_modsrc1 = 1;
    rig.global.settings_modsrc2 = 1;
    rig.render (64);
    EXPECT_FLOAT_EQ (rig.source (1), 0.9921875f);
    // Still one step of four: a rendered block republishes the smoothed pressure but does not move
    // it on, since the ramp advances by messages.
    EXPECT_FLOAT_EQ (rig.source (2), 0.248046875f);
    EXPECT_FLOAT_EQ (rig.global.pressureValue, 0.248046875f);
    EXPECT_FLOAT_EQ (rig.global.srcDisplayValues[1], 0.9921875f);
}

TEST (VantorSynthesiserSources, SustainLatchesOnlyAboveHalfPedal)
{
    SynthRig rig;
    rig.synth.noteOn (1, C4, 0.8f);

    rig.synth.handleController (1, 64, 10);
    EXPECT_FALSE (rig.synth.sustainOn);
    EXPECT_FALSE (rig.voice (0).isSustainPedalDown());

    // None of these controllers may latch the sustain pedal, even at full value.
    for (int cc : { 66, 67, 7 })
        rig.synth.handleController (1, cc, 127);
    EXPECT_FALSE (rig.voice (0).isSustainPedalDown());

    // 64 is enough to latch, and a key already held joins the sustained list at that moment.
    rig.synth.handleController (1, 64, 64);
    EXPECT_TRUE (rig.synth.sustainOn);
    EXPECT_TRUE (rig.voice (0).isSustainPedalDown());
    EXPECT_EQ (rig.synth.sustainedNotes, std::vector<int> { C4 });

    rig.synth.noteOff (1, C4, 0.0f, true);
    EXPECT_NE (rig.voice (0).getAmpEnvStage(), 4) << "held by the pedal";

    rig.synth.handleController (1, 64, 0);
    EXPECT_EQ (rig.voice (0).getAmpEnvStage(), 4) << "pedal up releases it";
    EXPECT_TRUE (rig.synth.sustainedNotes.empty());
}

TEST (VantorSynthesiserSources, RepeatedPedalMessagesNeverGrowTheListsPastTheirRoom)
{
    SynthRig rig;
    // Eight notes fill the default limit, so each pedal message finds the largest possible set of
    // held notes.
    for (int n = 0; n < 8; ++n)
        rig.synth.noteOn (1, 40 + n, 0.8f);

    const auto capacity = rig.synth.sustainedNotes.capacity();
    // If every message appended the held notes again, the list would reach 8000 entries.
    for (int i = 0; i < 1000; ++i)
        rig.synth.handleController (1, 64, 127);

    EXPECT_LE (rig.synth.sustainedNotes.size(), (size_t) VantorSynthesiser::heldListCapacity);
    // An unchanged capacity shows that the vector never reallocated, which matters for code that
    // runs while audio is rendered.
    EXPECT_EQ (rig.synth.sustainedNotes.capacity(), capacity);
}

TEST (VantorSynthesiserSources, PolyphonicPressureReachesTheLowerVoiceOnly)
{
    SynthRig rig;
    rig.synth.handleController (1, 64, 127);
    rig.synth.noteOn (1, C4, 0.8f);
    rig.synth.noteOn (1, C4, 0.8f);                     // pedal keeps the first; two voices on C
    ASSERT_EQ (rig.voice (1).getCurrentlyPlayingNote(), C4);

    rig.synth.handleAftertouch (1, C4, 127);
    EXPECT_NEAR (rig.voice (0).polyPressureValue, 1.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (rig.voice (0).polyPressureSmoother.getCurrentValue(), 0.0f) << "starts from 0, no step yet";
    // -1 is what a voice holds before any pressure has reached it, so the second voice on the same
    // note was left alone.
    EXPECT_FLOAT_EQ (rig.voice (1).polyPressureValue, -1.0f);
    EXPECT_TRUE (rig.synth.polyAftertouchActive);
}

TEST (VantorSynthesiserSources, SharedNoteSourcesRefreshOncePerChord)
{
    SynthRig rig;
    rig.global.settings_modsrcmpstate[3] = 0;           // velocity shared

    rig.synth.noteOn (1, C4, 0.5f);
    EXPECT_FLOAT_EQ (rig.source (3), 0.5f) << "the first note after start-up takes its own velocity";

    // Brings E to 100 samples after C, inside the window of 255 samples in which notes count as
    // one chord.
    rig.render (100);
    rig.synth.noteOn (1, E4, 0.9f);
    EXPECT_FLOAT_EQ (rig.source (3), 0.5f) << "same chord: the first velocity";

    // G comes 200 samples after E but 300 after C. That it refreshes shows the window runs from
    // the note that last set the value and is not extended by each new one.
    rig.render (200);
    rig.synth.noteOn (1, G4, 0.7f);
    EXPECT_FLOAT_EQ (rig.source (3), 0.7f) << "over 255 samples later: its own";

    // Per-voice sources take every note's values; alternate starts at +1.
    SynthRig fresh;
    fresh.synth.noteOn (1, 76, 0.5f);
    // Key position is (note - 64) / 64: 12 / 64 = 0.1875 for note 76 and -12 / 64 for note 52.
    EXPECT_FLOAT_EQ (fresh.source (4), 0.1875f);
    EXPECT_FLOAT_EQ (fresh.source (5), 1.0f);
    fresh.synth.noteOn (1, 52, 0.5f);
    EXPECT_FLOAT_EQ (fresh.source (4), -0.1875f);
    EXPECT_FLOAT_EQ (fresh.source (5), -1.0f);
    EXPECT_GE (fresh.source (6), -1.0f);
    EXPECT_LT (fresh.source (6), 1.0f);
}

//==============================================================================
// Block render

TEST (VantorSynthesiserRender, SharedUnitsRunOnlyWhenMono)
{
    SynthRig rig;
    // Marks the six unit channels with a value that a unit's own output would replace, so 5.0 left
    // after a render means that the unit did not run.
    auto poison = [&rig] { for (int c = 0; c < 6; ++c) juce::FloatVectorOperations::fill (rig.globalMod.getWritePointer (c), 5.0f, 64); };

    poison();
    rig.render (64);
    EXPECT_FALSE (rig.synth.engineMono[0]);
    EXPECT_EQ (rig.globalMod.getSample (0, 10), 5.0f) << "a poly LFO is not run by the synthesiser";

    rig.lfo.lfoUnits[0].lfoN_trig = 1;
    poison();
    rig.render (64);
    EXPECT_TRUE (rig.synth.engineMono[0]);
    EXPECT_FALSE (rig.synth.engineMono[1]);
    EXPECT_NE (rig.globalMod.getSample (0, 10), 5.0f) << "a mono LFO writes its channel";
    EXPECT_EQ (rig.globalMod.getSample (1, 10), 5.0f);

    // Set directly, without setVoices: the flags are worked out again in each block, so the mode
    // alone must turn all of them on, whatever the units' own trigger settings.
    rig.global.synth_voicemode = 1;
    rig.render (64);
    for (bool flag : rig.global.engineMonoFlags)
        EXPECT_TRUE (flag);
}

TEST (VantorSynthesiserRender, MacrosFillTheirChannels)
{
    SynthRig rig;
    rig.macro.macro1 = -0.5f;
    rig.macro.macro4 = 0.25f;
    rig.render (64);

    // The first and last samples agree, so the macro fills the whole block as a constant instead
    // of ramping towards its value.
    EXPECT_FLOAT_EQ (rig.globalMod.getSample (6, 0), -0.5f);
    EXPECT_FLOAT_EQ (rig.globalMod.getSample (6, 63), -0.5f);
    EXPECT_FLOAT_EQ (rig.globalMod.getSample (9, 63), 0.25f);
    // Channel 7 belongs to the second macro, which this test leaves at its default.
    EXPECT_FLOAT_EQ (rig.globalMod.getSample (7, 10), 0.0f);
}

TEST (VantorSynthesiserRender, SilentUntilTheFirstBoostValueThenFadesIn)
{
    SynthRig rig;                                       // 44.1 kHz: 30 ms = 1322 steps
    juce::SharedResourcePointer<VantorTables> tables;
    // Read from the table the synthesiser uses, at the volume setting the rig starts with, so the
    // expected gains do not depend on how the table is built.
    const float unity = tables->table[VantorTables::masterVolume] (0.5f);

    auto& silent = rig.render (2048, {}, 1.0f);
    EXPECT_EQ (silent.getMagnitude (0, 2048), 0.0f) << "boost ramps start at 0";

    rig.global.boostChanged = true;                     // first value: off
    auto& rising = rig.render (2048, {}, 1.0f);
    // The first output sample already carries one step of the ramp. Sample 660 therefore has 661
    // of 1322 steps, exactly half, and sample 1321 is the first at the full value.
    EXPECT_NEAR (rising.getSample (0, 0), unity / 1322.0f, 1.0e-6f);
    EXPECT_NEAR (rising.getSample (1, 660), unity * 661.0f / 1322.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (rising.getSample (0, 1321), unity);
    EXPECT_FLOAT_EQ (rising.getSample (0, 2047), unity);
    // The render consumes the flag; a ramp starts only when someone sets it again.
    EXPECT_FALSE (rig.global.boostChanged);

    rig.global.synth_masterboost = true;
    rig.global.boostChanged = true;
    auto& boosted = rig.render (2048, {}, 1.0f);
    // The boost factor 1.9952623 is +6 dB. The ramp runs from 1 to that factor, so halfway the
    // gain is 1 + 0.9952623 / 2 = 1.4976 times the volume.
    EXPECT_NEAR (boosted.getSample (0, 660), unity * (1.0f + 0.9952623f * 661.0f / 1322.0f), 1.0e-4f);
    EXPECT_FLOAT_EQ (boosted.getSample (1, 2047), unity * 1.9952623f);

    // Without a new boost value the ramps are left alone.
    rig.global.synth_masterboost = false;
    // The setting is off again but the flag was not raised, so the boosted gain stays.
    EXPECT_FLOAT_EQ (rig.render (256, {}, 1.0f).getSample (0, 255), unity * 1.9952623f);
}

TEST (VantorSynthesiserRender, MasterVolumeRampsAndLimiter)
{
    SynthRig rig;
    juce::SharedResourcePointer<VantorTables> tables;
    const float unity = tables->table[VantorTables::masterVolume] (0.5f);
    // Without a first boost value the output would stay silent and the volume checks below would
    // measure nothing. The 4096 samples that follow outlast the 1322-step ramp.
    rig.global.boostChanged = true;
    rig.render (4096, {}, 1.0f);

    rig.global.synth_mastervol = 0.0f;                  // silence, reached linearly over 1322 samples
    auto& fading = rig.render (2048, {}, 1.0f);
    EXPECT_NEAR (fading.getSample (0, 660), unity * (1.0f - 661.0f / 1322.0f), 1.0e-4f);
    // Covers samples 1321 to 2020: from the last step of the ramp on, the output must be exactly
    // zero and not merely small.
    EXPECT_EQ (fading.getMagnitude (1321, 700), 0.0f);

    rig.global.synth_mastervol = 0.5f;
    rig.render (4096, {}, 1.0f);
    rig.global.synth_masterlim = true;
    // Only the second half is measured, which leaves the limiter 4096 samples to settle on the
    // louder input.
    auto& limited = rig.render (8192, {}, 1.5f);
    EXPECT_LT (limited.getMagnitude (4096, 4096), 1.0f) << "the limiter holds the output below full scale";

    rig.global.synth_masterlim = false;
    EXPECT_FLOAT_EQ (rig.render (256, {}, 1.5f).getSample (0, 100), 1.5f * unity);
}

TEST (VantorSynthesiserRender, TracksTheNewestVoiceUntilItEnds)
{
    SynthRig rig;
    // About 22 samples at 44.1 kHz, so the released voice ends well within the blocks rendered
    // below.
    rig.env.envelopes[0].rel = 0.0f;                     // 0.5 ms release

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, C4, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, E4, 0.8f), 0);
    rig.render (512, midi);
    EXPECT_EQ (rig.global.currentVoiceIndex, 1);

    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, E4), 0);
    rig.render (512, midi);
    // Gives the synthesiser a further block in which to notice that the tracked voice has ended. C
    // keeps sounding, but the choice of a new voice to track shows only after the next render.
    rig.render (512);
    EXPECT_EQ (rig.synth.getActiveVoiceNumber(), 1) << "the released voice has ended";
    EXPECT_EQ (rig.synth.noteOnSerial, 0) << "tracking lost: the serial count starts over";

    rig.render (512);
    EXPECT_EQ (rig.global.currentVoiceIndex, 0) << "the highest voice still sounding is tracked next";
    for (int k = 13; k <= 16; ++k)
        EXPECT_EQ (rig.global.srcDisplayValues[(size_t) k], 0.0f);
}

TEST (VantorSynthesiserRender, DisplayListsAreHandedOverByTheirFlags)
{
    SynthRig rig;
    rig.render (64);
    EXPECT_TRUE (rig.lfo.lfoUnits[0].traceReady);
    EXPECT_TRUE (rig.seq.traceReady);
    EXPECT_TRUE (rig.osc.vecTraceReady);
    EXPECT_FALSE (rig.lfo.traceRecording);

    // A marker standing in for recorded data: if it survives the render, the list was neither
    // cleared nor appended to while its flag was up.
    rig.lfo.lfoUnits[0].phaseTrace.push_back (0.5f);
    rig.render (64);
    EXPECT_EQ (rig.lfo.lfoUnits[0].phaseTrace.size(), 1u) << "kept until the editor has taken it";

    rig.lfo.lfoUnits[0].traceReady = false;            // the editor took the data
    rig.render (64);
    EXPECT_TRUE (rig.lfo.lfoUnits[0].phaseTrace.empty());
    EXPECT_TRUE (rig.osc.pdDispChanged) << "no key held: the PD display is set back";

    // With no voice the display gets the plain parameter values, in the same form as a voice
    // hands them over: Y without the range applied.
    rig.osc.oscUnits[0].synth_pdosc_yN.value = 0.6f;
    rig.osc.oscUnits[0].synth_pdoscN_yrange.value = 2.0f;
    rig.render (64);
    // The range of 2 makes the difference visible: with the range applied this would read 1.2
    // instead of 0.6.
    EXPECT_FLOAT_EQ (rig.osc.oscUnits[0].pdDispY, 0.6f);
    EXPECT_FLOAT_EQ (rig.osc.oscUnits[0].pdDispYRange, 2.0f);
}

TEST (VantorSynthesiserRender, EachLfoTraceIsHandedOverByItsOwnFlag)
{
    SynthRig rig;
    rig.render (64);
    auto& first = rig.lfo.lfoUnits[0];
    auto& second = rig.lfo.lfoUnits[1];

    // The editor has taken LFO 1's trace but not yet LFO 2's, which it may be reading now.
    second.phaseTrace.assign ({ 0.25f, 0.5f });
    // Lowering only this flag frees only this list. The second list holds known values, so any
    // write to it would show.
    first.traceReady = false;
    rig.render (64);
    EXPECT_EQ (second.phaseTrace, (std::vector<float> { 0.25f, 0.5f })) << "a trace still marked ready is the editor's";
    EXPECT_TRUE (first.traceReady) << "LFO 1 recorded a new block";

    second.traceReady = false;
    // The roles are swapped: the first list now gets the marker while its flag is up, and the
    // second is free to be recorded again.
    first.phaseTrace.assign ({ 0.75f });
    rig.render (64);
    EXPECT_TRUE (second.traceReady);
    EXPECT_NE (second.phaseTrace, (std::vector<float> { 0.25f, 0.5f })) << "LFO 2's old trace was cleared";
    EXPECT_EQ (first.phaseTrace, (std::vector<float> { 0.75f })) << "and LFO 1's, still ready, kept";
}

TEST (VantorSynthesiserRender, NoAllocationWhileNotesComeAndGo)
{
    SynthRig rig;
    const auto capacity = rig.synth.playingStack.capacity();

    // 600 note-ons without a single note-off, one per sample, cycling through notes 30 to 89 ten
    // times. Every note after the eighth has to steal, and the playing list has to stay within its
    // reserved room.
    juce::MidiBuffer midi;
    for (int i = 0; i < 600; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 30 + i % 60, 0.8f), i);
    rig.render (1024, midi);

    EXPECT_EQ (rig.synth.playingStack.capacity(), capacity);
    EXPECT_LE (rig.synth.playingStack.size(), (size_t) VantorSynthesiser::heldListCapacity);
    // 8 is the limit for the rig's default setting of 6.
    EXPECT_LE (rig.synth.getActiveVoiceNumber(), 8);
}
}
