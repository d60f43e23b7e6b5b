/*
 * Keeps a timed record of the input focus and of one pressed menu item's pixels, and turns it into
 * text when a wait fails. A background thread polls the X server and notes changes, while the
 * caller reports each click through aboutToPress(), pressed() and released(), in that order. Both
 * sides meet in the fields guarded by the mutex, and describe() reads them to judge whether the
 * menu went before or after the release. The thread and aboutToPress() use the same X connection,
 * so Xlib's thread support must be initialised before this object is made.
 */
#include "tools/vantor-render/ClickWitness.h"
#include "tools/vantor-render/ScreenPixels.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace vantor::render
{
namespace
{
// Often enough to catch a focus that is away for a few milliseconds; each look is one small
// request.
constexpr auto lookInterval = std::chrono::milliseconds (2);
constexpr std::size_t maxMoves = 32;
// Focus moves this long before the last press are left out of the account.
constexpr double movesBeforePressSeconds = 0.5;

std::string hex (Window w)
{
    char text[24];
    std::snprintf (text, sizeof text, "0x%lx", static_cast<unsigned long> (w));
    return text;
}

/** A time against a press: signed for the focus's moves, which come before it too. */
std::string seconds (double s, bool signedTime = true)
{
    char text[32];
    std::snprintf (text, sizeof text, signedTime ? "%+.3f s" : "%.3f s", s);
    return text;
}

/** The window's parent, or 0 when it cannot be asked (the window is gone). */
Window parentOf (Display* dpy, Window window)
{
    // The root window has no parent either, so 0 also means that the top was reached; isAbove()
    // ends its climb on that.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree (dpy, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return parent;
}

/** Whether `ancestor` lies above `window` (not the window itself). */
bool isAbove (Display* dpy, Window ancestor, Window window)
{
    for (auto w = parentOf (dpy, window); w != 0; w = parentOf (dpy, w))
        if (w == ancestor)
            return true;
    return false;
}

/** The window's name, or that of the first named window inside it (a frame holds the
    application's window); empty when there is none. */
std::string nameOf (Display* dpy, Window window, int depth = 2)
{
    // Searches depth first and stops at the first name that is not empty. The default depth of 2
    // covers the window, its children and its grandchildren.
    char* name = nullptr;
    if (XFetchName (dpy, window, &name) != 0 && name != nullptr)
    {
        std::string text (name);
        XFree (name);
        if (! text.empty())
            return text;
    }
    if (depth > 0)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree (dpy, window, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            std::string found;
            for (unsigned i = 0; i < count && found.empty(); ++i)
                found = nameOf (dpy, children[i], depth - 1);
            XFree (children);
            return found;
        }
    }
    return {};
}
} // namespace

ClickWitness::ClickWitness (Window hostWindow) : host (hostWindow), display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        throw std::runtime_error ("cannot open a connection to the X display to watch the clicks");
    // Started last, once the connection is known to be open, because run() uses it at once.
    thread = std::thread ([this] { run(); });
}

ClickWitness::~ClickWitness()
{
    // The order matters: the thread may be in the middle of a request, so the connection can close
    // only after the join.
    stopping = true;
    thread.join();
    XCloseDisplay (display);
}

void ClickWitness::run()
{
    while (! stopping)
    {
        Window focus = 0;
        int revert = 0;
        // Asked without holding the lock, so the caller's press and release times are not held up
        // by a round trip to the server.
        XGetInputFocus (display, &focus, &revert);
        const auto now = Clock::now();

        int x = 0, y = 0;
        std::vector<unsigned long> lit;
        {
            const std::lock_guard<std::mutex> guard (lock);
            // haveFocus gets the first look recorded even when the focus is None, which equals
            // lastFocus's initial 0.
            if (! haveFocus || focus != lastFocus)
            {
                // A full list drops its oldest move, so the latest ones survive.
                if (moves.size() == maxMoves)
                    moves.erase (moves.begin());
                moves.push_back ({ now, focus });
                lastFocus = focus;
                haveFocus = true;
            }
            // The item is copied out here so that the slower pixel read below runs without the
            // lock.
            if (watchingItem && ! itemGone)
            {
                x = itemRootX;
                y = itemRootY;
                lit = litItem;
            }
        }

        if (! lit.empty())
        {
            const auto patch = screenPatch (display, x, y);
            const auto seen = Clock::now();
            const std::lock_guard<std::mutex> guard (lock);
            // Still the same item: a new press may have come meanwhile.
            if (watchingItem && ! itemGone && litItem == lit && x == itemRootX && y == itemRootY && patch != lit)
            {
                // Set once per item: lit stays empty from now on, so itemGoneAt keeps the first
                // time the pixels differed.
                itemGone = true;
                itemGoneAt = seen;
            }
        }

        std::this_thread::sleep_for (lookInterval);
    }
}

void ClickWitness::aboutToPress (int x, int y, int rootX, int rootY, bool menuItem)
{
    // Read on the caller's thread, before the press: the item as lit under the pointer.
    auto lit = menuItem ? screenPatch (display, rootX, rootY) : std::vector<unsigned long>();

    const std::lock_guard<std::mutex> guard (lock);
    // Until pressed() sets a new time, describeFocus() leaves the moves out instead of measuring
    // them against the previous press.
    hasPressed = false;
    if (menuItem)
    {
        // Never cleared, and a plain click skips this block, so the last menu's account stays
        // available after later ordinary clicks.
        menuClicked = true;
        watchingItem = ! lit.empty();
        itemPressed = itemReleased = itemGone = false;
        itemX = x;
        itemY = y;
        itemRootX = rootX;
        itemRootY = rootY;
        litItem = std::move (lit);
    }
}

void ClickWitness::pressed()
{
    const std::lock_guard<std::mutex> guard (lock);
    pressAt = Clock::now();
    hasPressed = true;
    // Only the first press after the item was set up is the item's own; later clicks move pressAt
    // but not itemPressAt.
    if (watchingItem && ! itemPressed)
    {
        itemPressed = true;
        itemPressAt = pressAt;
    }
}

void ClickWitness::released()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (watchingItem && itemPressed && ! itemReleased)
    {
        itemReleased = true;
        itemReleaseAt = Clock::now();
    }
}

double ClickWitness::sincePress (Clock::time_point t) const
{
    return std::chrono::duration<double> (t - pressAt).count();
}

std::string ClickWitness::describe (Display* queries) const
{
    // Held for the whole description, X queries included, so the record cannot change midway. The
    // mutex is not recursive: the helpers called below must not lock it.
    const std::lock_guard<std::mutex> guard (lock);
    std::string text = "; what the host saw:";
    if (menuClicked)
        text.append (" ").append (describeMenu()).append (";");
    text.append (" ").append (describeFocus (queries)).append ("; ").append (describeWindows (queries));
    return text;
}

std::string ClickWitness::describeMenu() const
{
    const auto at = std::to_string (itemX) + "," + std::to_string (itemY);
    if (! watchingItem || ! itemPressed)
        return "the menu item at " + at + " was not pressed";

    // Measured from the item's own press, not from pressAt, which a later click may have moved.
    const auto after = [this] (Clock::time_point t) { return std::chrono::duration<double> (t - itemPressAt).count(); };
    const auto release = itemReleased ? std::string ("the release (at ") + seconds (after (itemReleaseAt), false) + ")" : std::string ("the release");
    if (! itemGone)
        return "the last menu, its item at " + at + " lit and pressed, still showed after " + release
               + " (no result yet: the click did not close it)";
    const auto gone = "the last menu's item at " + at + " (lit when pressed) went " + seconds (after (itemGoneAt), false)
                      + " after the press, ";
    // With the press at 0 and the release at 0.020 s, pixels that changed at 0.010 s mean closed
    // unchosen, and at 0.060 s chosen. With no release recorded yet, the change counts as before
    // it.
    if (! itemReleased || itemGoneAt < itemReleaseAt)
        return gone + "before " + release + ": the menu closed unchosen (result 0), not by the click";
    return gone + "after " + release + ": the menu closed on the click, its item there chosen";
}

std::string ClickWitness::nameFocus (Display* queries, Window focus) const
{
    // None and PointerRoot are special values, not windows, so they are sorted out before any
    // query takes the id.
    if (focus == None)
        return "no window (None)";
    if (focus == PointerRoot)
        return "whichever window is under the pointer (PointerRoot)";

    const auto id = std::string (" (") + hex (focus) + ")";
    // Must come before the test for a window now gone, since the root's parent is 0 as well.
    if (focus == DefaultRootWindow (queries))
        return "the root window" + id;
    if (focus == host)
        return "the host's window" + id;
    if (parentOf (queries, focus) == 0)
        return "a window now gone" + id;
    if (isAbove (queries, host, focus))
        return "the editor's window" + id;
    if (isAbove (queries, focus, host))
        return "the frame of the host's window" + id;
    const auto name = nameOf (queries, focus);
    return "another window" + id + (name.empty() ? std::string() : " '" + name + "'");
}

std::string ClickWitness::describeFocus (Display* queries) const
{
    Window now = 0;
    int revert = 0;
    // A fresh look on the caller's connection, which may be newer than the last move the thread
    // recorded.
    XGetInputFocus (queries, &now, &revert);
    auto text = std::string ("the input focus is on ") + nameFocus (queries, now);

    if (! hasPressed)
        return text;

    // The moves since shortly before the last press, and where the focus was before them.
    std::string shown;
    const auto from = pressAt - std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (movesBeforePressSeconds));
    for (std::size_t i = 0; i < moves.size(); ++i)
    {
        // Skips a move only if the next one is also too early, which keeps the move that set the
        // focus at the start of the span. With the press at 10.0 s the span starts at 9.5: of
        // moves at 3.0, 8.0 and 9.9, the first is dropped and the others show as -2.000 s and
        // -0.100 s.
        if (moves[i].at < from && i + 1 < moves.size() && moves[i + 1].at < from)
            continue;
        if (! shown.empty())
            shown += ", ";
        shown += seconds (sincePress (moves[i].at)) + " " + nameFocus (queries, moves[i].window);
    }
    return text + "; where it went, against the last press: " + (shown.empty() ? "nowhere seen" : shown);
}

std::string ClickWitness::describeWindows (Display* queries) const
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::string text;
    if (XQueryTree (queries, DefaultRootWindow (queries), &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        // Top to bottom, as the screen stacks them.
        for (unsigned i = count; i-- > 0;)
        {
            const auto w = children[i];
            XWindowAttributes a {};
            // A window can vanish after the tree was read; it is passed over like an unmapped one.
            if (XGetWindowAttributes (queries, w, &a) == 0 || a.map_state != IsViewable)
                continue;
            if (! text.empty())
                text += ", ";
            text += hex (w);
            if (w == host)
                text += " the host's window";
            else if (isAbove (queries, w, host))
                text += " the host's window in its frame";
            else if (const auto name = nameOf (queries, w); ! name.empty())
                text += " '" + name + "'";
            char geometry[64];
            // The parent is the root window, so the position is in screen coordinates.
            std::snprintf (geometry, sizeof geometry, " %dx%d at %d,%d", a.width, a.height, a.x, a.y);
            text += geometry;
            // Override-redirect windows bypass the window manager, as popup menus commonly do.
            if (a.override_redirect)
                text += " (unmanaged)";
        }
        XFree (children);
    }
    return std::string ("windows shown, top first: ") + (text.empty() ? std::string ("none") : text);
}
} // namespace vantor::render
