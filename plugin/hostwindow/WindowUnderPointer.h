#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

/** Which window the pointer is really over, as the X server sees it.

    The framework places the windows of editors inside hosts' windows by their places inside
    those windows (every such window seems to sit where the last one moved), so with two editors
    side by side it can take the pointer over one editor's window to be over the other's. The
    server knows the window the pointer is over; this asks it. Message thread; without an X
    display (or when asking fails) the answer is "unknown". */
class WindowUnderPointer
{
public:
    enum class Answer { inside, outside, unknown };

    /** Whether the pointer is over the window `nativeHandle` (a peer's native handle) or over a
        window inside it, and not over another window that covers it. */
    static Answer isOver (void* nativeHandle);

    /** Whether a mouse button is held down, as the X server sees it; false without a display. */
    static bool isButtonHeld();
};
