#pragma once
// For the sources compiled on their own with the window system's headers
// (JUCE_GUI_BASICS_INCLUDE_XHEADERS defined before the framework's header).
#include <juce_gui_basics/juce_gui_basics.h>

namespace FrameworkXDisplay
{
/** The framework's loaded Xlib functions. */
inline juce::X11Symbols& x() { return *juce::X11Symbols::getInstance(); }

/** The framework's connection, if it has one yet; asking never opens one. */
inline ::Display* frameworkDisplay()
{
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowing != nullptr ? windowing->getDisplay() : nullptr;
}
} // namespace FrameworkXDisplay
