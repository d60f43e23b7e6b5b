#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The part of a display that the window manager leaves to windows: the desktop's work area,
    without the panels and docks that sit along its edges.

    A window manager publishes it on the root window (`_NET_WORKAREA`, one rectangle per
    virtual desktop). The framework's Display::userArea does not read it on Linux wherever the
    screen has XRandR (it is then the whole monitor), so a window sized to the user area runs
    under a panel or off the bottom of the screen. Message thread only. */
class DesktopWorkArea
{
public:
    /** The work area on `display`, in the framework's logical coordinates: the published work
        area where it overlaps the display, else the display's whole user area (no window
        manager, or one that publishes none). */
    static juce::Rectangle<int> of (const juce::Displays::Display& display);

    /** The work area of the current desktop as the window manager publishes it, in screen
        pixels; empty without an X display or without a published one. */
    static juce::Rectangle<int> published();
};
