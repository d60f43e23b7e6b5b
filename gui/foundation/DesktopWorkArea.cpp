// Compiled on its own, outside the shared precompiled header and the unity batches: it needs
// the window system's headers, whose macros (None, Bool, Status...) other sources must not see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/foundation/DesktopWorkArea.h"

namespace
{
using XProperty = juce::XWindowSystemUtilities::GetXProperty;

/** Whether `property` holds at least `count` 32-bit cardinals (which Xlib hands over as longs). */
bool holdsCardinals (const XProperty& property, unsigned long count)
{
    return property.success && property.actualType == XA_CARDINAL && property.actualFormat == 32
        && property.numItems >= count;
}
} // namespace

juce::Rectangle<int> DesktopWorkArea::of (const juce::Displays::Display& display)
{
    const auto workArea = published();
    if (workArea.isEmpty())
        return display.userArea;

    const auto logical = juce::Desktop::getInstance().getDisplays().physicalToLogical (workArea, &display);
    const auto onDisplay = display.userArea.getIntersection (logical);
    return onDisplay.isEmpty() ? display.userArea : onDisplay;
}

juce::Rectangle<int> DesktopWorkArea::published()
{
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowing == nullptr)
        return {};

    auto* display = windowing->getDisplay();
    if (display == nullptr)
        return {};

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    const auto workAreaAtom = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_WORKAREA");
    if (workAreaAtom == None)
        return {};

    const auto root = x->xRootWindow (display, x->xDefaultScreen (display));

    // One rectangle per virtual desktop: the one shown now, the first when none is named.
    long desktop = 0;
    if (const auto currentAtom = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_CURRENT_DESKTOP");
        currentAtom != None)
    {
        const XProperty current (display, root, currentAtom, 0, 1, false, XA_CARDINAL);
        if (holdsCardinals (current, 1))
            desktop = juce::jmax (0L, *reinterpret_cast<const long*> (current.data));
    }

    constexpr long valuesPerDesktop = 4;   // x, y, width, height
    for (const auto index : { desktop, 0L })
    {
        const XProperty area (display, root, workAreaAtom, index * valuesPerDesktop, valuesPerDesktop, false, XA_CARDINAL);
        if (holdsCardinals (area, (unsigned long) valuesPerDesktop))
        {
            const auto* v = reinterpret_cast<const long*> (area.data);
            return { (int) v[0], (int) v[1], (int) v[2], (int) v[3] };
        }
    }

    return {};
}
