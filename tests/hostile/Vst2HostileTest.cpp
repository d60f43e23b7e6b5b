// The built plug-in binary, loaded the way a host loads it and sent every dispatcher opcode a
// host may send, with valid and with odd arguments. Links none of the plug-in's code: what is
// tested is the binary interface itself.
#include "tests/hostile/Vst2TestHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <atomic>
#include <limits>
#include <random>
#include <type_traits>
#include <thread>

namespace
{
using namespace vst2host;

struct HostileVst2 : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_NE (Library::get().handle, nullptr) << VANTOR_PLUGIN_PATH << ": " << ::dlerror();
        ASSERT_NE (Library::get().entry, nullptr);
    }
};

TEST_F (HostileVst2, IdentityAndFixedAnswers)
{
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    EXPECT_EQ (in.effect->magic, kEffectMagic);
    EXPECT_EQ (in.effect->numParams, 2239);
    EXPECT_EQ (in.effect->numOutputs, 2);
    EXPECT_NE (in.effect->flags & effFlagsIsSynth, 0);
    EXPECT_NE (in.effect->flags & effFlagsProgramChunks, 0);

    EXPECT_FALSE (in.text (effGetEffectName, 0).empty());
    EXPECT_FALSE (in.text (effGetVendorString, 0).empty());
    EXPECT_FALSE (in.text (effGetProductString, 0).empty());
    EXPECT_GT (in.dispatch (effGetVstVersion), 0);
    EXPECT_EQ (in.dispatch (effGetPlugCategory), kPlugCategSynth);

    // The questions hosts ask with the answers they need, and nonsense that must get "no".
    EXPECT_EQ (in.dispatch (effCanDo, 0, 0, (void*) "receiveVstMidiEvent"), 1);
    EXPECT_EQ (in.dispatch (effCanDo, 0, 0, (void*) "receiveVstEvents"), 1);
    const std::string longText (10000, 'x');
    for (const char* odd : { "", "no such thing", "receiveVstMidiEventX", longText.c_str() })
        EXPECT_LE (in.dispatch (effCanDo, 0, 0, (void*) odd), 0) << odd;
}

// A question asked with no text at all gets "don't know" (0) from the guard in front of the
// dispatcher, whichever of the two entry names the host loaded the plug-in through; a question
// with its text still reaches the plug-in.
TEST_F (HostileVst2, CanDoWithoutATextIsRefused)
{
    for (const char* name : { "VSTPluginMain", "main" })
    {
        SCOPED_TRACE (name);
        const auto entry = reinterpret_cast<AEffect* (*) (audioMasterCallback)> (::dlsym (Library::get().handle, name));
        ASSERT_NE (entry, nullptr);
        Instance in (entry);
        ASSERT_NE (in.effect, nullptr);
        EXPECT_EQ (in.dispatch (effCanDo, 0, 0, nullptr), 0);
        EXPECT_EQ (in.dispatch (effCanDo, 0, 0, (void*) "receiveVstEvents"), 1);
    }
}

TEST_F (HostileVst2, ParameterAndProgramTextQueriesInAndOutOfRange)
{
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    const int n = in.effect->numParams;

    for (int i = -2; i < n + 2; ++i)
    {
        const auto name = in.text (effGetParamName, i);
        in.text (effGetParamLabel, i);
        in.text (effGetParamDisplay, i);
        if (i >= 0 && i < n)
            EXPECT_FALSE (name.empty()) << "parameter " << i;

        VstParameterProperties props {};
        in.dispatch (effGetParameterProperties, i, 0, &props);
        in.dispatch (effCanBeAutomated, i);
    }

    // Values from the host, in range and far outside; what comes back is always 0..1.
    // (Non-finite and negative values for every parameter: the sweep below.)
    std::mt19937 rng (1540);
    const float odd[] = { -1.0f, 2.0f, 1.0e9f, -0.0f, -1.0e9f, 1.0f };
    for (int i = 0; i < n; ++i)
    {
        in.effect->setParameter (in.effect, i, (i % 7 == 0) ? odd[(size_t) i % 6] : std::uniform_real_distribution<float> (0, 1) (rng));
        const float v = in.effect->getParameter (in.effect, i);
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << "parameter " << i << " reads back " << v;
    }

    for (int program : { 0, -1, 1, 1000 })
    {
        in.dispatch (effSetProgram, 0, program);
        in.text (effGetProgramNameIndexed, program);
        EXPECT_EQ (in.dispatch (effGetProgram), 0);
    }
    std::string longName (300, 'n');
    in.dispatch (effSetProgramName, 0, 0, longName.data());
    in.text (effGetProgramName, 0);
    for (int pin : { -1, 0, 1, 2, 99 })
    {
        VstPinProperties pins {};
        in.dispatch (effGetInputProperties, pin, 0, &pins);
        in.dispatch (effGetOutputProperties, pin, 0, &pins);
    }
}

// Values no host should send, through the binary's own entry points: NaN, both infinities and
// negative numbers for every parameter, and for the sample rate and block size. A parameter
// clamps a negative value to 0 and takes its default for a value that is no number (what a
// fresh instance reads back); a rate or size the engine cannot run at leaves the instance's
// preparation and state as they were. The audio stays finite and bounded throughout, and a
// note still plays and ends afterwards.
TEST_F (HostileVst2, NonFiniteAndNegativeValuesForEveryParameterRateAndBlockSize)
{
    Instance fresh;
    ASSERT_NE (fresh.effect, nullptr);
    const int n = fresh.effect->numParams;
    std::vector<float> defaults ((size_t) n);
    for (int i = 0; i < n; ++i)
        defaults[(size_t) i] = fresh.effect->getParameter (fresh.effect, i);

    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    in.send ({ { 0x90, 60, 100, 0 } });

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float value; bool isDefault; } odd[] = {
        { nan, true }, { -nan, true }, { inf, true }, { -inf, true },
        { -0.5f, false }, { -1.0e-30f, false }, { -std::numeric_limits<float>::max(), false },
    };
    std::mt19937 rng (1542);
    for (const auto& o : odd)
    {
        SCOPED_TRACE (o.value);
        int wrong = 0;
        for (int i = 0; i < n; ++i)
        {
            in.effect->setParameter (in.effect, i, std::uniform_real_distribution<float> (0.2f, 0.8f) (rng));
            in.effect->setParameter (in.effect, i, o.value);
            const float v = in.effect->getParameter (in.effect, i);
            const float expected = o.isDefault ? defaults[(size_t) i] : 0.0f;
            if (! (v == expected) && wrong++ < 5)
                ADD_FAILURE() << "parameter " << i << " reads back " << v << ", not " << expected;
            if (i % 64 == 63)
                ASSERT_TRUE (in.process (256)) << "after parameter " << i;
        }
        EXPECT_EQ (wrong, 0);
        ASSERT_TRUE (in.process (256));
    }

    // The state the sweeps left saves and restores as itself.
    const auto swept = in.chunk();
    {
        Instance other;
        other.restore (swept);
        EXPECT_TRUE (sameChunk (other.chunk(), swept));
    }

    // Back to a playable sound, then rates and sizes that cannot be run at: a rate is refused
    // (the instance keeps playing as prepared), a size counts as the smallest; the state is
    // untouched either way.
    in.restore (fresh.chunk());
    in.start (48000.0f, 256);
    const auto before = in.chunk();
    for (float rate : { nan, inf, -inf, -48000.0f, -1.0e-30f, -std::numeric_limits<float>::max(), 48000.0f })
        for (int block : { 256, -256, 0, std::numeric_limits<int>::min() })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, block " + std::to_string (block));
            in.dispatch (effMainsChanged, 0, 0);
            in.dispatch (effSetSampleRate, 0, 0, nullptr, rate);
            in.dispatch (effSetBlockSize, 0, block);
            in.dispatch (effMainsChanged, 0, 1);
            in.peak = 0.0f;
            in.send ({ { 0x90, 64, 100, 0 } });
            ASSERT_TRUE (in.process (256));
            ASSERT_TRUE (in.process (256));
            EXPECT_GT (in.peak, 0.01f) << "the note plays at the preparation kept";
            in.send ({ { 0x80, 64, 0, 0 } });
            ASSERT_TRUE (in.process (256));
        }
    EXPECT_TRUE (sameChunk (in.chunk(), before)) << "a refused rate changes nothing in the state";

    in.start (48000.0f, 256);
    in.releaseAll();
    EXPECT_LT (in.renderFor (3.0), 1.0e-4f) << "no note sticks";
    in.stop();
}

TEST_F (HostileVst2, SpeakerArrangementsBypassPrecisionAndUnknownOpcodes)
{
    Instance in;
    ASSERT_NE (in.effect, nullptr);

    auto arrangement = [] (int type, int channels)
    {
        VstSpeakerArrangement a {};
        a.type = type;
        a.numChannels = channels;
        return a;
    };

    const struct { int type, channels; } offers[] = {
        { kSpeakerArrStereo, 2 }, { kSpeakerArrMono, 1 }, { kSpeakerArr51, 6 }, { kSpeakerArrEmpty, 0 },
        { kSpeakerArrUserDefined, 8 }, { 12345, -3 },
    };
    for (const auto& offer : offers)
    {
        auto inArr = arrangement (offer.type, offer.channels), outArr = arrangement (offer.type, offer.channels);
        in.dispatch (effSetSpeakerArrangement, 0, (VstIntPtr) &inArr, &outArr);
    }
    in.dispatch (effSetSpeakerArrangement, 0, 0, nullptr);
    VstSpeakerArrangement* gotIn = nullptr;
    VstSpeakerArrangement* gotOut = nullptr;
    in.dispatch (effGetSpeakerArrangement, 0, (VstIntPtr) &gotIn, &gotOut);

    for (int precision : { 1, 0, 7, -1 })
        in.dispatch (effSetProcessPrecision, 0, precision);
    in.dispatch (effSetTotalSampleToProcess, 0, 0);
    in.dispatch (effSetTotalSampleToProcess, 0, -100);
    in.dispatch (effSetPanLaw, 0, 0, nullptr, 0.5f);
    in.dispatch (effSetEditKnobMode, 0, 2);
    in.dispatch (effKeysRequired);
    in.dispatch (effGetTailSize);
    in.dispatch (effIdle);
    in.dispatch (effEditIdle);
    in.dispatch (effGetNumMidiInputChannels);
    in.dispatch (effGetNumMidiOutputChannels);
    in.dispatch (effGetCurrentMidiProgram, 0, 0, nullptr);
    in.dispatch (effHasMidiProgramsChanged);
    in.dispatch (effBeginSetProgram);
    in.dispatch (effEndSetProgram);
    in.dispatch (effVendorSpecific, 0x12345678, 99, nullptr, 1.0f);
    char buffer[512] {};
    in.dispatch (effShellGetNextPlugin, 0, 0, buffer);

    // Opcodes that do not exist, and the offline and variable-rate ones nobody supports.
    for (int opcode : { -1, -1000, (int) effNumOpcodes + 80, 1000, (int) effOfflineNotify, (int) effOfflinePrepare, (int) effOfflineRun, (int) effProcessVarIo })
        in.dispatch (opcode, 3, 7, nullptr, 0.5f);

    // Bypassed and back, with a note held through it: always finite, and it plays again after.
    in.start (48000.0f, 256);
    in.send ({ { 0x90, 60, 100, 0 } });
    EXPECT_TRUE (in.process (256));
    in.dispatch (effSetBypass, 0, 1);
    in.send ({ { 0x90, 64, 100, 10 } });
    in.renderFor (0.1);
    in.dispatch (effSetBypass, 0, 0);
    in.renderFor (0.1);
    EXPECT_GT (in.peak, 0.01f);
    in.releaseAll();
    EXPECT_LT (in.renderFor (3.0), 1.0e-4f) << "no note sticks after bypass";
    in.stop();
}

TEST_F (HostileVst2, SuspendResumeRatesBlocksAndMalformedEvents)
{
    Instance in;
    ASSERT_NE (in.effect, nullptr);

    // Processing before any resume, and with no rate or size ever set.
    EXPECT_TRUE (in.process (64));
    EXPECT_TRUE (in.process (0));

    for (float rate : { 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f })
        for (int block : { 1, 7, 64, 512, 4096 })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, block " + std::to_string (block));
            in.start (rate, block);
            in.send ({ { 0x90, 60, 100, 0 }, { 0x90, 67, 100, block - 1 } });
            ASSERT_TRUE (in.process (block));
            // Longer than promised, then nothing at all.
            ASSERT_TRUE (in.process (block * 3 + 1));
            ASSERT_TRUE (in.process (0));
            in.releaseAll();
            ASSERT_TRUE (in.process (block));
            in.stop();
        }

    // Odd rates and sizes: the host's mistake must not become a crash.
    // (Non-finite and negative rates: the sweep above.)
    for (float rate : { 0.0f, 1.0f, 1.0e7f })
    {
        in.dispatch (effSetSampleRate, 0, 0, nullptr, rate);
        in.dispatch (effSetBlockSize, 0, 0);
        in.dispatch (effMainsChanged, 0, 1);
        EXPECT_TRUE (in.process (16)) << rate << " Hz";
        in.dispatch (effMainsChanged, 0, 0);
    }

    // Malformed event lists: an empty list, events at offsets outside the block, unknown types,
    // an empty system-exclusive dump (a null dump is a separate finding, below).
    in.start (48000.0f, 256);
    VstEvents empty {};
    in.dispatch (effProcessEvents, 0, 0, &empty);
    in.send ({ { 0x90, 60, 100, -5 }, { 0x90, 62, 100, 100000 }, { 0x80, 61, 0, 3 }, { 0xff, 0xff, 0xff, 0 } });
    VstMidiSysexEvent sysexEmpty {};
    std::vector<char> dump { (char) 0xf0, 0x7d, (char) 0xf7 };
    sysexEmpty.type = kVstSysExType; sysexEmpty.byteSize = sizeof (VstMidiSysexEvent); sysexEmpty.dumpBytes = 0; sysexEmpty.sysexDump = dump.data();
    VstEvent unknown {};
    unknown.type = 99;
    unknown.byteSize = sizeof (VstEvent);
    struct { VstInt32 numEvents; VstIntPtr reserved; VstEvent* events[2]; } list { 2, 0, { (VstEvent*) &sysexEmpty, &unknown } };
    in.dispatch (effProcessEvents, 0, 0, &list);
    EXPECT_TRUE (in.process (256));
    in.releaseAll();
    EXPECT_LT (in.renderFor (3.0), 1.0e-4f) << "no note sticks";
    in.stop();
}

namespace switchedOff
{
enum class Outputs { both, firstLeftOut, twoOnOneBuffer, none };

/** One block of `frames` into channels filled with 0.5 first, as `shape` hands them over; the
    largest magnitude then in the channels given (infinity for a sample that is not finite). */
template <typename Sample>
float blockPeak (AEffect* effect, Outputs shape, int frames)
{
    std::vector<Sample> left ((size_t) frames, (Sample) 0.5), right ((size_t) frames, (Sample) 0.5);
    Sample* channels[2] = { shape == Outputs::firstLeftOut ? nullptr : left.data(),
                            shape == Outputs::twoOnOneBuffer ? left.data() : right.data() };
    Sample** outputs = shape == Outputs::none ? nullptr : channels;
    if constexpr (std::is_same_v<Sample, float>)
        effect->processReplacing (effect, outputs, outputs, frames);
    else
        effect->processDoubleReplacing (effect, outputs, outputs, frames);

    float peak = 0.0f;
    for (const auto* channel : { &left, &right })
        if (shape == Outputs::both || (shape == Outputs::firstLeftOut && channel == &right)
            || (shape == Outputs::twoOnOneBuffer && channel == &left))
            for (const auto x : *channel)
                peak = std::isfinite ((double) x) ? std::max (peak, (float) std::abs (x)) : std::numeric_limits<float>::infinity();
    return peak;
}
} // namespace switchedOff

// Blocks a host renders while the instance is switched off: before its first resume, after a
// suspend (which frees what the block path renders through), in single and double precision,
// into channels the host left out. Each block writes silence into every channel it is handed,
// with events sent beside it, and does not switch the instance on by itself; once the host
// resumes it, it plays. Switched on, a channel left out, one buffer for both channels or no
// channel list is no crash either, in blocks longer than the host said they would be.
TEST_F (HostileVst2, BlocksWhileSwitchedOffAreSilentAndReadNothingFreed)
{
    using namespace switchedOff;
    const struct Case
    {
        const char* what;
        bool suspendedAfterPlaying;
        bool doublePrecision;
        Outputs outputs;
    } cases[] = {
        { "before the first resume", false, false, Outputs::both },
        { "before the first resume, double precision", false, true, Outputs::both },
        { "after a suspend", true, false, Outputs::both },
        { "after a suspend, double precision", true, true, Outputs::both },
        { "after a suspend, a channel left out", true, false, Outputs::firstLeftOut },
        { "after a suspend, no channel list", true, false, Outputs::none },
        { "after a suspend, double precision, no channel list", true, true, Outputs::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Instance in;
        ASSERT_NE (in.effect, nullptr);
        in.dispatch (effSetProcessPrecision, 0, c.doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
        in.dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
        in.dispatch (effSetBlockSize, 0, 256);
        if (c.suspendedAfterPlaying)
        {
            in.dispatch (effMainsChanged, 0, 1);
            in.send ({ { 0x90, 60, 100, 0 } });
            for (int b = 0; b < 4; ++b)
                c.doublePrecision ? blockPeak<double> (in.effect, Outputs::both, 256) : blockPeak<float> (in.effect, Outputs::both, 256);
            in.dispatch (effMainsChanged, 0, 0);
        }

        for (int b = 0; b < 8; ++b)
        {
            in.send ({ { 0x90, 64 + b, 100, 0 } });
            const auto peak = c.doublePrecision ? blockPeak<double> (in.effect, c.outputs, 256)
                                                : blockPeak<float> (in.effect, c.outputs, 256);
            EXPECT_EQ (peak, 0.0f) << "block " << b << " while switched off";
        }

        in.dispatch (effSetProcessPrecision, 0, kVstProcessPrecision32);
        in.start (48000.0f, 256);
        in.send ({ { 0x90, 72, 100, 0 } });
        in.renderFor (0.1);
        EXPECT_GT (in.peak, 0.01f) << "no note sounds once resumed";
        in.stop();
    }

    // Switched on, blocks of the size set and far longer, and sizes no host should set.
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    for (const int blockSize : { 256, 64, 0, -5 })
    {
        SCOPED_TRACE ("block size " + std::to_string (blockSize));
        in.start (48000.0f, blockSize);
        in.send ({ { 0x90, 60, 100, 0 } });
        for (const int frames : { 256, 8192 })
        {
            EXPECT_LE (blockPeak<float> (in.effect, Outputs::firstLeftOut, frames), 30.0f);
            EXPECT_LE (blockPeak<float> (in.effect, Outputs::twoOnOneBuffer, frames), 30.0f);
            blockPeak<float> (in.effect, Outputs::none, frames);
            blockPeak<double> (in.effect, Outputs::firstLeftOut, frames);
            blockPeak<double> (in.effect, Outputs::none, frames);
        }
        in.stop();
    }
}

// A host that closes an instance twice, and calls it again after the close through what it kept
// of it (the pointer and the functions it read once): the second close and every later call go
// nowhere, a take hands over nothing, and a block renders silence; other instances play on.
TEST_F (HostileVst2, AnInstanceClosedTwiceAndCalledAfterItsCloseAnswersNothing)
{
    Instance other;
    ASSERT_NE (other.effect, nullptr);
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    in.send ({ { 0x90, 60, 100, 0 } });
    EXPECT_TRUE (in.process (256));

    auto* effect = in.effect;
    const auto dispatcher = effect->dispatcher;
    const auto process = effect->processReplacing;
    in.close();
    EXPECT_EQ (dispatcher (effect, effClose, 0, 0, nullptr, 0.0f), 0);
    void* data = nullptr;
    EXPECT_EQ (dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f), 0);
    EXPECT_EQ (data, nullptr);
    EXPECT_EQ (dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f), 0);
    std::vector<float> left (256, 0.5f), right (256, 0.5f);
    float* outputs[2] = { left.data(), right.data() };
    process (effect, outputs, outputs, 256);
    for (const auto* channel : { &left, &right })
        EXPECT_TRUE (std::all_of (channel->begin(), channel->end(), [] (float x) { return x == 0.0f; })) << "not silence";
    EXPECT_EQ (dispatcher (effect, effClose, 0, 0, nullptr, 0.0f), 0);

    other.start (48000.0f, 256);
    other.send ({ { 0x90, 60, 100, 0 } });
    other.renderFor (0.1);
    EXPECT_GT (other.peak, 0.01f);
    other.stop();
}

// An empty system-exclusive dump with no data pointer is dropped before the plug-in's event
// intake, which would otherwise read the dump's first byte.
TEST_F (HostileVst2, AnEmptySysexDumpWithoutDataIsSurvived)
{
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    VstMidiSysexEvent sysex {};
    sysex.type = kVstSysExType;
    sysex.byteSize = sizeof (VstMidiSysexEvent);
    sysex.dumpBytes = 0;
    sysex.sysexDump = nullptr;
    struct { VstInt32 numEvents; VstIntPtr reserved; VstEvent* events[2]; } list { 1, 0, { (VstEvent*) &sysex, nullptr } };
    in.dispatch (effProcessEvents, 0, 0, &list);
    EXPECT_TRUE (in.process (256));
    in.stop();
}

// Event lists no host should send. The malformed entries are dropped and the rest is delivered
// as sent: the note in each list must sound, the processed block stays finite, and a list too
// long for one filtered pass (a bad entry first, the note last) loses none of its good events.
TEST_F (HostileVst2, MalformedEventListsDeliverTheirWellFormedEvents)
{
    std::vector<char> dump { (char) 0xf0, 0x7d, 0x01, (char) 0xf7 };
    auto sysex = [&dump] (int bytes, bool withData, int byteSize = (int) sizeof (VstMidiSysexEvent))
    {
        VstMidiSysexEvent e {};
        e.type = kVstSysExType;
        e.byteSize = byteSize;
        e.dumpBytes = bytes;
        e.sysexDump = withData ? dump.data() : nullptr;
        return e;
    };
    auto midi = [] (int status, int data1, int data2, int byteSize = (int) sizeof (VstMidiEvent))
    {
        VstMidiEvent e {};
        e.type = kVstMidiType;
        e.byteSize = byteSize;
        e.midiData[0] = (char) status;
        e.midiData[1] = (char) data1;
        e.midiData[2] = (char) data2;
        return e;
    };

    // Every event any case points at; `Slot` picks one, or none for a null entry.
    VstMidiSysexEvent sysexes[] = { sysex (0, false), sysex (3, false), sysex (-5, true), sysex (-5, false),
                                    sysex (0, false, -1), sysex (3, false, 1 << 30) };
    VstMidiEvent notes[] = { midi (0x90, 60, 100), midi (0x90, 60, 100, 0), midi (0x90, 60, 100, -1),
                             midi (0x80, 100, 0) };
    enum Slot { none, emptyNoData, lengthNoData, negativeWithData, negativeNoData, oddSizeEmpty,
                oddSizeNoData, note, noteSizeZero, noteSizeNegative, harmlessNoteOff };
    auto pointerFor = [&] (Slot s) -> VstEvent*
    {
        if (s == none)
            return nullptr;
        if (s >= note)
            return reinterpret_cast<VstEvent*> (&notes[s - note]);
        return reinterpret_cast<VstEvent*> (&sysexes[s - emptyNoData]);
    };

    std::vector<Slot> longList (600, harmlessNoteOff);
    longList.front() = none;
    longList.back() = note;

    const struct Case
    {
        const char* what;
        std::vector<Slot> slots;
        int count;   // numEvents as the host states it; -1 means slots.size()
        bool sounds;
    } cases[] = {
        { "null entries around a note", { none, note, none }, -1, true },
        { "sysex with a length but no data", { lengthNoData, note }, -1, true },
        { "empty sysex without data", { emptyNoData, note }, -1, true },
        { "sysex with a negative length", { negativeWithData, negativeNoData, note }, -1, true },
        { "nonsense byte sizes", { oddSizeEmpty, noteSizeZero, oddSizeNoData, noteSizeNegative }, -1, true },
        { "negative count", { note }, -1000, false },
        { "longer than one filtered pass", longList, -1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Instance in;
        ASSERT_NE (in.effect, nullptr);
        in.start (48000.0f, 256);

        const int count = c.count == -1 ? (int) c.slots.size() : c.count;
        std::vector<char> storage (sizeof (VstEvents) + c.slots.size() * sizeof (VstEvent*));
        auto* list = reinterpret_cast<VstEvents*> (storage.data());
        list->numEvents = count;
        for (size_t i = 0; i < c.slots.size(); ++i)
            list->events[i] = pointerFor (c.slots[i]);

        in.dispatch (effProcessEvents, 0, 0, list);
        in.renderFor (0.1);
        if (c.sounds)
            EXPECT_GT (in.peak, 0.01f) << "the well-formed note was lost";
        else
            EXPECT_LT (in.peak, 1.0e-4f) << "nothing was to be played";
        in.stop();
    }

    // No list at all: refused, and the next block is still fine.
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 256);
    EXPECT_EQ (in.dispatch (effProcessEvents, 0, 0, nullptr), 0);
    EXPECT_TRUE (in.process (256));
    in.stop();
}

TEST_F (HostileVst2, ChunksRoundTripAcrossInstancesAndDamagedOnesAreSurvived)
{
    Instance a;
    ASSERT_NE (a.effect, nullptr);
    a.start (48000.0f, 256);
    std::mt19937 rng (1541);
    for (int i = 0; i < a.effect->numParams; i += 3)
        a.effect->setParameter (a.effect, i, std::uniform_real_distribution<float> (0, 1) (rng));
    a.send ({ { 0x90, 60, 100, 0 } });
    a.renderFor (0.1);

    // A fresh instance's shape tables hold zeros that any restore raises to the table floor;
    // one restore of its own chunk first puts them where every later restore leaves them.
    a.restore (a.chunk());

    // Saved with a note sounding, restored into a fresh instance, saved again: the same bytes.
    const auto saved = a.chunk();
    ASSERT_GT (saved.size(), 100u);
    {
        Instance b;
        b.restore (saved);
        EXPECT_TRUE (sameChunk (b.chunk(), saved));
        EXPECT_TRUE (sameChunk (b.chunk (1), a.chunk (1))) << "the preset form agrees as well";
    }

    // Damaged chunks and nonsense arguments, with the note still held.
    std::vector<std::vector<char>> damaged;
    damaged.emplace_back (saved.begin(), saved.begin() + 8);
    damaged.emplace_back (saved.begin(), saved.begin() + (long) saved.size() / 2);
    auto flipped = saved;
    for (int k = 0; k < 20; ++k)
        flipped[rng() % flipped.size()] ^= (char) (1 << (rng() % 8));
    damaged.push_back (flipped);
    damaged.push_back (std::vector<char> (5000, (char) 0xff));
    for (auto& d : damaged)
    {
        a.restore (d);
        EXPECT_TRUE (a.process (256));
        const auto now = a.chunk();
        Instance c;
        c.restore (now);
        EXPECT_TRUE (sameChunk (c.chunk(), now)) << "the state a damaged chunk left saves and restores as itself";
    }
    a.dispatch (effSetChunk, 0, 0, nullptr);
    a.dispatch (effSetChunk, 0, 100, nullptr);
    a.dispatch (effSetChunk, 0, -1, (void*) saved.data());
    EXPECT_TRUE (a.process (256));
    a.stop();
}

// Restoring a state is no edit of the user's: hosts record every automation report as one (for
// their undo, and to mark the project modified). The plug-in reports none of the restored values
// and asks the host once to read them all again; a chunk that does not load tells it nothing and
// leaves the values. The instance plays meanwhile.
TEST_F (HostileVst2, ARestoredChunkIsReportedAsOneDisplayUpdateAndNoEdits)
{
    std::vector<char> saved, preset;
    std::vector<float> values;
    {
        Instance a;
        ASSERT_NE (a.effect, nullptr);
        for (int i = 0; i < a.effect->numParams; i += 97)   // set as a host sets them: no report back
            a.effect->setParameter (a.effect, i, (float) ((i * 7919) % 1000) / 1000.0f);
        saved = a.chunk();
        preset = a.chunk (1);
        for (int i = 0; i < a.effect->numParams; ++i)
            values.push_back (a.effect->getParameter (a.effect, i));
    }
    ASSERT_GT (saved.size(), 100u);

    struct Case { const char* what; std::vector<char> bytes; int isPreset; int displayUpdates; };
    const Case cases[] = {
        { "the host's state", saved, 0, 1 },
        { "the preset form", preset, 1, 1 },
        { "a truncated chunk", std::vector<char> (saved.begin(), saved.begin() + (long) saved.size() / 2), 0, 0 },
        { "garbage", std::vector<char> (5000, (char) 0xff), 0, 0 },
    };
    auto& counts = HostCallCounts::get();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Instance b;
        ASSERT_NE (b.effect, nullptr);
        b.start (48000.0f, 256);
        b.send ({ { 0x90, 60, 100, 0 } });
        EXPECT_TRUE (b.process (256));
        std::vector<float> before;
        for (int i = 0; i < b.effect->numParams; ++i)
            before.push_back (b.effect->getParameter (b.effect, i));

        counts.start();
        b.restore (c.bytes, c.isPreset);
        counts.counting = false;

        EXPECT_EQ (counts[audioMasterAutomate], 0);
        EXPECT_EQ (counts[audioMasterBeginEdit], 0);
        EXPECT_EQ (counts[audioMasterEndEdit], 0);
        EXPECT_EQ (counts[audioMasterUpdateDisplay], c.displayUpdates);

        std::vector<float> after;
        for (int i = 0; i < b.effect->numParams; ++i)
            after.push_back (b.effect->getParameter (b.effect, i));
        EXPECT_TRUE (after == (c.displayUpdates > 0 ? values : before)) << "the restored values, or the previous ones";
        EXPECT_TRUE (b.process (256));
        b.stop();
    }
}

// What the host restores or sets again itself is no edit: its state, its program, its own values
// set again as it read them or rounded as it stores them (six significant digits) reach the host
// as no automation report, and the restores as one request to read the values again. The same
// holds for a host that answers 0 to every call, and the instance plays on.
TEST_F (HostileVst2, WhatTheHostRestoresOrSetsAgainReportsNoEditEvenToAHostThatAnswersNothing)
{
    std::vector<char> saved, defaults;
    {
        Instance a;
        ASSERT_NE (a.effect, nullptr);
        defaults = a.chunk (1);
        for (int i = 0; i < a.effect->numParams; i += 89)
            a.effect->setParameter (a.effect, i, (float) ((i * 104729) % 1000) / 1000.0f);
        saved = a.chunk();
    }
    ASSERT_GT (saved.size(), 100u);

    const auto setAgain = [] (Instance& in, bool rounded)
    {
        for (int i = 0; i < in.effect->numParams; ++i)
        {
            const float v = in.effect->getParameter (in.effect, i);
            in.effect->setParameter (in.effect, i, rounded ? std::stof (std::to_string (v).substr (0, 8)) : v);
        }
    };

    struct Case { const char* what; std::function<void (Instance&)> run; int displayUpdates; };
    const Case cases[] = {
        { "the host's state", [&] (Instance& in) { in.restore (saved); }, 1 },
        { "the host's program", [&] (Instance& in) { in.restore (defaults, 1); }, 1 },
        { "the same program again: nothing changes", [&] (Instance& in) { in.restore (defaults, 1); }, 0 },
        { "a program chosen", [] (Instance& in) { in.dispatch (effSetProgram, 0, 0); }, 0 },
        { "its values set again as read", [&] (Instance& in) { setAgain (in, false); }, 0 },
        { "its values set again rounded", [&] (Instance& in) { setAgain (in, true); }, 0 },
    };
    auto& counts = HostCallCounts::get();
    for (const bool answersNothing : { false, true })
    {
        counts.answersNothing = answersNothing;
        Instance b;
        ASSERT_NE (b.effect, nullptr);
        b.start (48000.0f, 256);
        b.send ({ { 0x90, 60, 100, 0 } });
        EXPECT_TRUE (b.process (256));
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.what) + (answersNothing ? ", to a host that answers nothing" : ""));
            counts.start();
            c.run (b);
            counts.counting = false;
            EXPECT_TRUE (counts.automated().empty()) << counts.automated().size() << " values reported as edits";
            EXPECT_EQ (counts[audioMasterBeginEdit], 0);
            EXPECT_EQ (counts[audioMasterUpdateDisplay], c.displayUpdates);
            EXPECT_TRUE (b.process (256));
        }
        b.stop();
    }
    counts.answersNothing = false;
}

// A host that keeps parameter values as text with six significant digits sets them again when it
// reopens a project. Each equals the plug-in's own to those digits and leaves it as it was: the
// state is the same to the bit, so a later preset load reports only what the file changes. A
// value that differs within those digits is the host's own, and is taken.
TEST_F (HostileVst2, ValuesTheHostStoredWithSixDigitsLeaveThePlugInsOwnAsTheyWere)
{
    Instance in;
    ASSERT_NE (in.effect, nullptr);
    for (int i = 0; i < in.effect->numParams; i += 7)
        in.effect->setParameter (in.effect, i, (float) ((i * 104729) % 100000) / 99999.0f);
    const auto saved = in.chunk();

    std::vector<float> own ((size_t) in.effect->numParams);
    int roundedDiffer = 0;
    for (int i = 0; i < in.effect->numParams; ++i)
    {
        own[(size_t) i] = in.effect->getParameter (in.effect, i);
        char stored[32];
        std::snprintf (stored, sizeof (stored), "%.6g", (double) own[(size_t) i]);
        const float fromHost = std::strtof (stored, nullptr);
        roundedDiffer += fromHost != own[(size_t) i] ? 1 : 0;
        in.effect->setParameter (in.effect, i, fromHost);
    }
    ASSERT_GT (roundedDiffer, 100) << "the fixture must hold values that six digits do not keep";

    int moved = 0;
    for (int i = 0; i < in.effect->numParams; ++i)
        moved += in.effect->getParameter (in.effect, i) != own[(size_t) i] ? 1 : 0;
    EXPECT_EQ (moved, 0) << "values the host set as it stored them moved the plug-in's own";
    EXPECT_TRUE (sameChunk (saved, in.chunk()));

    // Within the six digits, a value is the host's change: one or two units of the sixth
    // significant digit away is another value, at every magnitude (a tolerance of five digits,
    // or an absolute one, would take it for the plug-in's own); the value rounded to six digits
    // is the plug-in's own.
    const int index = 4;   // the master volume: continuous
    struct Probe { float value; double units; bool moves; };
    const Probe probes[] = {
        { 0.734512f, 1.0, true },  { 0.734512f, -2.0, true },  { 0.734512f, 0.4, false },
        { 0.0734512f, 1.0, true }, { 0.0734512f, -1.0, true }, { 0.0734512f, -0.4, false },
        { 0.00734512f, 1.0, true }, { 0.00734512f, 2.0, true }, { 0.00734512f, 0.4, false },
        { 0.000734512f, -1.0, true }, { 0.000734512f, 0.4, false },
    };
    for (const auto& probe : probes)
    {
        SCOPED_TRACE ("the plug-in's " + std::to_string (probe.value) + ", the host's " + std::to_string (probe.units)
                      + " units of the sixth digit away");
        in.effect->setParameter (in.effect, index, probe.value);
        const float before = in.effect->getParameter (in.effect, index);
        const double unit = std::pow (10.0, std::floor (std::log10 ((double) before)) - 5.0);
        in.effect->setParameter (in.effect, index, (float) ((double) before + probe.units * unit));
        const float after = in.effect->getParameter (in.effect, index);
        if (probe.moves)
            EXPECT_NE (after, before);
        else
            EXPECT_EQ (after, before);
    }
}

TEST_F (HostileVst2, EditorOpenAndCloseWithoutADisplay)
{
    // A server-side render host has no display; the plug-in must refuse or cope, not crash.
    const char* display = std::getenv ("DISPLAY");
    const std::string previous = display != nullptr ? display : "";
    ::unsetenv ("DISPLAY");

    Instance in;
    ASSERT_NE (in.effect, nullptr);
    in.start (48000.0f, 512);
    for (int round = 0; round < 3; ++round)
    {
        ERect* rect = nullptr;
        in.dispatch (effEditGetRect, 0, 0, &rect);
        in.dispatch (effEditOpen, 0, 0, nullptr);
        in.dispatch (effEditIdle);
        EXPECT_TRUE (in.process (512));
        in.dispatch (effEditClose);
        in.dispatch (effEditClose);   // twice: some hosts do
    }
    in.stop();

    if (! previous.empty())
        ::setenv ("DISPLAY", previous.c_str(), 1);
}

// Opening and closing from several threads at once is what a crash of this test once caught:
// the framework's client keeps its library lifetime in a plain counter and hands its message
// thread to whichever thread is opening an instance, so two opens or closes at once could delete
// the message manager under the running message thread. The dispatch guard puts them in a line.
TEST_F (HostileVst2, InstancesInParallelThreadsLeaveNoThreadBehind)
{
    { Instance warmUp; }   // the framework's shared threads start with the first instance
    const int before = vantor::test::settledValue (threadCount, [] { std::this_thread::sleep_for (std::chrono::milliseconds (5)); });

    const int workers = 4, rounds = longRun() ? 10 : 2;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back ([&, w]
        {
            for (int r = 0; r < rounds; ++r)
            {
                Instance in;
                if (in.effect == nullptr) { ++failures; continue; }
                in.start (w % 2 == 0 ? 44100.0f : 96000.0f, 128);
                for (int b = 0; b < 50; ++b)
                {
                    if (b % 10 == 0)
                        in.send ({ { 0x90 | w, 48 + w * 3, 100, b % 128 } });
                    if (! in.process (128))
                        ++failures;
                }
                const auto chunk = in.chunk();
                in.restore (chunk);
                in.stop();
            }
        });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (threadsSettleTo (before), before);
}
} // namespace
