#pragma once

#include "tools/vantor-render/EditorClick.h"
#include "tools/vantor-render/TimedMidiEvent.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::render
{
/** A command line the host cannot act on; main reports it with the usage hint. */
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/** Everything the command line asks of one run of the host. */
struct RenderOptions
{
    std::string pluginPath;                          // the plug-in's .so

    bool help = false;                               // print usage and stop
    bool info = false;                               // identity and capability lines
    bool listParams = false;                         // every parameter's name, display, value
    std::optional<int> opcode;                       // raw dispatcher query
    int opcodeIndex = 0;                             // its index argument
    std::int64_t opcodeValue = 0;                    // its value argument

    int sampleRate = 48000;                          // Hz
    int blockSize = 512;                             // samples

    std::string stateIn;                             // chunk file restored before rendering
    std::string stateOut;                            // chunk file written at the end
    std::vector<std::pair<int, float>> sets;         // parameter index, normalised value 0..1
    std::vector<int> gets;                           // parameters read back at the end

    std::string midiFile;                            // standard MIDI file to play
    std::vector<TimedMidiEvent> notes;               // parsed --notes list
    bool hasNotes = false;                           // --notes was given
    double tempo = 120.0;                            // host tempo, BPM
    bool play = false;                               // transport reported as playing
    std::optional<double> seconds;                   // render length, seconds
    std::string outFile;                             // WAV file to write
    int paramSweep = 0;                              // parameter changes before each block, 0 = off

    int cycles = 0;                                  // load/unload repetitions, 0 = off
    bool editor = false;                             // open the editor in an X11 window
    std::string editorPng;                           // save the open editor window as this PNG
    std::vector<std::pair<int, int>> editorProbes;   // points of that picture whose colours are printed
    int editorCycles = 0;                            // editor open/close repetitions, 0 = off
    std::optional<double> editorScale;               // stored editor scale for the run, 0.4..8
    std::optional<int> editorScheme;                 // stored colour scheme for the run, 0..18
    std::string presetFolder;                        // preset library the run's temporary home points at

    int editorSessions = 0;                          // load, open the editor, close, unload; 0 = off
    std::vector<EditorClick> clicks;                 // made in every visit, in order
    std::vector<EditorClick> rotateClicks;           // visit i makes the (i mod n)-th, after `clicks`
    double clickSettle = 0.0;                        // seconds pumped after each click
    double hold = 0.2;                               // seconds a session's editor stays open after the clicks
    bool defaultXErrors = false;                     // keep Xlib's default X error handler
    bool destroyWindowFirst = false;                 // destroy the host window before effEditClose
    bool refuseSize = false;                         // answer audioMasterSizeWindow with 0
    bool awaitResize = false;                        // after the clicks, wait for the size they asked for
    bool badCloses = false;                          // reopen without closing, close twice, idle after close
    bool playWhileOpen = false;                      // a host audio thread holds a chord while the editor is open
    int automationThreads = 0;                       // host threads setting parameters while the editor is open
    std::optional<double> maxRssGrowthMb;            // fail when memory grows more after the warm-up

    /** True when the run's plug-in gets a temporary home with these editor settings. */
    bool wantsTemporaryHome() const noexcept
    {
        return ! editorPng.empty() || editorCycles > 0 || editorSessions > 0;
    }

    /** True when audio is to be rendered in this run. */
    bool wantsRender() const noexcept
    {
        return ! outFile.empty() || seconds.has_value() || ! midiFile.empty() || hasNotes;
    }
};

/** Reads the arguments after the program name. Throws UsageError for anything malformed,
    out of range or contradictory. */
RenderOptions parseRenderOptions (std::span<const std::string_view> args);

/** The --help text. */
std::string renderUsage();
} // namespace vantor::render
