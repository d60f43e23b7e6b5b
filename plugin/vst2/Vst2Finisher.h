#pragma once

#include <atomic>

/** A thread of the plug-in's own that finishes what a host's call could not finish without
    waiting: a switch that met a block in the instance's path, a close whose instance a block or
    a thread telling its calls still uses, a close asked for on the thread that renders blocks.

    The host's thread that asked must not wait for those: the block may be out in the host's
    callback, waiting for a lock the host's thread holds. And the thread that renders blocks
    must not do the work itself (a resume prepares, a close deletes). So the host's call returns
    at once, and this thread runs the guard's pass until nothing waits: each pass tries what
    waits and says whether anything still does, and the thread looks again a millisecond later.
    It ends when nothing waits, and starts again at the next wake.

    The thread may still run after the host's last close has returned, and a host may unload the
    library then: the first start keeps the library loaded for the rest of the process.

    Threads: wake on any thread (a few atomic steps; the first wake after the thread ended starts
    it anew); the pass on this thread only. It never calls the host (it is inside no call of the
    host's, so the host's callbacks answer it plainly). */
class Vst2Finisher
{
public:
    /** The guard's pass (set once, before any instance exists): tries what waits, and returns
        whether anything still waits. */
    static void setPass (bool (*pass)()) noexcept;

    /** Something waits: the thread runs passes until nothing does. */
    static void wake() noexcept;
};
