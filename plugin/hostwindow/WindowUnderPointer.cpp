// Compiled on its own, outside the shared precompiled header and the unity batches: it needs
// the window system's headers, whose macros (None, Bool, Status...) other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugin/hostwindow/WindowUnderPointer.h"
#include "plugin/hostwindow/FrameworkXDisplay.h"

namespace
{
using FrameworkXDisplay::x;
using FrameworkXDisplay::frameworkDisplay;

// Deeper than any host nests its windows: a walk further down is lost.
constexpr int maxDepth = 64;
} // namespace

WindowUnderPointer::Answer WindowUnderPointer::isOver (void* nativeHandle)
{
    auto* display = frameworkDisplay();
    const auto target = (::Window) (juce::pointer_sized_uint) nativeHandle;
    if (display == nullptr || target == 0)
        return Answer::unknown;

    juce::XWindowSystemUtilities::ScopedXLock lock;

    // Down from the root, each step to the child under the pointer (the server picks the
    // topmost viewable one), until the target or the deepest window under the pointer.
    ::Window w = x().xDefaultRootWindow (display);
    for (int depth = 0; depth < maxDepth; ++depth)
    {
        if (w == target)
            return Answer::inside;

        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        if (! x().xQueryPointer (display, w, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
            return Answer::outside;   // the pointer is on another screen
        if (child == None)
            return Answer::outside;
        w = child;
    }
    return Answer::unknown;
}

bool WindowUnderPointer::isButtonHeld()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    return x().xQueryPointer (display, x().xDefaultRootWindow (display), &root, &child, &rootX, &rootY, &winX, &winY, &mask)
           && (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
}
