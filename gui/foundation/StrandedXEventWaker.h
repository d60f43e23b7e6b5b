#pragma once

#include <juce_events/juce_events.h>

/** Gets the framework to handle X events that wait, unseen, in Xlib's own queue.

    On X11 the framework reads the window system's events when its connection's socket brings
    new data. Any other call that talks to the server (an open menu asks where the pointer is
    and which buttons are down twenty times a second; a drag asks every few milliseconds) takes
    the events that have arrived meanwhile into Xlib's queue, and the socket then stays quiet:
    a click on a menu item, or the release that ends a drag, waited there until the mouse moved
    again. A loaded machine makes that likely. While one of these exists, a timer looks at the
    queue (no round trip to the server) and, when it holds anything, sends the framework's own
    hidden window a message, whose arrival makes the framework read everything that waits.

    Hold it through juce::SharedResourcePointer: one timer serves the whole process. Message
    thread only; without an X display it does nothing. */
class StrandedXEventWaker : private juce::Timer
{
public:
    StrandedXEventWaker();
    ~StrandedXEventWaker() override;

private:
    /** Looks at Xlib's queue and, when it holds anything, wakes the framework's event loop. */
    void timerCallback() override;

    static constexpr int lookIntervalMs = 30;

    JUCE_DECLARE_NON_COPYABLE (StrandedXEventWaker)
};
