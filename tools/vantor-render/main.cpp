// vantor-render: a small command-line VST 2.4 host that loads a plug-in, reports on it,
// renders MIDI through it into a WAV file and round-trips its state. Run with --help.

#include <algorithm>
#include "tools/vantor-render/BlockRenderer.h"
#include "tools/vantor-render/MidiEventQueue.h"
#include "tools/vantor-render/MidiFileReader.h"
#include "tools/vantor-render/RenderOptions.h"
#include "tools/vantor-render/TemporaryHome.h"
#include "tools/vantor-render/Vst2Plugin.h"
#include "tools/vantor-render/WavWriter.h"

#if VANTOR_RENDER_HAS_X11
 #include "tools/vantor-render/EditorWindow.h"
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vantor::render;

namespace
{
constexpr std::size_t maxChunkFileBytes = 256u * 1024u * 1024u;
// Added after the last event when no render length is given, which leaves time for notes to ring
// out.
constexpr double defaultTailSeconds = 1.0;
constexpr int blocksPerCycle = 8;
constexpr double editorSeconds = 1.0;
constexpr double editorCycleSeconds = 0.1;

using FilePtr = std::unique_ptr<std::FILE, int (*) (std::FILE*)>;

// Reads the file in 64 KiB pieces and tests the size after each one, so the limit is passed by at
// most one buffer before it throws. An empty file is an error because run() takes an empty vector
// to mean that no state was asked for.
std::vector<std::uint8_t> readChunkFile (const std::string& path)
{
    FilePtr f (std::fopen (path.c_str(), "rb"), &std::fclose);

    if (f == nullptr)
        throw std::runtime_error ("cannot read state chunk file '" + path + "': " + std::strerror (errno));

    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];

    while (true)
    {
        const auto n = std::fread (buffer, 1, sizeof (buffer), f.get());
        bytes.insert (bytes.end(), buffer, buffer + n);

        if (bytes.size() > maxChunkFileBytes)
            throw std::runtime_error ("state chunk file '" + path + "' is larger than 256 MiB");

        // A short read means end of file or an error, and the ferror test after the loop tells
        // them apart. A file of exactly 65536 bytes takes a second read, which returns 0.
        if (n < sizeof (buffer))
            break;
    }

    if (std::ferror (f.get()))
        throw std::runtime_error ("cannot read state chunk file '" + path + "': read error");

    if (bytes.empty())
        throw std::runtime_error ("state chunk file '" + path + "' is empty");

    return bytes;
}

void writeChunkFile (const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    auto* f = std::fopen (path.c_str(), "wb");

    if (f == nullptr)
        throw std::runtime_error ("cannot write state chunk file '" + path + "': " + std::strerror (errno));

    const bool written = std::fwrite (bytes.data(), 1, bytes.size(), f) == bytes.size();

    // fclose stands first in the condition so that the file is closed even after a short write.
    // Buffered bytes may reach the disk only at that point, so its result counts as part of the
    // write.
    if (std::fclose (f) != 0 || ! written)
        throw std::runtime_error ("cannot write state chunk file '" + path + "': " + std::strerror (errno));
}

/** Keeps one key=value per line whatever the plug-in puts in its strings. */
std::string printable (std::string s)
{
    // The cast keeps bytes from 0x80 up, such as UTF-8 text, from counting as negative where char
    // is signed and being replaced.
    for (auto& c : s)
        if (static_cast<unsigned char> (c) < 0x20 || c == 0x7f)
            c = '?';
    return s;
}

// Reads the id as four characters from the highest byte down: 0x41424344 gives "ABCD". A byte
// outside printable ASCII becomes '.', so the result is four characters long for any id.
std::string fourCharacters (std::int32_t id)
{
    std::string s;

    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((static_cast<std::uint32_t> (id) >> shift) & 0xff);
        s += (c >= 0x20 && c < 0x7f) ? c : '.';
    }

    return s;
}

// The category is the index into the table: 2 gives "synth", while -1 or 12 gives "invalid"
// instead of a read outside the table.
const char* categoryName (std::intptr_t category)
{
    static constexpr const char* names[] { "unknown", "effect", "synth", "analysis", "mastering", "spatializer",
                                           "roomfx", "surroundfx", "restoration", "offline", "shell", "generator" };
    return category >= 0 && category < static_cast<std::intptr_t> (std::size (names)) ? names[category] : "invalid";
}

// Combines fields read straight from the effect structure with the plug-in's answers to dispatched
// opcodes. run() calls it after preparePlugin(), so the plug-in already has its sample rate and
// block size when it answers.
void printInfo (Vst2Plugin& plugin)
{
    auto& e = plugin.effect();
    const auto flag = [&] (int bit) { return (e.flags & bit) != 0 ? 1 : 0; };

    std::printf ("unique_id=%s\n", fourCharacters (e.uniqueID).c_str());
    std::printf ("unique_id_number=%d\n", e.uniqueID);
    std::printf ("vendor_version=%lld\n", static_cast<long long> (plugin.dispatch (vst2::effGetVendorVersion)));
    std::printf ("version=%d\n", e.version);
    std::printf ("num_inputs=%d\n", e.numInputs);
    std::printf ("num_outputs=%d\n", e.numOutputs);
    std::printf ("num_params=%d\n", e.numParams);
    std::printf ("num_programs=%d\n", e.numPrograms);
    std::printf ("flags=0x%x\n", static_cast<unsigned> (e.flags));
    std::printf ("has_editor=%d\n", flag (vst2::effFlagsHasEditor));
    std::printf ("is_synth=%d\n", flag (vst2::effFlagsIsSynth));
    std::printf ("program_chunks=%d\n", flag (vst2::effFlagsProgramChunks));
    std::printf ("can_replacing=%d\n", flag (vst2::effFlagsCanReplacing));
    std::printf ("can_double_replacing=%d\n", flag (vst2::effFlagsCanDoubleReplacing));
    std::printf ("effect_name=%s\n", printable (plugin.dispatchString (vst2::effGetEffectName)).c_str());
    std::printf ("vendor=%s\n", printable (plugin.dispatchString (vst2::effGetVendorString)).c_str());
    std::printf ("product=%s\n", printable (plugin.dispatchString (vst2::effGetProductString)).c_str());

    const auto category = plugin.dispatch (vst2::effGetPlugCategory);
    std::printf ("plug_category=%lld\n", static_cast<long long> (category));
    std::printf ("plug_category_name=%s\n", categoryName (category));
    std::printf ("vst_version=%lld\n", static_cast<long long> (plugin.dispatch (vst2::effGetVstVersion)));
    std::printf ("tail_size=%lld\n", static_cast<long long> (plugin.dispatch (vst2::effGetTailSize)));
    std::printf ("midi_input_channels=%lld\n", static_cast<long long> (plugin.dispatch (vst2::effGetNumMidiInputChannels)));
    std::printf ("midi_output_channels=%lld\n", static_cast<long long> (plugin.dispatch (vst2::effGetNumMidiOutputChannels)));

    for (const char* question : { "receiveVstEvents", "receiveVstMidiEvent", "sendVstEvents", "sendVstMidiEvent" })
    {
        // The plug-in is handed a writable copy and not the string literal. The longest question
        // has 19 characters, well within the buffer.
        char text[64] {};
        std::snprintf (text, sizeof (text), "%s", question);
        std::printf ("can_do.%s=%lld\n", question, static_cast<long long> (plugin.dispatch (vst2::effCanDo, 0, 0, text)));
    }
}

// Throws for an index at or past the plug-in's count: with 10 parameters, 9 passes and 10 does
// not. run() calls it before an index from the options goes to the plug-in's own function
// pointers.
void checkParameterIndex (Vst2Plugin& plugin, int index)
{
    if (index >= plugin.effect().numParams)
        throw std::runtime_error ("parameter index " + std::to_string (index) + " is out of range (the plug-in has "
                                  + std::to_string (plugin.effect().numParams) + " parameters)");
}

// Tabs separate value, name and display text. printable() turns a tab inside the plug-in's strings
// into '?', so the line can still be split on them.
void printParameter (Vst2Plugin& plugin, int index)
{
    auto& e = plugin.effect();
    std::printf ("param.%d=%.6f\t%s\t%s\n", index, static_cast<double> (e.getParameter (&e, index)),
                 printable (plugin.dispatchString (vst2::effGetParamName, index)).c_str(),
                 printable (plugin.dispatchString (vst2::effGetParamDisplay, index)).c_str());
}

// Takes the audio figures from the renderer and the MIDI output from the plug-in, so it has to run
// after the render and while the plug-in is still loaded.
void printStats (const BlockRenderer& r, const Vst2Plugin& plugin, int sampleRate)
{
    std::printf ("frames=%lld\n", static_cast<long long> (r.framesRendered()));
    std::printf ("audio_seconds=%.6f\n", static_cast<double> (r.framesRendered()) / sampleRate);
    std::printf ("process_cpu_seconds=%.6f\n", r.processCpuSeconds());
    std::printf ("peak_left=%.6f\n", r.left().peak);
    std::printf ("peak_right=%.6f\n", r.right().peak);
    std::printf ("rms_left=%.6f\n", r.left().rms());
    std::printf ("rms_right=%.6f\n", r.right().rms());
    std::printf ("non_finite=%lld\n", static_cast<long long> (r.nonFiniteSamples()));
    std::printf ("midi_events_sent=%lld\n", static_cast<long long> (r.eventsSent()));
    std::printf ("midi_out_events=%lld\n", static_cast<long long> (plugin.midiEventsFromPlugin()));

    // Which keys the plug-in played back to the host, for checking its MIDI output.
    auto keys = plugin.noteOnKeysFromPlugin();
    // Counted before the repeats are removed: keys 64, 60, 64 print 3 note-ons here and then the
    // key list 60,64.
    std::printf ("midi_out_note_ons=%zu\n", keys.size());
    std::sort (keys.begin(), keys.end());
    // std::unique removes adjacent repeats, hence the sort before it. Both work on a local copy.
    keys.erase (std::unique (keys.begin(), keys.end()), keys.end());
    // Comma-separated, appended piece by piece: a literal put in front of a temporary string
    // sets off a false overlap warning in the standard library's inlined copy.
    const auto addItem = [] (std::string& list, const std::string& item)
    {
        if (! list.empty())
            list += ',';
        list += item;
    };

    std::string keyList;
    for (const int key : keys)
        addItem (keyList, std::to_string (key));
    std::printf ("midi_out_keys=%s\n", keyList.c_str());

    // The note-ons in the order they came, each with its frame: key@frame,...
    std::string sequence;
    for (const auto& [frame, key] : plugin.noteOnsFromPlugin())
        addItem (sequence, std::to_string (key) + "@" + std::to_string (frame));
    std::printf ("midi_out_note_on_list=%s\n", sequence.c_str());
}

void failOnNonFinite (const BlockRenderer& r)
{
    if (r.nonFiniteSamples() > 0)
        throw std::runtime_error ("the plug-in produced " + std::to_string (r.nonFiniteSamples())
                                  + " non-finite (NaN or infinite) samples");
}

// Gives the plug-in and the host's transport the same sample rate. Each path that loads a plug-in
// calls this before resume().
void preparePlugin (Vst2Plugin& plugin, const RenderOptions& o)
{
    plugin.prepare (o.sampleRate, o.blockSize);
    plugin.transport().configure (o.sampleRate, o.tempo, o.play);
}

// Loads, plays and unloads the plug-in o.cycles times. With a block size of 512, each cycle
// renders 8 * 512 = 4096 frames and writes no WAV file. The plug-in is a local of the try block,
// so one instance is gone before the next is loaded.
int runCycles (const RenderOptions& o, const std::vector<TimedMidiEvent>& events)
{
    MidiEventQueue queue (events, o.sampleRate);

    for (int cycle = 1; cycle <= o.cycles; ++cycle)
    {
        try
        {
            Vst2Plugin plugin (o.pluginPath);
            preparePlugin (plugin, o);
            plugin.resume();

            BlockRenderer renderer (plugin);
            // The queue is shared by the cycles. Without the rewind, a later cycle would carry on
            // where the one before stopped reading.
            queue.rewind();
            renderer.render (queue, static_cast<std::int64_t> (blocksPerCycle) * o.blockSize, nullptr);
            plugin.suspend();
            failOnNonFinite (renderer);
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error ("cycle " + std::to_string (cycle) + ": " + e.what());
        }
    }

    std::printf ("cycles_completed=%d\n", o.cycles);
    return 0;
}

#if VANTOR_RENDER_HAS_X11
/** The host's other threads while the editor is open: an audio thread holding a chord, and
    threads moving parameters as automation does. */
class HostActivity
{
public:
    // The threads start in the constructor body, when the stop flag and the counters are already
    // initialised, so they can use them at once. Automation seeds count from 1, which gives each
    // thread its own sequence.
    HostActivity (Vst2Plugin& p, bool play, int automationThreads) : plugin (p)
    {
        if (play)
            threads.emplace_back ([this] { playChord(); });
        for (int i = 0; i < automationThreads; ++i)
            threads.emplace_back ([this, i] { automate (static_cast<unsigned> (i + 1)); });
    }

    ~HostActivity() { stop(); }

    // May be called more than once: a joined thread is no longer joinable, so the destructor finds
    // nothing left to do after an explicit stop. The threads look at the flag once per turn, so
    // the wait lasts until their current block or sleep ends.
    void stop()
    {
        running = false;
        for (auto& t : threads)
            if (t.joinable())
                t.join();
    }

    std::int64_t nonFiniteSamples() const noexcept { return nonFinite.load(); }
    std::int64_t blocks() const noexcept { return blockCount.load(); }

private:
    // Acts as the audio thread until stop(). The buffers follow the plug-in's own channel counts,
    // with a negative count taken as none, and the inputs start out silent. Results leave the
    // thread through the two atomic counters.
    void playChord()
    {
        auto& e = plugin.effect();
        const int frames = plugin.blockSize();
        std::vector<std::vector<float>> in (static_cast<std::size_t> (std::max (e.numInputs, 0)), std::vector<float> (static_cast<std::size_t> (frames)));
        std::vector<std::vector<float>> out (static_cast<std::size_t> (std::max (e.numOutputs, 0)), std::vector<float> (static_cast<std::size_t> (frames)));
        std::vector<float*> inPointers, outPointers;
        for (auto& b : in) inPointers.push_back (b.data());
        for (auto& b : out) outPointers.push_back (b.data());

        std::vector<ScheduledMidiEvent> chord;
        // Note-ons with velocity 100 and no note-offs to follow. They go out in the first turn,
        // while position is still 0, so the chord is held for as long as the thread runs.
        for (const std::uint8_t key : { 48, 60, 64, 67 })
            chord.push_back ({ 0, { 0x90, key, 100 }, 3 });

        // 512 frames at 48000 Hz last about 10.7 ms. The sleep comes on top of the time spent in
        // process(), so the thread runs a little slower than real time.
        const auto blockTime = std::chrono::duration<double> (static_cast<double> (frames) / plugin.sampleRate());
        std::int64_t position = 0;

        while (running)
        {
            if (position == 0)
                plugin.sendEvents (chord, 0);
            plugin.process (inPointers.data(), outPointers.data(), frames);
            position += frames;
            ++blockCount;

            for (const auto& channel : out)
                for (const auto v : channel)
                    if (! std::isfinite (v))
                        ++nonFinite;

            std::this_thread::sleep_for (blockTime);
        }
    }

    // Each thread has a generator of its own, because std::mt19937 must not be shared without a
    // lock. The fixed seed repeats the values from run to run, but not their timing against the
    // audio.
    void automate (unsigned seed)
    {
        std::mt19937 random (seed);
        auto& e = plugin.effect();
        // The distribution needs a lower bound no greater than the upper one; without parameters
        // it would be asked for 0 to -1.
        if (e.numParams <= 0)
            return;
        std::uniform_int_distribution<int> index (0, e.numParams - 1);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);

        while (running)
        {
            e.setParameter (&e, index (random), value (random));
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    Vst2Plugin& plugin;
    std::atomic<bool> running { true };
    std::atomic<std::int64_t> nonFinite { 0 }, blockCount { 0 };
    std::vector<std::thread> threads;
};

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes make 100 MiB.
// If the file cannot be opened, the result is 0.
double residentMiB()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Loads a new plug-in for each session and visits its editor one or more times, while HostActivity
// plays and automates as the options ask. Memory at the end is compared with memory after a
// warm-up, so that what the first visits allocate once does not count as growth. The temporary
// home is made before the loops and lasts through all sessions.
int runEditorSessions (const RenderOptions& o)
{
    requireDisplay ("--editor-sessions");
    TemporaryHome home (o.editorScale.value_or (1.0), o.editorScheme.value_or (0), o.presetFolder);

    const int visitsPerSession = std::max (o.editorCycles, 1);
    const int totalVisits = o.editorSessions * visitsPerSession;
    // A tenth of the visits, but at least one: 5 sessions of 4 visits make 20, so the baseline is
    // taken after visit 2.
    const int warmUp = std::max (totalVisits / 10, 1);
    int visits = 0, xErrors = 0;
    std::int64_t sizesRefused = 0;
    EditorRect lastRect;
    double rssAfterWarmUp = 0.0;
    std::int64_t blocks = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int session = 1; session <= o.editorSessions; ++session)
    {
        try
        {
            Vst2Plugin plugin (o.pluginPath);
            plugin.setRefusingEditorSizes (o.refuseSize);
            preparePlugin (plugin, o);
            plugin.resume();
            // Declared after the plug-in and so destroyed before it: if a visit throws, the
            // threads are joined while the plug-in they call still exists.
            HostActivity activity (plugin, o.playWhileOpen, o.automationThreads);

            for (int cycle = 0; cycle < visitsPerSession; ++cycle)
            {
                EditorVisit visit;
                visit.seconds = o.hold;
                visit.clickSettleSeconds = o.clickSettle;
                visit.defaultXErrorHandler = o.defaultXErrors;
                visit.destroyWindowFirst = o.destroyWindowFirst;
                visit.badCloses = o.badCloses;
                visit.awaitResize = o.awaitResize;
                visit.clicks = o.clicks;
                // The visit count runs on from session to session, so the rotation does not start
                // again: three clicks are used in the order 0, 1, 2, 0. The rotated click follows
                // the fixed ones.
                if (! o.rotateClicks.empty())
                    visit.clicks.push_back (o.rotateClicks[static_cast<std::size_t> (visits) % o.rotateClicks.size()]);

                // The image and the colour probes belong to the last visit of the last session, so
                // they show the editor after all the earlier visits.
                if (session == o.editorSessions && cycle == visitsPerSession - 1)
                {
                    visit.pngPath = o.editorPng;
                    visit.probes = o.editorProbes;
                }
                lastRect = visitEditor (plugin, visit);
                xErrors = lastRect.xErrors;
                ++visits;
                // Unbuffered, one line a visit: a run stopped from outside (a test's time limit)
                // still shows how far it got and whether the visits were slowing down.
                std::fprintf (stderr, "editor visit %d of %d done at %.1f s\n", visits, totalVisits,
                              std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count());
                if (visits == warmUp)
                    rssAfterWarmUp = residentMiB();
            }

            // Joining comes before the counters are read, so that they are final, and before
            // suspend(), so that no thread is still processing when the plug-in is suspended.
            activity.stop();
            blocks += activity.blocks();
            sizesRefused += plugin.editorSizesRefused();
            if (activity.nonFiniteSamples() > 0)
                throw std::runtime_error ("the plug-in produced " + std::to_string (activity.nonFiniteSamples())
                                          + " non-finite samples while its editor was open");
            plugin.suspend();
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error ("editor session " + std::to_string (session) + ": " + e.what());
        }
    }

    // Taken after the last plug-in instance has been destroyed, while the warm-up figure was taken
    // with one loaded, so the growth can be negative.
    const auto rssAtEnd = residentMiB();
    std::printf ("editor_sessions_completed=%d\n", o.editorSessions);
    std::printf ("editor_visits=%d\n", visits);
    std::printf ("audio_blocks=%lld\n", static_cast<long long> (blocks));
    std::printf ("editor_x_errors=%d\n", xErrors);
    std::printf ("editor_width=%d\n", lastRect.width());
    std::printf ("editor_height=%d\n", lastRect.height());
    std::printf ("editor_sizes_refused=%lld\n", static_cast<long long> (sizesRefused));
    std::printf ("rss_mib_after_warm_up=%.1f\n", rssAfterWarmUp);
    std::printf ("rss_mib_at_end=%.1f\n", rssAtEnd);
    std::printf ("editor_rss_growth_mb=%.1f\n", rssAtEnd - rssAfterWarmUp);
    // Colours and requested points are matched by position, so both lists must keep the same
    // order.
    for (std::size_t i = 0; i < lastRect.probeColours.size(); ++i)
        std::printf ("editor_probe=%d,%d,%06x\n", o.editorProbes[i].first, o.editorProbes[i].second,
                     static_cast<unsigned> (lastRect.probeColours[i]));

    if (o.maxRssGrowthMb && rssAtEnd - rssAfterWarmUp > *o.maxRssGrowthMb)
        throw std::runtime_error ("memory grew by " + std::to_string (rssAtEnd - rssAfterWarmUp)
                                  + " MiB after the warm-up");
    return 0;
}
#endif

// Carries out the options in a fixed order on one plug-in instance: info, opcode, state in,
// parameter sets, listing, render, editor, parameter gets, state out. Later steps see what earlier
// ones did to the plug-in, so moving a step changes what is reported. A failure is thrown, and
// main() turns it into the exit code.
int run (const RenderOptions& o)
{
    // Input files are read first, so that a bad one fails before the plug-in is loaded.
    auto events = o.notes;

    if (! o.midiFile.empty())
    {
        auto midi = readMidiFile (o.midiFile);
        std::printf ("midi_file_events=%zu\n", midi.events.size());
        events = std::move (midi.events);
    }

    std::vector<std::uint8_t> stateIn;

    if (! o.stateIn.empty())
        stateIn = readChunkFile (o.stateIn);

    // This mode and the editor sessions load plug-ins of their own and return, so the steps
    // further down do not run for them. If both are asked for, the cycles win.
    if (o.cycles > 0)
        return runCycles (o, events);

    if (o.editorSessions > 0)
    {
#if VANTOR_RENDER_HAS_X11
        return runEditorSessions (o);
#else
        throw std::runtime_error ("this build of the host has no X11 support for --editor-sessions");
#endif
    }

    // The display is checked before the plug-in is loaded, so that its absence is the error.
    std::unique_ptr<TemporaryHome> home;
    if (o.wantsTemporaryHome())
    {
#if VANTOR_RENDER_HAS_X11
        requireDisplay (o.editorCycles > 0 ? "--editor-cycles" : "--editor-png");
#else
        throw std::runtime_error ("this build of the host has no X11 and PNG support for the editor options");
#endif
        // Held by a pointer declared before the plug-in, so the home is in place when the plug-in
        // loads and is removed after it has been unloaded.
        home = std::make_unique<TemporaryHome> (o.editorScale.value_or (1.0), o.editorScheme.value_or (0), o.presetFolder);
    }

    Vst2Plugin plugin (o.pluginPath);
    preparePlugin (plugin, o);

    if (o.info)
        printInfo (plugin);

    if (o.opcode)
    {
        // Some opcodes write through their pointer argument, so an arbitrary one gets 64 KiB of
        // zeroed room. The return value is printed, the buffer is not.
        std::vector<char> scratch (65536, 0);
        const auto result = plugin.dispatch (*o.opcode, o.opcodeIndex, static_cast<std::intptr_t> (o.opcodeValue),
                                             scratch.data());
        std::printf ("opcode.%d=%lld\n", *o.opcode, static_cast<long long> (result));
    }

    if (! stateIn.empty())
    {
        if ((plugin.effect().flags & vst2::effFlagsProgramChunks) == 0)
            throw std::runtime_error ("the plug-in does not keep its state in chunks");

        plugin.setChunk (stateIn);
        std::printf ("state_in_bytes=%zu\n", stateIn.size());
    }

    // Applied after the state chunk, so a value set here wins over the restored one, and before
    // the listing and the render, which work with it.
    for (const auto& [index, value] : o.sets)
    {
        checkParameterIndex (plugin, index);
        plugin.effect().setParameter (&plugin.effect(), index, value);
    }

    // The values are read near the end, but a bad index should fail now and not after a long
    // render.
    for (const auto index : o.gets)
        checkParameterIndex (plugin, index);

    if (o.listParams)
    {
        std::printf ("params=%d\n", plugin.effect().numParams);

        for (int i = 0; i < plugin.effect().numParams; ++i)
            printParameter (plugin, i);
    }

    if (o.wantsRender())
    {
        MidiEventQueue queue (std::move (events), o.sampleRate);
        // With a length of 2.5 s at 48000 Hz this gives 120000 frames. Without one, a queue that
        // ends at frame 96000 gives 96000 + 48000 = 144000.
        const auto frames = o.seconds ? std::llround (*o.seconds * o.sampleRate)
                                      : queue.endFrame() + std::llround (defaultTailSeconds * o.sampleRate);

        std::unique_ptr<WavWriter> wav;

        // Opened before the render, so a path that cannot be written fails without the wait.
        if (! o.outFile.empty())
            wav = std::make_unique<WavWriter> (o.outFile, o.sampleRate, 2);

        plugin.resume();
        BlockRenderer renderer (plugin);
        renderer.setParameterSweep (o.paramSweep);
        renderer.render (queue, frames, wav.get());
        plugin.suspend();

        // Called here and not left to the destructor, which would swallow an error in completing
        // the file.
        if (wav != nullptr)
            wav->finish();

        printStats (renderer, plugin, o.sampleRate);

        if (o.paramSweep > 0)
        {
            const auto changes = renderer.parameterChanges();
            std::printf ("param_changes=%lld\n", static_cast<long long> (changes));
            // Seconds become nanoseconds per change: 0.002 s over 1000 changes prints 2000.0. No
            // changes print 0.0, which avoids a division by zero.
            std::printf ("param_change_mean_ns=%.1f\n", changes > 0 ? 1.0e9 * renderer.parameterCpuSeconds() / (double) changes : 0.0);
        }

        // Comes last, so that the finished WAV file and the printed figures are there to examine
        // when the render is rejected.
        failOnNonFinite (renderer);
    }

#if VANTOR_RENDER_HAS_X11
    // Opens and closes the editor again and again on the one instance loaded above, unlike the
    // editor sessions, which load a new plug-in for each session.
    for (int cycle = 1; cycle <= o.editorCycles; ++cycle)
    {
        try
        {
            showEditorBriefly (plugin, editorCycleSeconds);
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error ("editor cycle " + std::to_string (cycle) + ": " + e.what());
        }
    }
    if (o.editorCycles > 0)
        std::printf ("editor_cycles_completed=%d\n", o.editorCycles);
#endif

    if (o.editor || ! o.editorPng.empty())
    {
#if VANTOR_RENDER_HAS_X11
        const auto rect = showEditorBriefly (plugin, editorSeconds, o.editorPng);
        if (! o.editorPng.empty())
            std::printf ("editor_png=%s\n", o.editorPng.c_str());
        std::printf ("editor_rect=%d,%d,%d,%d\n", rect.left, rect.top, rect.right, rect.bottom);
        std::printf ("editor_width=%d\n", rect.width());
        std::printf ("editor_height=%d\n", rect.height());
        std::printf ("editor_x_errors=%d\n", rect.xErrors);
#else
        throw std::runtime_error ("this build of the host has no X11 support for --editor");
#endif
    }

    // Read after the render and the editor, so the output shows what those did to the parameters
    // and not just what was set.
    for (const auto index : o.gets)
    {
        auto& e = plugin.effect();
        std::printf ("get.%d=%.6f\n", index, static_cast<double> (e.getParameter (&e, index)));
        std::printf ("get.%d.display=%s\n", index, printable (plugin.dispatchString (vst2::effGetParamDisplay, index)).c_str());
    }

    // Saved last, so the chunk takes in the restored state, the parameter sets and the effects of
    // rendering.
    if (! o.stateOut.empty())
    {
        const auto chunk = plugin.getChunk();
        writeChunkFile (o.stateOut, chunk);
        std::printf ("state_out_bytes=%zu\n", chunk.size());
    }

    return 0;
}
} // namespace

// Exit codes tell callers what went wrong: 2 for options that cannot be parsed, 1 for a failure
// while running, 0 for success or help.
int main (int argc, char** argv)
{
    // Line by line, so that the lines before a plug-in crash still reach a test's log.
    std::setvbuf (stdout, nullptr, _IOLBF, 0);

    std::vector<std::string_view> args (argv + 1, argv + argc);
    RenderOptions options;

    try
    {
        options = parseRenderOptions (args);
    }
    catch (const UsageError& e)
    {
        std::fprintf (stderr, "vantor-render: %s\nRun 'vantor-render --help' for the options.\n", e.what());
        return 2;
    }

    if (options.help)
    {
        std::fputs (renderUsage().c_str(), stdout);
        return 0;
    }

    try
    {
        return run (options);
    }
    catch (const std::exception& e)
    {
        // Pushes out the results printed so far, so that they stand before the error when both
        // streams go to one log.
        std::fflush (stdout);
        std::fprintf (stderr, "vantor-render: error: %s\n", e.what());
        return 1;
    }
}
