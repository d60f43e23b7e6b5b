// Compiled on its own, outside the shared precompiled header and the unity batches: it needs
// the window system's headers, whose macros (None, Bool, Status...) other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/hostwindow/HeldPressRelease.h"
#include "plugin/hostwindow/FrameworkXDisplay.h"
#include "plugin/hostwindow/WindowUnderPointer.h"

#include <algorithm>

namespace
{
// While a press is held in the editor, how often the watch asks whether its window still shows.
constexpr int watchIntervalMs = 20;

// A point of a window far from anything any window shows: a release or a move there reaches no
// control.
constexpr int farAway = -100000;

// Deeper than any host nests the window it lends: a walk up that goes further is lost.
constexpr int maxDepth = 64;

using FrameworkXDisplay::x;
using FrameworkXDisplay::frameworkDisplay;

//==============================================================================
// The watches with a press held, and the framework's own way of taking the next event from its
// connection, which the hook below stands in for while there are any.
juce::Array<HeldPressRelease*>& pressWatches()
{
    static juce::Array<HeldPressRelease*> watches;
    return watches;
}

juce::X11Symbols::XNextEvent frameworkNextEvent = nullptr;

/** Takes the connection's next event as the framework does, and first ends the presses held in
    a window that the event says has gone: the framework handles the event and everything after
    it with the press ended. */
int nextEventEndingPressesOfWindowsGone (::Display* display, XEvent* event)
{
    const auto takeNext = frameworkNextEvent;
    const int result = takeNext (display, event);

    ::Window gone = 0;
    if (event->type == UnmapNotify)
        gone = event->xunmap.window;
    else if (event->type == DestroyNotify)
        gone = event->xdestroywindow.window;
    if (gone == 0 || pressWatches().isEmpty())
        return result;

    // The framework takes events holding its lock of the connection; the controls that hear
    // the press end run as they do for any event, without it.
    x().xUnlockDisplay (display);
    for (auto* watch : juce::Array<HeldPressRelease*> (pressWatches()))
        if (pressWatches().contains (watch))
            watch->windowWentFromScreen ((unsigned long) gone);
    x().xLockDisplay (display);
    return result;
}

void hookEvents()
{
    auto& symbols = x();
    if (symbols.xNextEvent == &nextEventEndingPressesOfWindowsGone)
        return;
    frameworkNextEvent = symbols.xNextEvent;
    symbols.xNextEvent = &nextEventEndingPressesOfWindowsGone;
}

void unhookEvents()
{
    auto& symbols = x();
    if (symbols.xNextEvent == &nextEventEndingPressesOfWindowsGone)
        symbols.xNextEvent = frameworkNextEvent;
}

bool isInside (const juce::Component& editor, const juce::Component* c)
{
    return c != nullptr && (c == &editor || editor.isParentOf (c));
}

/** A press the framework believes held on a control that has gone, or that is in no window any
    more: no release will ever reach it. */
bool heldOnNothing (const juce::MouseInputSource& source)
{
    const auto* c = source.getComponentUnderMouse();
    return source.isDragging() && (c == nullptr || c->getPeer() == nullptr);
}

/** The framework's source lets go far away from every control, through `peer`: the control the
    press went to hears its release (a knob ends its gesture), the control under the pointer
    hears the pointer leave. */
void releaseFarAway (const juce::MouseInputSource& source, juce::ComponentPeer& peer)
{
    // A button held down would click at its release: it goes back to normal first, as it does
    // when the hand drags off it before letting go.
    for (auto* c = source.getComponentUnderMouse(); c != nullptr; c = c->getParentComponent())
        if (auto* button = dynamic_cast<juce::Button*> (c); button != nullptr && button->isDown())
            button->setState (juce::Button::buttonNormal);

    peer.handleMouseEvent (source.getType(), { (float) farAway, (float) farAway },
                           juce::ModifierKeys::currentModifiers.withoutMouseButtons(), juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis(), {}, source.getIndex());
}

/** The framework forgets the buttons it believes down. Once anything has asked the X server for
    them (an open list does so while the hand hovers over it, a dragged source once it is over no
    window), the framework reads them from the server again at the next move over any of its
    windows: with the hand still holding the button after the editor went, that move would start
    a press nobody made, wherever the pointer is then. A move handled here, far from every
    control, makes it read them now: a press it starts reaches nothing and ends at once. */
void forgetHeldButtons (juce::ComponentPeer& peer)
{
    auto& modifiers = juce::ModifierKeys::currentModifiers;
    modifiers = modifiers.withoutMouseButtons();

    // With no button held, what the framework would read is what it now believes.
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowing == nullptr || windowing->getDisplay() == nullptr || ! WindowUnderPointer::isButtonHeld())
        return;

    XEvent move {};
    move.xmotion.type = MotionNotify;
    move.xmotion.display = windowing->getDisplay();
    move.xmotion.window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    move.xmotion.x = move.xmotion.y = farAway;
    move.xmotion.same_screen = True;
    // The keys held stay as the framework believes them.
    move.xmotion.state = (modifiers.isShiftDown() ? ShiftMask : 0u) | (modifiers.isCtrlDown() ? ControlMask : 0u)
                       | (modifiers.isAltDown() ? Mod1Mask : 0u);
    // The framework's peer of a window is the window system's own kind of peer, whose first base
    // is the framework's peer class.
    windowing->handleWindowMessage (reinterpret_cast<juce::LinuxComponentPeer*> (&peer), move);

    modifiers = modifiers.withoutMouseButtons();
    for (const auto& source : juce::Array<juce::MouseInputSource> (juce::Desktop::getInstance().getMouseSources()))
        if (source.isDragging() && source.getComponentUnderMouse() == nullptr)
            releaseFarAway (source, peer);
}
} // namespace

HeldPressRelease::HeldPressRelease (juce::Component& e, std::function<void()> gone)
    : editor (e), windowGone (std::move (gone))
{
    editor.addMouseListener (this, true);
}

HeldPressRelease::~HeldPressRelease()
{
    stopTimer();
    stopWatching();
    editor.removeMouseListener (this);
}

void HeldPressRelease::endPresses()
{
    stopTimer();
    stopWatching();

    // The editor's window, or any window of the framework's when the editor is in none: the
    // framework takes input only through a window.
    auto* peer = editor.getPeer();
    if (peer == nullptr && juce::ComponentPeer::getNumPeers() > 0)
        peer = juce::ComponentPeer::getPeer (0);
    if (peer == nullptr)
        return;

    const juce::WeakReference<juce::Component> alive (&editor);
    for (const auto& source : juce::Array<juce::MouseInputSource> (juce::Desktop::getInstance().getMouseSources()))
        if (alive != nullptr && (isInside (editor, source.getComponentUnderMouse()) || heldOnNothing (source)))
            releaseFarAway (source, *peer);

    if (juce::ComponentPeer::isValidPeer (peer))
        forgetHeldButtons (*peer);
}

bool HeldPressRelease::holdsPress() const
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() && isInside (editor, source.getComponentUnderMouse()))
            return true;
    return false;
}

void HeldPressRelease::mouseDown (const juce::MouseEvent&)
{
    if (! isTimerRunning())
    {
        startTimer (watchIntervalMs);
        startWatching();
    }
}

void HeldPressRelease::mouseDrag (const juce::MouseEvent& e)
{
    mouseDown (e);
}

void HeldPressRelease::timerCallback()
{
    if (! holdsPress())
    {
        stopTimer();
        stopWatching();
        return;
    }
    if (windowShows())
        return;

    endPresses();
    if (windowGone != nullptr)
        windowGone();
}

void HeldPressRelease::windowWentFromScreen (unsigned long window)
{
    if (std::find (watchedWindows.begin(), watchedWindows.end(), window) == watchedWindows.end() || ! holdsPress())
        return;

    endPresses();
    if (windowGone != nullptr)
        windowGone();
}

void HeldPressRelease::startWatching()
{
    auto* peer = editor.getPeer();
    auto* display = frameworkDisplay();
    if (peer == nullptr || display == nullptr)
        return;

    stopWatching();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    // The framework hears of its own window's going already; every window around it, up to the
    // screen's, is asked to tell too. A window that goes meanwhile answers with an error, which
    // the plug-in's handler drops while an editor is open.
    auto w = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    watchedWindows.push_back ((unsigned long) w);
    for (int depth = 0; depth < maxDepth; ++depth)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x().xQueryTree (display, w, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            x().xFree (children);
        if (parent == 0 || parent == root)
            break;

        w = parent;
        watchedWindows.push_back ((unsigned long) w);
        XWindowAttributes attributes {};
        if (x().xGetWindowAttributes (display, w, &attributes) != 0 && (attributes.your_event_mask & StructureNotifyMask) == 0)
        {
            x().xSelectInput (display, w, attributes.your_event_mask | StructureNotifyMask);
            structureAsked.push_back ((unsigned long) w);
        }
    }

    pressWatches().addIfNotAlreadyThere (this);
    hookEvents();
}

void HeldPressRelease::stopWatching()
{
    pressWatches().removeAllInstancesOf (this);
    if (pressWatches().isEmpty())
        unhookEvents();

    auto* display = frameworkDisplay();
    if (display != nullptr && ! structureAsked.empty())
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        for (const auto w : structureAsked)
        {
            XWindowAttributes attributes {};
            if (x().xGetWindowAttributes (display, (::Window) w, &attributes) != 0)
                x().xSelectInput (display, (::Window) w, attributes.your_event_mask & ~StructureNotifyMask);
        }
    }
    watchedWindows.clear();
    structureAsked.clear();
}

bool HeldPressRelease::windowShows() const
{
    auto* peer = editor.getPeer();
    auto* display = frameworkDisplay();
    if (peer == nullptr || display == nullptr)
        return true;

    // A window destroyed under the editor answers with an error, which the plug-in's handler
    // drops while an editor is open; the answer is then "no".
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    return x().xGetWindowAttributes (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), &attributes) != 0
        && attributes.map_state == IsViewable;
}
