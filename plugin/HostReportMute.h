#pragma once

/** Held while a restore (a state from the host, a preset, an undo step) sets parameters. The
    parameters and their listeners inside the plug-in still hear of every value at once, but
    the host does not: a host takes each automation report as the user's edit, records it for
    its own undo and marks its project modified. Once the outermost scope on the thread ends,
    the host is asked once to read every value again, so its generic controls show the
    restored ones; unless that scope was opened as `Ending::reportedElsewhere`, for a load the
    musician started, whose changes are then reported as edits by the code that holds it
    (see MusicianLoadReport).

    The scope is thread-local: it mutes only the reports made on the thread that holds it, so
    a host's own automation or a knob turned meanwhile on another thread reaches the host as
    ever. Holding one allocates nothing. */
class HostReportMute
{
public:
    enum class Ending
    {
        askHostToReadValues,   // a restore of the host's: it reads every value again afterwards
        reportedElsewhere      // the holder reports the changes itself once the scope has ended
    };

    /** Only the outermost scope's ending counts. */
    explicit HostReportMute (Ending ending = Ending::askHostToReadValues) noexcept;
    ~HostReportMute();

    HostReportMute (const HostReportMute&) = delete;
    HostReportMute& operator= (const HostReportMute&) = delete;

    /** Whether a parameter report to the host made now on this thread is to be dropped. When
        it is, `effect` (the host's handle of the instance that made it) is noted, and is the
        one the outermost scope asks to be read again. */
    static bool dropsReportFrom (void* effect) noexcept;

    /** Sends the host's "read every value again" request for `effect`. */
    using DisplayRequest = void (*) (void* effect);

    /** Set once by the code that talks to the host; without one nothing is asked. */
    static void setDisplayRequest (DisplayRequest request) noexcept;
};
