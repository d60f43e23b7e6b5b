/*
 * Turns the command line into a RenderOptions value and supplies the help text. parseRenderOptions
 * goes through the arguments once from left to right, converting and range-checking each value as
 * it meets it. Only after that pass does it test which options may be combined, so their order on
 * the command line does not matter for those rules. Faults found on the way are thrown as
 * UsageError with the option's name or the rule in the message. Files named here are not opened,
 * only their names are kept.
 */
#include "tools/vantor-render/RenderOptions.h"

#include "tools/vantor-render/NoteListParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace vantor::render
{
namespace
{
// Formats the limits shown in range errors. Floating-point limits go through %g because
// std::to_string would print 3600 as 3600.000000.
template <typename T>
std::string toText (T value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        // Large enough for any double in %g form, which has six significant digits plus sign,
        // point and exponent.
        char text[32];
        std::snprintf (text, sizeof (text), "%g", static_cast<double> (value));
        return text;
    }
    else
    {
        return std::to_string (value);
    }
}

// Converts the whole of text to T and accepts lowest and highest themselves as valid. The option
// name serves only the error messages. The checks run in a fixed order: syntax, then finiteness,
// then range.
template <typename T>
T parseNumber (std::string_view option, std::string_view text, T lowest, T highest)
{
    T value {};
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars (text.data(), end, value);

    // from_chars stops at the first character it cannot use, so the end is compared as well: "48k"
    // is refused, and so is "1.5" for an integer because ".5" is left over. A number too large for
    // T also ends here, through result.ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        throw UsageError (std::string (option) + ": '" + std::string (text) + "' is not a number");

    // Must come before the range test: from_chars reads "nan", and both comparisons below are
    // false for NaN, which would let it through.
    if constexpr (std::is_floating_point_v<T>)
        if (! std::isfinite (value))
            throw UsageError (std::string (option) + ": '" + std::string (text) + "' is not a finite number");

    if (value < lowest || value > highest)
        throw UsageError (std::string (option) + ": " + std::string (text) + " is outside "
                          + toText (lowest) + " .. " + toText (highest));

    return value;
}
} // namespace

// The arguments must not include the program's own name, since the first one that is not an option
// becomes the plug-in path.
RenderOptions parseRenderOptions (std::span<const std::string_view> args)
{
    RenderOptions o;
    // Remembers that --index or --value was given, for the check after the loop. Giving the
    // default value 0 explicitly counts as well.
    bool opcodeArgs = false;

    // Counts by index because valueOf moves i forward over the value it takes.
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        // A copy of the view, so arg still names the option in messages after valueOf has moved i.
        const auto arg = args[i];

        // Takes the argument after the option and makes the loop skip it, so a branch may call it
        // only once per value. The value is taken as it stands, even with a leading dash; "--index
        // -1" depends on that.
        auto valueOf = [&]() -> std::string_view
        {
            if (i + 1 >= args.size())
                throw UsageError (std::string (arg) + " needs a value");
            return args[++i];
        };

        // Stores a file or folder name; a later use of the same option replaces the earlier one.
        // An empty name is refused because the checks after the loop read an empty string as
        // "option not given".
        auto fileOf = [&] (std::string& target)
        {
            target = std::string (valueOf());
            if (target.empty())
                throw UsageError (std::string (arg) + " needs a file name");
        };
        // A point of the editor window, "X,Y" in pixels.
        auto pointOf = [&]() -> std::pair<int, int>
        {
            // "640,480" becomes {640, 480}. The split is at the first comma, so a second one stays
            // in the Y part and fails there as not a number. The braces evaluate X before Y, so a
            // fault in X is the one reported when both are wrong.
            const auto text = valueOf();
            const auto comma = text.find (',');
            if (comma == std::string_view::npos)
                throw UsageError (std::string (arg) + ": expected X,Y, got '" + std::string (text) + "'");
            return { parseNumber<int> (arg, text.substr (0, comma), 0, 16384),
                     parseNumber<int> (arg, text.substr (comma + 1), 0, 16384) };
        };

        // Names must match exactly, so "--rate=48000" falls through to the unknown option error.
        // Repeating an option with a single value overwrites it, while clicks, probes, --get and
        // --set append to their lists. The full 64-bit limits of --value exclude nothing; text
        // beyond them already fails in the conversion.
        if (arg == "--help" || arg == "-h")           o.help = true;
        else if (arg == "--info")                     o.info = true;
        else if (arg == "--list-params")              o.listParams = true;
        else if (arg == "--opcode")                   o.opcode = parseNumber<int> (arg, valueOf(), 0, 1 << 30);
        else if (arg == "--index")                  { o.opcodeIndex = parseNumber<int> (arg, valueOf(), -(1 << 30), 1 << 30); opcodeArgs = true; }
        else if (arg == "--value")                  { o.opcodeValue = parseNumber<std::int64_t> (arg, valueOf(), INT64_MIN, INT64_MAX); opcodeArgs = true; }
        else if (arg == "--rate")                     o.sampleRate = parseNumber<int> (arg, valueOf(), 8000, 384000);
        else if (arg == "--block")                    o.blockSize = parseNumber<int> (arg, valueOf(), 1, 16384);
        else if (arg == "--state-in")                 fileOf (o.stateIn);
        else if (arg == "--state-out")                fileOf (o.stateOut);
        else if (arg == "--midi")                     fileOf (o.midiFile);
        else if (arg == "--out")                      fileOf (o.outFile);
        else if (arg == "--tempo")                    o.tempo = parseNumber<double> (arg, valueOf(), 1.0, 999.0);
        else if (arg == "--play")                     o.play = true;
        else if (arg == "--seconds")                  o.seconds = parseNumber<double> (arg, valueOf(), 0.001, maxTimelineSeconds);
        else if (arg == "--cycles")                   o.cycles = parseNumber<int> (arg, valueOf(), 1, 100000);
        else if (arg == "--param-sweep")              o.paramSweep = parseNumber<int> (arg, valueOf(), 1, 1 << 20);
        else if (arg == "--editor")                   o.editor = true;
        else if (arg == "--editor-png")               fileOf (o.editorPng);
        else if (arg == "--editor-cycles")            o.editorCycles = parseNumber<int> (arg, valueOf(), 1, 100000);
        else if (arg == "--scale")                    o.editorScale = parseNumber<double> (arg, valueOf(), 0.4, 8.0);
        else if (arg == "--scheme")                   o.editorScheme = parseNumber<int> (arg, valueOf(), 0, 18);
        else if (arg == "--preset-folder")            fileOf (o.presetFolder);
        else if (arg == "--editor-sessions")          o.editorSessions = parseNumber<int> (arg, valueOf(), 1, 100000);
        else if (arg == "--click" || arg == "--right-click" || arg == "--rotate-click" || arg == "--menu-click"
                 || arg == "--await-change" || arg == "--await-drawn")
        {
            using Kind = EditorClick::Kind;
            // Clicks and waits share o.clicks, which keeps them in the order given; a wait refers
            // to the click before it, so that order carries meaning. --rotate-click has a list of
            // its own and gets the plain click kind, the fallback of the chain below.
            const auto [x, y] = pointOf();
            const auto kind = arg == "--right-click" ? Kind::rightClick
                            : arg == "--menu-click" ? Kind::menuClick
                            : arg == "--await-change" ? Kind::awaitChange
                            : arg == "--await-drawn" ? Kind::awaitDrawn
                                                      : Kind::click;
            (arg == "--rotate-click" ? o.rotateClicks : o.clicks).push_back ({ x, y, kind });
        }
        else if (arg == "--await-window")             o.clicks.push_back ({ 0, 0, EditorClick::Kind::awaitWindow });
        else if (arg == "--editor-probe")             o.editorProbes.push_back (pointOf());
        else if (arg == "--hold")                     o.hold = parseNumber<double> (arg, valueOf(), 0.0, 600.0);
        else if (arg == "--click-settle")             o.clickSettle = parseNumber<double> (arg, valueOf(), 0.0, 60.0);
        else if (arg == "--x-default-errors")         o.defaultXErrors = true;
        else if (arg == "--destroy-window-first")     o.destroyWindowFirst = true;
        else if (arg == "--refuse-size")              o.refuseSize = true;
        else if (arg == "--await-resize")             o.awaitResize = true;
        else if (arg == "--bad-closes")               o.badCloses = true;
        else if (arg == "--play-while-open")          o.playWhileOpen = true;
        else if (arg == "--automation-threads")       o.automationThreads = parseNumber<int> (arg, valueOf(), 0, 8);
        else if (arg == "--max-rss-growth-mb")        o.maxRssGrowthMb = parseNumber<double> (arg, valueOf(), 0.0, 1.0e6);
        else if (arg == "--get")                      o.gets.push_back (parseNumber<int> (arg, valueOf(), 0, 1 << 30));
        else if (arg == "--set")
        {
            const auto text = valueOf();
            // Split at the first equals sign: "3=0.5" sets parameter 3 to 0.5. Both halves go
            // through parseNumber, so an empty half is refused as not a number.
            const auto eq = text.find ('=');

            if (eq == std::string_view::npos)
                throw UsageError ("--set: expected INDEX=VALUE, got '" + std::string (text) + "'");

            o.sets.emplace_back (parseNumber<int> (arg, text.substr (0, eq), 0, 1 << 30),
                                 parseNumber<float> (arg, text.substr (eq + 1), 0.0f, 1.0f));
        }
        else if (arg == "--notes")
        {
            // parseNoteList reports faults as std::invalid_argument; they are turned into
            // UsageError here so that a bad note list counts as a bad command line like other
            // faulty values.
            try
            {
                // A second --notes replaces the first list instead of adding to it. hasNotes is
                // set only once the parse has succeeded.
                o.notes = parseNoteList (valueOf());
                o.hasNotes = true;
            }
            catch (const std::invalid_argument& e)
            {
                throw UsageError (std::string ("--notes: ") + e.what());
            }
        }
        else if (arg.starts_with ("-") && arg.size() > 1)
            throw UsageError ("unknown option '" + std::string (arg) + "'");
        else if (o.pluginPath.empty())
        {
            // A lone "-" gets here as well, since the test for unknown options asks for more than
            // one character. An empty argument also gets here while no path is set, and is refused
            // with its own message.
            o.pluginPath = std::string (arg);
            if (o.pluginPath.empty())
                throw UsageError ("the plug-in path is empty");
        }
        else
            throw UsageError ("more than one plug-in given: '" + o.pluginPath + "' and '" + std::string (arg) + "'");
    }

    // Help needs no plug-in and skips the combination rules below. Faults found inside the loop
    // have already been thrown by now, so an unknown option next to --help is still an error.
    if (o.help)
        return o;

    if (o.pluginPath.empty())
        throw UsageError ("no plug-in given");

    // Tested after the loop so that --index and --value may stand before --opcode.
    if (opcodeArgs && ! o.opcode)
        throw UsageError ("--index and --value belong to --opcode");

    // The host opens and closes the plug-in itself; doing either twice would break it.
    if (o.opcode && (*o.opcode == 0 || *o.opcode == 1))
        throw UsageError ("--opcode: effOpen (0) and effClose (1) are sent by the host itself");

    // Both are sources of the notes to play, and the options have no rule for merging them.
    if (! o.midiFile.empty() && o.hasNotes)
        throw UsageError ("give either --midi or --notes, not both");

    // --param-sweep accepts nothing below 1, which leaves 0 to mean "not given"; --cycles,
    // --editor-cycles and --editor-sessions are tested in the same way.
    if (o.paramSweep > 0 && ! o.wantsRender())
        throw UsageError ("--param-sweep needs a render (--seconds, --notes, --midi or --out)");

    // Names --out and --seconds one by one instead of asking wantsRender(), because --midi and
    // --notes are allowed together with --cycles. The clash with --editor-sessions is caught
    // further down.
    if (o.cycles > 0 && (o.info || o.listParams || o.opcode || ! o.stateIn.empty() || ! o.stateOut.empty()
                         || ! o.sets.empty() || ! o.gets.empty() || ! o.outFile.empty() || o.seconds || o.editor
                         || o.paramSweep > 0))
        throw UsageError ("--cycles runs on its own; it takes only --rate, --block, --midi, --notes, --tempo and --play");

    // These settings are placed in the temporary home, so they would have no effect in a run that
    // uses none.
    if ((o.editorScale || o.editorScheme || ! o.presetFolder.empty()) && ! o.wantsTemporaryHome())
        throw UsageError ("--scale, --scheme and --preset-folder belong to --editor-png, --editor-cycles or --editor-sessions");

    // --editor-sessions is not refused here: together with it, --editor-cycles says how often each
    // loaded plug-in opens its editor.
    if (o.editorCycles > 0 && (o.editor || ! o.editorPng.empty()))
        throw UsageError ("--editor-cycles runs on its own; give --editor or --editor-png in another run");

    // A probe reads a pixel of the picture saved by the last visit, so it needs both the sessions
    // and the picture.
    if (! o.editorProbes.empty() && (o.editorPng.empty() || o.editorSessions == 0))
        throw UsageError ("--editor-probe reads the picture of --editor-png in an --editor-sessions run");

    // Gathers options that act only during a session visit. Waits count too, as they sit in
    // o.clicks. "--automation-threads 0" is treated as not given.
    const bool sessionOptions = ! o.clicks.empty() || ! o.rotateClicks.empty() || o.destroyWindowFirst || o.badCloses
                                || o.playWhileOpen || o.automationThreads > 0 || o.maxRssGrowthMb || o.refuseSize
                                || o.awaitResize;
    if (sessionOptions && o.editorSessions == 0)
        throw UsageError ("clicks, host behaviours and playing while open belong to --editor-sessions");

    // --editor-png is left out on purpose, since the last visit can save a picture. --param-sweep
    // needs no mention: without a render it was refused above, and with one wantsRender() refuses
    // it here. --set and --get are not refused.
    if (o.editorSessions > 0 && (o.editor || o.wantsRender() || o.cycles > 0 || o.info
                                 || o.listParams || o.opcode || ! o.stateIn.empty() || ! o.stateOut.empty()))
        throw UsageError ("--editor-sessions runs on its own, with --editor-cycles, --scale, --scheme and the session options");

    return o;
}

// The limits and defaults in this text are written by hand and not taken from the parser. Changing
// a range in parseRenderOptions, such as 8000..384000 for --rate, means changing it here too, and
// a new option needs its own entry.
std::string renderUsage()
{
    // A raw string, returned with its line breaks and indentation as typed; the text begins right
    // after the opening parenthesis so that no blank line comes first. Quotes and parentheses may
    // be used freely, but a closing parenthesis directly followed by a double quote would end the
    // text.
    return R"(Usage: vantor-render PLUGIN.so [options]

Loads a VST 2.4 plug-in, optionally renders MIDI through it, and reports on it.
Output lines are key=value. Exit status: 0 success, 1 failure, 2 bad command line.

Queries
  --info               identity and capabilities (unique ID, version, I/O, flags, names,
                       category, VST version, tail size, MIDI channels, canDo answers)
  --opcode N           send dispatcher opcode N and print opcode.N=<return value>
    --index I          its index argument (default 0)
    --value V          its value argument (default 0); ptr is a zeroed 64 KiB buffer
  --list-params        print param.<index>=<value><TAB><name><TAB><display> for every parameter

Set-up
  --rate HZ            sample rate, 8000..384000 (default 48000)
  --block N            block size in samples, 1..16384 (default 512)
  --state-in FILE      restore a state chunk (bank) before anything else is set
  --set INDEX=VALUE    set a parameter to a normalised value 0..1 (repeatable)
  --get INDEX          at the end, print get.<index>=<value> and get.<index>.display=<text>
                       (repeatable)
  --state-out FILE     at the end, write the plug-in's state chunk (bank)

Rendering (done when --out, --seconds, --midi or --notes is given)
  --midi FILE          play a standard MIDI file (format 0 or 1)
  --notes LIST         play notes key@start:duration:velocity, comma-separated; times in
                       seconds, e.g. 60@0:1.0:100,64@0.5:1.0:100
  --tempo BPM          host tempo, 1..999 (default 120); the time signature is 4/4
  --play               report the host transport as playing
  --seconds S          render length (default: last MIDI event plus 1 second)
  --out FILE           write the output as a 32-bit float stereo WAV file
  --param-sweep N      before each block set the next N parameters, in turn over all of
                       them, each to 0.75 or 0.25 (the other one on every pass), and print
                       param_changes and param_change_mean_ns (CPU time of the rendering
                       thread per setParameter call)
                       Prints frames, audio_seconds, process_cpu_seconds (CPU time of the
                       rendering thread inside processReplacing), peak/RMS per channel,
                       non_finite (any NaN or Inf sample fails the run), MIDI events sent
                       and received.

Robustness
  --cycles N           load, open, prepare, process a few blocks, close and unload N times,
                       then print cycles_completed=N
  --editor             open the editor in an X11 window for a moment, then close it and
                       print its rectangle (needs DISPLAY)
  --editor-png FILE    open the editor in an X11 window, let it paint, save the whole window
                       as a PNG image and close it (needs DISPLAY and a window manager)
  --editor-cycles N    open and close the editor N times in one process, then print
                       editor_cycles_completed=N (needs DISPLAY and a window manager)
  --editor-sessions N  N times: load the plug-in, open its editor (--editor-cycles times,
                       default once), make the clicks, close it and unload the plug-in;
                       prints editor_sessions_completed=N (needs DISPLAY and a window manager)
    --click X,Y        click into the editor window at pixel X,Y once it has painted
    --right-click X,Y  the same with the right button (both repeatable, made in order)
    --rotate-click X,Y visit i of the run also clicks the (i mod n)-th of these (repeatable)
    --menu-click X,Y   click where a menu or window that the clicks before opened covers X,Y,
                       once it does (waits up to 30 s: a loaded machine opens menus late)
    --await-change X,Y wait (up to 30 s) until the pixels at X,Y differ from those before the
                       click before and have settled, e.g. a preset's name after its load
    --await-drawn X,Y  the same, and the pixels there are not all of one colour: something is
                       drawn at X,Y, e.g. a list row's text (a list can show before its rows)
    --await-window     wait (up to 30 s) until a top-level window that the click before opened
                       (e.g. a file chooser) shows and has painted
                       (a wait that runs out fails the run: what the clicks should open did not open;
                       the error also tells what the host saw: whether the last menu item clicked
                       closed its menu on the click or went before the release, unchosen, where
                       the X input focus went around the last press, and the windows shown)
    --hold S           seconds the editor stays open after the clicks (default 0.2)
    --click-settle S   seconds the host's event loop runs after each click (default 0)
    --editor-png FILE  with --editor-sessions: the last visit saves the window as a PNG
                       just before it closes
    --editor-probe X,Y print editor_probe=X,Y,RRGGBB, the colour of that picture at pixel
                       X,Y (repeatable), to check what the last visit showed
    --x-default-errors keep Xlib's default X error handler: any X error ends the run, as it
                       ends hosts that keep it
    --destroy-window-first  destroy the host window before sending effEditClose
    --refuse-size      answer the editor's audioMasterSizeWindow with 0 and keep the window
    --await-resize     after the clicks, wait (up to 30 s) until the editor has asked for a new
                       window size and has the size of the window the host then keeps
    --bad-closes       open the editor again without closing it, then close it twice and
                       send effEditIdle after the close
    --play-while-open  a host audio thread plays a held chord while the editor is open and
                       fails the run on a non-finite sample
    --automation-threads K  K host threads set parameters while the editor is open
    --max-rss-growth-mb M   fail when the process grows by more than M MiB between the end
                       of the first tenth of the visits and the end of the run
    --scale S          the editor scale the run starts from, 0.4..8 (default 1)
    --scheme N         the colour scheme the run starts from, 0..18 (default 0)
    --preset-folder DIR  the preset library the run starts from (its sub-folders hold the
                       presets); default: a library inside the temporary home
                       --editor-png, --editor-cycles and --editor-sessions run the plug-in with a temporary
                       home holding these settings; the user's own are not touched
  --help               this text
)";
}
} // namespace vantor::render
