#pragma once

#include "plugin/HostReportMute.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

class ZuParamBase;

/** Held on the message thread around a load the musician starts inside the editor (a preset
    from the browser, the preset menu or the arrows, the initial sound, a rack or unit preset,
    a step of the plug-in's own undo or redo). Unlike a restore of the host's, such a load is an
    edit: the host must mark its project modified and show the loaded values in its own
    controls and lanes.

    While it is held nothing reaches the host value by value (the load may set a parameter
    several times, and sets it from under the instance's locks). When it ends, after the load
    and with no lock held, every parameter whose value differs from the one before is reported
    once with its new value, and, when anything of the state outside the parameters changed,
    the host is asked once to redisplay. A load that changed nothing reports nothing, and a
    restore the host made meanwhile (its own state, from its own thread) is no edit of the
    musician's: then nothing is reported.

    Scopes nest: only the outermost one reports. Off the message thread it is a plain restore
    (see HostReportMute). */
class MusicianLoadReport
{
public:
    explicit MusicianLoadReport (ZuParamBase& base);
    ~MusicianLoadReport();

    MusicianLoadReport (const MusicianLoadReport&) = delete;
    MusicianLoadReport& operator= (const MusicianLoadReport&) = delete;

private:
    ZuParamBase& base;
    bool onMessageThread = false;
    bool reports = false;
    std::vector<float> valuesBefore;
    juce::uint64 outsideBefore = 0;
    int hostRestoresBefore = 0;
    std::optional<HostReportMute> mute;
};
