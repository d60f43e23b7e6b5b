#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::render
{
/** Watches, from a thread and an X connection of its own, what happens around the host's clicks
    in the editor, so that a wait that runs out can say what it saw and not only what did not
    come: where the X input focus went (and when, against the press and release), whether the
    menu item the host pressed went away before or after the release, and which windows the
    screen shows.

    The editor's menus live in the plug-in, which tells the host nothing of them: a menu's result
    is read from the screen. A menu closes on a chosen item after the release; one that is gone
    before the release closed for another reason (e.g. the focus went elsewhere) and chose
    nothing.

    Every request the thread makes is one that cannot fail (the focus, the root window's pixels);
    windows are named only in describe(), through the caller's connection whose errors are
    expected, as windows may go between two requests. */
class ClickWitness
{
public:
    using Clock = std::chrono::steady_clock;

    /** hostWindow: the window the host made for the editor. Throws std::runtime_error when no
        second connection to the display can be opened. */
    explicit ClickWitness (Window hostWindow);
    ~ClickWitness();

    ClickWitness (const ClickWitness&) = delete;
    ClickWitness& operator= (const ClickWitness&) = delete;

    /** A click is about to be made at (x, y) of the host's window, (rootX, rootY) of the screen.
        menuItem: a menu item lit under the pointer is pressed there; its pixels are watched from
        now on for the menu going away. */
    void aboutToPress (int x, int y, int rootX, int rootY, bool menuItem);
    void pressed();
    void released();

    /** What it saw, as a sentence to append to a failure message: the menu's result (where the
        visit clicked a menu item), the input focus now and its moves since shortly before the
        last press, and the windows the screen shows. `queries` must be a connection whose X
        errors are ignored. */
    std::string describe (Display* queries) const;

private:
    struct FocusMove
    {
        Clock::time_point at;
        Window window;
    };

    void run();
    std::string nameFocus (Display* queries, Window focus) const;
    std::string describeMenu() const;
    std::string describeFocus (Display* queries) const;
    std::string describeWindows (Display* queries) const;
    double sincePress (Clock::time_point t) const;

    const Window host;
    Display* const display;
    std::atomic<bool> stopping { false };

    mutable std::mutex lock;
    std::vector<FocusMove> moves;               // the last ones, oldest first
    Window lastFocus = 0;
    bool haveFocus = false;
    Clock::time_point pressAt {};
    bool hasPressed = false;

    // The menu item last pressed: where, its pixels as lit, and when they first differed from
    // those, against that click's press and release.
    bool menuClicked = false, watchingItem = false, itemPressed = false, itemReleased = false, itemGone = false;
    int itemX = 0, itemY = 0, itemRootX = 0, itemRootY = 0;
    std::vector<unsigned long> litItem;
    Clock::time_point itemPressAt {}, itemReleaseAt {}, itemGoneAt {};

    std::thread thread;
};
} // namespace vantor::render
