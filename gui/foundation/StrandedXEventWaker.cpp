// Compiled on its own, outside the shared precompiled header and the unity batches: it needs
// the window system's headers, whose macros (None, Bool, Status...) other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/foundation/StrandedXEventWaker.h"

namespace juce
{
// The framework's hidden window: the framework ignores whatever is sent to it.
extern ::Window juce_messageWindowHandle;
} // namespace juce

StrandedXEventWaker::StrandedXEventWaker()
{
    startTimer (lookIntervalMs);
}

StrandedXEventWaker::~StrandedXEventWaker()
{
    stopTimer();
}

void StrandedXEventWaker::timerCallback()
{
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowing == nullptr || juce::juce_messageWindowHandle == 0)
        return;

    auto* display = windowing->getDisplay();
    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    // Only what Xlib already holds: asking the server here would be one more round trip.
    if (x->xEventsQueued (display, QueuedAlready) <= 0)
        return;

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = juce::juce_messageWindowHandle;
    wake.xclient.message_type = x->xInternAtom (display, "VANTOR_WAKE", False);
    wake.xclient.format = 32;
    x->xSendEvent (display, juce::juce_messageWindowHandle, False, NoEventMask, &wake);
    x->xFlush (display);
}
