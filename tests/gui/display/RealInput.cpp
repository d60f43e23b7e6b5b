#include "RealInput.h"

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

void RealInput::moveTo (juce::Point<int> at)
{
    auto* d = asDisplay (display);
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

void RealInput::tapKeySym (unsigned long keySym)
{
    auto* d = asDisplay (display);
    const auto code = XKeysymToKeycode (d, (KeySym) keySym);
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

void RealInput::press (Key key)
{
    switch (key)
    {
        case Key::returnKey: tapKeySym (XK_Return); break;
        case Key::escapeKey: tapKeySym (XK_Escape); break;
        case Key::endKey:    tapKeySym (XK_End); break;
    }
}

#else

RealInput::RealInput() = default;
RealInput::~RealInput() = default;
bool RealInput::isAvailable() const noexcept { return false; }
std::optional<juce::Point<int>> RealInput::screenPointOf (juce::Component&, juce::Point<int>) const { return std::nullopt; }
void RealInput::moveTo (juce::Point<int>) {}
void RealInput::pressButton() {}
void RealInput::releaseButton() {}
void RealInput::type (const juce::String&) {}
void RealInput::press (Key) {}
void RealInput::tapKeySym (unsigned long) {}

#endif
