// The microtuning client: equal temperament without a tuning master, the master's table with
// one, the choice of library, and a note rendered by the processor under a master that
// doubles every frequency.
#include "plugin/PluginProcessor.h"
#include "synth/MTSClient.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
/** The fake master library built beside the tests; empty when this build does not have it. */
std::string fakeMasterPath()
{
#ifdef VANTOR_FAKE_MTS_LIBRARY
    return VANTOR_FAKE_MTS_LIBRARY;
#else
    const char* fromEnvironment = std::getenv ("VANTOR_FAKE_MTS_LIBRARY");
    return fromEnvironment != nullptr ? fromEnvironment : "";
#endif
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave the helper and the test would carry on. It belongs at the top of a test, before a library
// is chosen.
#define REQUIRE_FAKE_MASTER()                                                      \
    if (fakeMasterPath().empty())                                                  \
        GTEST_SKIP() << "the fake tuning master library is not part of this build"

constexpr const char* missingLibrary = "/nonexistent/vantor/libMTS.so";

/** Names the master library for the clients registered while it lives; restores the
    variable afterwards. The connection is made by the first client of the process, so
    every client of an earlier scope must be gone before the next scope registers one. */
class MasterLibraryChoice
{
public:
    explicit MasterLibraryChoice (const std::string& path)
    {
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv (variable))
            previous = old;
        setenv (variable, path.c_str(), 1);
    }

    ~MasterLibraryChoice()
    {
        // An empty optional means the variable was not set at all, which is different from set but
        // empty, so it is removed again in that case.
        if (previous)
            setenv (variable, previous->c_str(), 1);
        else
            unsetenv (variable);
    }

private:
    static constexpr const char* variable = "VANTOR_MTS_LIBRARY";
    std::optional<std::string> previous;
};

/** A client that deregisters itself. */
struct ScopedClient
{
    MTSClient* client = MTS_RegisterClient();
    ~ScopedClient() { MTS_DeregisterClient (client); }
    double ratio (int note, int channel = -1) const { return MTS_RetuningAsRatio (client, (char) note, (char) channel); }
};

/** The fake master's test controls, reached in the copy the client has opened. */
struct FakeMasterControls
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so the controls
    // act on the same copy, and the same data, as the client. A client must therefore be
    // registered first; otherwise the handle is null and loaded() is false.
    explicit FakeMasterControls (const std::string& path)
        : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD))
    {
        if (handle == nullptr)
            return;
        registeredClients = reinterpret_cast<int (*)()> (dlsym (handle, "FakeTuningMaster_RegisteredClients"));
        setConnected = reinterpret_cast<void (*) (bool)> (dlsym (handle, "FakeTuningMaster_SetConnected"));
        setFrequency = reinterpret_cast<void (*) (int, double)> (dlsym (handle, "FakeTuningMaster_SetFrequency"));
        reset = reinterpret_cast<void (*)()> (dlsym (handle, "FakeTuningMaster_Reset"));
    }

    ~FakeMasterControls()
    {
        if (handle == nullptr)
            return;
        // The reset has to run before dlclose, while this object's handle still keeps the library
        // and its functions in memory.
        if (reset != nullptr)
            reset();
        dlclose (handle);
    }

    bool loaded() const { return handle != nullptr && registeredClients && setConnected && setFrequency && reset; }

    void* handle;
    int (*registeredClients)() = nullptr;
    void (*setConnected) (bool) = nullptr;
    void (*setFrequency) (int, double) = nullptr;
    void (*reset)() = nullptr;
};

double equalTemperedHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** Fundamental of a steady tone in Hz: the shortest lag whose normalised autocorrelation comes
    within 10 % of the best one, refined by a parabola through its neighbours. */
double measuredPitch (const std::vector<float>& x, double rate, double lowestHz = 40.0, double highestHz = 4000.0)
{
    const int minLag = (int) (rate / highestHz);
    const int maxLag = (int) (rate / lowestHz);
    // The search also reads lag maxLag + 1, so the window stops where i + lag reaches the last
    // sample. For 24000 samples at 48 kHz, maxLag is 1200 and the window 22799.
    const int window = (int) x.size() - maxLag - 1;
    if (window <= 0)
        return 0.0;

    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < window; ++i)
        {
            xy += (double) x[(size_t) i] * x[(size_t) (i + lag)];
            xx += (double) x[(size_t) i] * x[(size_t) i];
            yy += (double) x[(size_t) (i + lag)] * x[(size_t) (i + lag)];
        }
        r[(size_t) lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
    }

    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double a = r[(size_t) lag - 1], b = r[(size_t) lag], c = r[(size_t) lag + 1];
        // A periodic tone correlates almost as well at two or three periods as at one, so taking
        // the highest peak could land an octave or more too low. The first local peak within 10 %
        // of the best is the period itself.
        if (b >= 0.9 * best && b >= a && b >= c)
        {
            const double curve = a - 2.0 * b + c;
            // This is the vertex of the parabola through the three points: 0.98, 1.0 and 0.99 give
            // 0.5 x -0.01 / -0.03, about 0.17 of a lag towards the larger neighbour. Whole lags
            // are too coarse: 880 Hz at 48 kHz is 54.55 samples, and lags 54 and 55 read as 888.9
            // and 872.7 Hz.
            const double shift = curve != 0.0 ? 0.5 * (a - c) / curve : 0.0;
            return rate / (lag + shift);
        }
    }
    return 0.0;
}

/** Plays one note on a freshly built processor and returns the left channel of the held note. */
std::vector<float> renderNote (int note, double rate, int seconds = 1)
{
    constexpr int block = 256;
    // The processor is built here and destroyed on return, so any client it registers lives
    // entirely within the library choice of the caller, and the next render can connect to another
    // library.
    auto processor = std::make_unique<VantorAudioProcessor>();
    processor->setRateAndBufferSizeDetails (rate, block);
    processor->prepareToPlay (rate, block);

    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, block);
    for (int done = 0; done < (int) rate * seconds; done += block)
    {
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        // processBlock works in place, so the buffer still holds the last block's output and has
        // to be emptied before each call.
        buffer.clear();
        processor->processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    processor->releaseResources();
    return left;
}
} // namespace

TEST (MTSClient, WithoutAMasterLibraryEveryNoteOnEveryChannelKeepsEqualTemperament)
{
    // The choice is declared before the client, so the variable is set when the client registers,
    // and the client is gone before the variable is restored.
    const MasterLibraryChoice none (missingLibrary);
    const ScopedClient c;

    ASSERT_NE (c.client, nullptr);
    EXPECT_STREQ (c.client->scaleName, "12-TET");
    EXPECT_NEAR (c.client->noteFreqs[0], 8.1757989156, 1.0e-9);
    EXPECT_NEAR (c.client->noteFreqs[69], 440.0, 1.0e-12);
    EXPECT_NEAR (c.client->noteFreqs[127], 12543.8539514, 1.0e-7);
    // Reading the table directly does not count as a query; the flag turns true only once a ratio
    // has been asked for, as checked at the end.
    EXPECT_FALSE (c.client->freqQueried);

    for (int channel : { -1, 0, 15, 16, 127, -128 })
        for (int note = -128; note < 128; ++note)
            ASSERT_NEAR (c.ratio (note, channel), 1.0, 1.0e-14) << "note " << note << ", channel " << channel;

    EXPECT_TRUE (c.client->freqQueried);
}

TEST (MTSClient, TheQueryRecordsWhetherItsChannelWasAMidiChannel)
{
    const MasterLibraryChoice none (missingLibrary);
    const ScopedClient c;

    // One client serves all five queries, so the false after a true shows that the flag is written
    // anew by each query. Channels 0 to 15 count as MIDI channels; -1, the default of ratio, does
    // not.
    for (auto [channel, ok] : { std::pair { -1, false }, { 0, true }, { 15, true }, { 16, false }, { 127, false } })
    {
        c.ratio (60, channel);
        EXPECT_EQ (c.client->freqChannelOk, ok) << "channel " << channel;
        EXPECT_FALSE (c.client->filterChannelOk);
    }
}

TEST (MTSClient, ANullClientIsInTuneAndDeregistersAsNothing)
{
    for (int note : { 0, 69, 127, -1 })
        EXPECT_EQ (MTS_RetuningAsRatio (nullptr, (char) note, (char) -1), 1.0);
    MTS_DeregisterClient (nullptr);
}

TEST (MTSClient, AFileThatIsNotAMasterLibraryLeavesEqualTemperament)
{
    const auto notALibrary = juce::File::createTempFile (".so");
    notALibrary.replaceWithText ("not a shared object");

    // A real shared object without the entry points: the C maths library the fixture links.
    void* libm = dlopen ("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    Dl_info info {};
    // dladdr names the file that cos was loaded from. The path is copied into a string before
    // dlclose, because the name belongs to the loader. It stays empty if the library cannot be
    // found, and the loop then skips it.
    const std::string libmPath = libm != nullptr && dladdr (dlsym (libm, "cos"), &info) != 0 ? info.dli_fname : "";
    if (libm != nullptr)
        dlclose (libm);

    for (const std::string& path : { std::string (missingLibrary), notALibrary.getFullPathName().toStdString(),
                                     std::string ("/tmp"), libmPath })
    {
        if (path.empty())
            continue;
        // Each pass has its own choice and client, and the client is gone at the end of the pass,
        // so the next path is really tried rather than the earlier connection kept.
        const MasterLibraryChoice choice (path);
        const ScopedClient c;
        for (int note : { 0, 60, 127 })
            EXPECT_NEAR (c.ratio (note), 1.0, 1.0e-14) << path;
    }

    notALibrary.deleteFile();
}

TEST (MTSClient, AConnectedMasterThatDoublesEveryFrequencyRetunesEveryNoteByTwo)
{
    REQUIRE_FAKE_MASTER();
    const MasterLibraryChoice fake (fakeMasterPath());
    const ScopedClient c;
    const FakeMasterControls master (fakeMasterPath());
    ASSERT_TRUE (master.loaded());

    for (int channel : { -1, 0, 9 })
        for (int note = 0; note < 128; ++note)
            ASSERT_NEAR (c.ratio (note, channel), 2.0, 1.0e-13) << "note " << note << ", channel " << channel;
}

TEST (MTSClient, ClientsRegisterWithTheMasterLibraryAndDeregisterFromIt)
{
    REQUIRE_FAKE_MASTER();
    const MasterLibraryChoice fake (fakeMasterPath());
    auto first = std::make_unique<ScopedClient>();
    // The controls hold their own handle on the library, so the count can still be read after the
    // last client has deregistered and the answer is 0.
    const FakeMasterControls master (fakeMasterPath());
    ASSERT_TRUE (master.loaded());
    EXPECT_EQ (master.registeredClients(), 1);

    {
        const ScopedClient second;
        EXPECT_EQ (master.registeredClients(), 2);
        EXPECT_NEAR (second.ratio (60), 2.0, 1.0e-13);
    }
    EXPECT_EQ (master.registeredClients(), 1);

    first.reset();
    EXPECT_EQ (master.registeredClients(), 0);
}

TEST (MTSClient, TheMastersLaterChangesAndItsConnectionAreSeenAtEveryQuery)
{
    REQUIRE_FAKE_MASTER();
    const MasterLibraryChoice fake (fakeMasterPath());
    const ScopedClient c;
    const FakeMasterControls master (fakeMasterPath());
    ASSERT_TRUE (master.loaded());

    master.setFrequency (60, equalTemperedHz (60) * 1.5);
    EXPECT_NEAR (c.ratio (60), 1.5, 1.0e-13);

    master.setConnected (false);
    // Note 60 returns to 1.0 although its entry in the master was set to 1.5: while the master is
    // disconnected, its table is not used at all.
    EXPECT_NEAR (c.ratio (60), 1.0, 1.0e-14);
    EXPECT_NEAR (c.ratio (61), 1.0, 1.0e-14);

    master.setConnected (true);
    EXPECT_NEAR (c.ratio (61), 2.0, 1.0e-13);
}

TEST (MTSClient, NotesKeepTheirLowSevenBits)
{
    REQUIRE_FAKE_MASTER();
    const MasterLibraryChoice fake (fakeMasterPath());
    const ScopedClient c;
    const FakeMasterControls master (fakeMasterPath());
    ASSERT_TRUE (master.loaded());

    // Notes 127 and 0 get ratios of 3 and 0.5, unlike the 2 of their neighbours, so a wrongly
    // folded note number would show.
    master.setFrequency (127, equalTemperedHz (127) * 3.0);
    master.setFrequency (0, equalTemperedHz (0) * 0.5);

    EXPECT_NEAR (c.ratio (-1), 3.0, 1.0e-13);     // 0xFF is note 127
    EXPECT_NEAR (c.ratio (-128), 0.5, 1.0e-13);   // 0x80 is note 0
    // The char -70 is 0xBA, or 186, and its low seven bits are 58.
    EXPECT_NEAR (c.ratio (-69 - 1), c.ratio (58), 1.0e-15);
}

TEST (MTSClient, ATableEntryThatIsNoFrequencyKeepsThatNoteInTune)
{
    REQUIRE_FAKE_MASTER();
    const MasterLibraryChoice fake (fakeMasterPath());
    const ScopedClient c;
    const FakeMasterControls master (fakeMasterPath());
    ASSERT_TRUE (master.loaded());

    for (double broken : { 0.0, -440.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        master.setFrequency (64, broken);
        EXPECT_NEAR (c.ratio (64), 1.0, 1.0e-14) << broken;
        // The neighbouring note keeps its ratio of 2, so a bad entry affects its own note and does
        // not disconnect the master.
        EXPECT_NEAR (c.ratio (65), 2.0, 1.0e-13);
    }
}

TEST (MTSClient, TheLibraryIsChosenWhenTheFirstClientRegistersAndKeptWhileAnyLives)
{
    REQUIRE_FAKE_MASTER();
    auto none = std::make_unique<MasterLibraryChoice> (missingLibrary);
    auto early = std::make_unique<ScopedClient>();
    // This restores the variable while early is still registered, so the choice of the fake
    // library below meets a process that has already settled on no library.
    none.reset();

    const MasterLibraryChoice fake (fakeMasterPath());
    {
        const ScopedClient late;   // the process is already connected: to no library
        EXPECT_NEAR (late.ratio (60), 1.0, 1.0e-14);
    }

    early.reset();   // the last client is gone: the next one looks again
    const ScopedClient fresh;
    EXPECT_NEAR (fresh.ratio (60), 2.0, 1.0e-13);
}

// A listener's check through the whole synthesiser: the played note's pitch.
TEST (MTSClient, UnderAMasterThatDoublesEveryFrequencyAProcessorPlaysEachNoteAnOctaveUp)
{
    REQUIRE_FAKE_MASTER();
    constexpr double rate = 48000.0;

    for (int note : { 45, 57, 69 })
    {
        double plain = 0.0, doubled = 0.0;
        {
            const MasterLibraryChoice none (missingLibrary);
            const auto out = renderNote (note, rate);
            // Samples 12000 to 36000 are the stretch from 0.25 to 0.75 seconds, which leaves out
            // the start of the note. Both renders use the same stretch.
            plain = measuredPitch ({ out.begin() + 12000, out.begin() + 36000 }, rate);
        }
        {
            const MasterLibraryChoice fake (fakeMasterPath());
            const auto out = renderNote (note, rate);
            doubled = measuredPitch ({ out.begin() + 12000, out.begin() + 36000 }, rate);
        }

        const double expected = equalTemperedHz (note);
        EXPECT_NEAR (plain, expected, 0.005 * expected) << "note " << note << " without a master";
        // The tolerance is 1 % of the undoubled pitch, so 0.5 % of the expected one: 4.4 Hz around
        // 880 Hz for note 69.
        EXPECT_NEAR (doubled, 2.0 * expected, 0.01 * expected) << "note " << note << " under the fake master";
    }
}
