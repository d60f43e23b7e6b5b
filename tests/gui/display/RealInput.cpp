/*
 * Sends pointer, button and key events to the X server through XTest over a private connection,
 * and reads window positions, button state and pixels back over it. The senders flush their
 * requests without waiting for the server, and they expect an open connection, so isAvailable()
 * must have answered true first. The clicks and drags aimed at a component share one order:
 * pointAt brings the pointer there, the button requests go out, and the message loop runs until
 * the framework's own mouse state shows that they arrived.
 */
#include "RealInput.h"
#include "gui/EditorFixture.h"

#if VANTOR_HAVE_XTEST
 // The framework's headers come first: the X headers define macros (KeyPress, None, Bool ...)
 // that would clash with the framework's names.
 #include <X11/Xlib.h>
 #include <X11/XKBlib.h>
 #include <X11/Xutil.h>
 #include <X11/keysym.h>
 #include <X11/extensions/XTest.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
}

RealInput::RealInput()
{
    // XOpenDisplay (nullptr) takes the server's name from DISPLAY; when that is unset or the
    // connection fails, display stays null.
    if (std::getenv ("DISPLAY") != nullptr)
        display = XOpenDisplay (nullptr);
}

RealInput::~RealInput()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

bool RealInput::isAvailable() const noexcept
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return display != nullptr && XTestQueryExtension (asDisplay (display), &eventBase, &errorBase, &major, &minor);
}

std::optional<juce::Point<int>> RealInput::screenPointOf (juce::Component& component, juce::Point<int> local) const
{
    auto* peer = component.getPeer();
    if (display == nullptr || peer == nullptr)
        return std::nullopt;

    // Goes through the window's top component, so that the transforms in between are applied, then
    // from logical to physical pixels: a point that lands on (5, 10) in the window becomes (10,
    // 20) at a scale factor of 2. It stays in floats so that rounding happens once, below.
    const auto inWindow = peer->getComponent().getLocalPoint (&component, local.toFloat())
                          * (float) peer->getPlatformScaleFactor();

    auto* d = asDisplay (display);
    int x = 0, y = 0;
    ::Window child = 0;
    if (! XTranslateCoordinates (d, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(), DefaultRootWindow (d),
                                 juce::roundToInt (inWindow.x), juce::roundToInt (inWindow.y), &x, &y, &child))
        return std::nullopt;

    return juce::Point<int> (x, y);
}

juce::Image RealInput::grabScreen (juce::Rectangle<int> area) const
{
    if (display == nullptr || area.isEmpty())
        return {};

    auto* d = asDisplay (display);
    const auto screen = juce::Rectangle<int> (0, 0, DisplayWidth (d, DefaultScreen (d)), DisplayHeight (d, DefaultScreen (d)));
    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    // XGetImage on the root window raises an X error for a rectangle that leaves the screen, so
    // only the visible part is asked for. The result keeps the full size of the area and was
    // cleared to black above.
    const auto onScreen = area.getIntersection (screen);
    if (onScreen.isEmpty())
        return result;

    auto* xImage = XGetImage (d, DefaultRootWindow (d), onScreen.getX(), onScreen.getY(), (unsigned int) onScreen.getWidth(),
                              (unsigned int) onScreen.getHeight(), AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return {};

    // A channel's mask gives its place in the pixel; the screen is 24-bit, so each is 8 bits wide.
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        // For mask 0x00ff00 the loop shifts 8 times and leaves 0xff, so pixel 0x123456 gives 0x34.
        // A mask of 0 skips the loop and gives 0.
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return (juce::uint8) ((pixel >> shift) & mask);
    };
    {
        juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < onScreen.getHeight(); ++y)
            for (int x = 0; x < onScreen.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (xImage, x, y);
                // Shifts the visible part to its place within the area: for an area starting at x
                // = -10, screen column 0 goes to image column 10.
                pixels.setPixelColour (onScreen.getX() - area.getX() + x, onScreen.getY() - area.getY() + y,
                                       juce::Colour (channel (pixel, xImage->red_mask), channel (pixel, xImage->green_mask),
                                                     channel (pixel, xImage->blue_mask)));
            }
    }
    XDestroyImage (xImage);
    return result;
}

void RealInput::moveTo (juce::Point<int> at)
{
    auto* d = asDisplay (display);
    // Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay
    // in milliseconds, and CurrentTime is 0: no delay.
    XTestFakeMotionEvent (d, -1, at.x, at.y, CurrentTime);
    XFlush (d);
}

void RealInput::pressButton()
{
    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    XFlush (asDisplay (display));
}

void RealInput::releaseButton()
{
    XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
    XFlush (asDisplay (display));
}

void RealInput::scroll (int notches)
{
    // The server reports the wheel as presses of buttons 4 (up) and 5 (down).
    auto* d = asDisplay (display);
    // For 0 notches the loop below sends nothing, so the button chosen here does not matter.
    const unsigned int button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs (notches); ++i)
    {
        XTestFakeButtonEvent (d, button, True, CurrentTime);
        XTestFakeButtonEvent (d, button, False, CurrentTime);
    }
    XFlush (d);
}

void RealInput::waitForServer()
{
    // A round trip to the server; False keeps the events already queued on this connection.
    XSync (asDisplay (display), False);
}

void RealInput::quickClickAt (juce::Point<int> at)
{
    moveTo (at);
    pressButton();
    releaseButton();
    waitForButtonUp();
}

bool RealInput::waitForButtonUp()
{
    auto* d = asDisplay (display);
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    for (;;)
    {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        // Asks the server itself, and the wait between queries is a plain sleep: the message loop
        // does not run here, which is what lets quickClick and quickDrag have both button events
        // dealt out before the editor handles either.
        XQueryPointer (d, DefaultRootWindow (d), &root, &child, &rootX, &rootY, &x, &y, &mask);
        if ((mask & Button1Mask) == 0)
            return true;
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (2);
    }
}

juce::Result RealInput::quickDrag (juce::Component& target, juce::Point<int> local, juce::Point<int> offset)
{
    if (! pointAt (target, local))
        return juce::Result::fail ("the pointer never reached the target");

    const auto start = screenPointOf (target, local);
    if (! start.has_value())
        return juce::Result::fail ("the target is not on the screen");

    // Taken before the press, so that awaitHandledClick can tell this press from an earlier one.
    const auto since = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    constexpr int steps = 4;
    pressButton();
    // Multiplies before dividing, so the integer steps end exactly on the offset: 10 pixels across
    // gives 2, 5, 7 and 10.
    for (int i = 1; i <= steps; ++i)
        moveTo (*start + offset * i / steps);
    releaseButton();
    if (! waitForButtonUp())
        return juce::Result::fail ("the server never let the button go");
    if (! awaitHandledClick (since))
        return juce::Result::fail ("the editor never handled the drag");
    return juce::Result::ok();
}


void RealInput::tapKeySym (unsigned long keySym)
{
    auto* d = asDisplay (display);
    const auto code = XKeysymToKeycode (d, (KeySym) keySym);
    // No key of the current layout produces the symbol, so nothing is sent.
    if (code == 0)
        return;

    // A symbol that is not on the key's first level needs Shift.
    const bool shifted = XkbKeycodeToKeysym (d, code, 0, 0) != (KeySym) keySym;
    const auto shift = XKeysymToKeycode (d, XK_Shift_L);

    if (shifted)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);
    XFlush (d);
}

void RealInput::type (const juce::String& text)
{
    for (auto c : text)
        tapKeySym (c == ' ' ? (unsigned long) XK_space : (unsigned long) c);   // Latin-1 symbols are their own codes
}

void RealInput::pressWithControl (char letter)
{
    auto* d = asDisplay (display);
    const auto control = XKeysymToKeycode (d, XK_Control_L);
    XTestFakeKeyEvent (d, control, True, CurrentTime);
    tapKeySym ((unsigned long) letter);
    // tapKeySym has already flushed the Ctrl press and the letter; this release needs the flush
    // after it, or Ctrl could stay down on the server.
    XTestFakeKeyEvent (d, control, False, CurrentTime);
    XFlush (d);
}

void RealInput::press (Key key)
{
    switch (key)
    {
        case Key::returnKey: tapKeySym (XK_Return); break;
        case Key::escapeKey: tapKeySym (XK_Escape); break;
        case Key::endKey:    tapKeySym (XK_End); break;
        case Key::rightKey:  tapKeySym (XK_Right); break;
    }
}

#else

// Without XTest display stays null and screenPointOf finds no point, so the shared pointAt, click
// and quickClick below fail at their first step.
RealInput::RealInput() = default;
RealInput::~RealInput() = default;
bool RealInput::isAvailable() const noexcept { return false; }
std::optional<juce::Point<int>> RealInput::screenPointOf (juce::Component&, juce::Point<int>) const { return std::nullopt; }
juce::Image RealInput::grabScreen (juce::Rectangle<int>) const { return {}; }
void RealInput::moveTo (juce::Point<int>) {}
void RealInput::pressButton() {}
void RealInput::releaseButton() {}
void RealInput::scroll (int) {}
void RealInput::type (const juce::String&) {}
void RealInput::press (Key) {}
void RealInput::pressWithControl (char) {}
void RealInput::tapKeySym (unsigned long) {}
void RealInput::quickClickAt (juce::Point<int>) {}
bool RealInput::waitForButtonUp() { return false; }
juce::Result RealInput::quickDrag (juce::Component&, juce::Point<int>, juce::Point<int>) { return juce::Result::fail ("no XTest"); }

#endif

bool RealInput::pointAt (juce::Component& target, juce::Point<int> local)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        // Asked again each time: a window manager still placing a new window moves it.
        const auto onScreen = screenPointOf (target, local);
        if (! onScreen.has_value())
            return false;
        // Odd attempts aim one pixel to the right, so that a retry is a real movement: a move to
        // where the pointer already is would give the window nothing new to see.
        moveTo (*onScreen + juce::Point<int> (attempt % 2, 0));
        if (EditorFixture::pumpUntil ([&] { return target.isMouseOver (true); }, 1500))
            return true;
    }
    return false;
}

juce::Result RealInput::click (juce::Component& target, juce::Point<int> local)
{
    if (! pointAt (target, local))
        return juce::Result::fail ("the pointer never reached the target");

    bool down = false;
    for (int attempt = 0; attempt < 5 && ! down; ++attempt)
    {
        pressButton();
        down = EditorFixture::pumpUntil ([&] { return target.isMouseButtonDown (true); }, 1000);
        // Let go before the next attempt, since pressing a button that is already down is not a
        // new press. After a success it stays down until the release below.
        if (! down)
            releaseButton();
    }
    if (! down)
        return juce::Result::fail ("the target never saw the button go down");

    releaseButton();
    if (! EditorFixture::pumpUntil ([&] { return ! target.isMouseButtonDown (true); }))
        return juce::Result::fail ("the target never saw the button go up");
    return juce::Result::ok();
}

// Both conditions are needed: before the press is handled the button also counts as up, so the
// newer mouse-down time is what shows that the click arrived.
bool RealInput::awaitHandledClick (juce::Time since)
{
    const auto& mouse = juce::Desktop::getInstance().getMainMouseSource();
    return EditorFixture::pumpUntil ([&] { return mouse.getLastMouseDownTime() > since && ! mouse.isDragging(); });
}

juce::Result RealInput::quickClick (juce::Component& target, juce::Point<int> local)
{
    if (! pointAt (target, local))
        return juce::Result::fail ("the pointer never reached the target");

    const auto since = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    // No message loop runs between these two requests, unlike in click, which waits for the
    // component to see the press first.
    pressButton();
    releaseButton();
    if (! waitForButtonUp())
        return juce::Result::fail ("the server never let the button go");
    if (! awaitHandledClick (since))
        return juce::Result::fail ("the editor never handled the click");
    return juce::Result::ok();
}
