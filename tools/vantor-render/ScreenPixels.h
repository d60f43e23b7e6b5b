#pragma once
// Reading what the screen shows, as the user sees it: the render host's editor sessions wait on
// it for what a click did, and its click witness watches a lit menu item with it.
#include <X11/Xlib.h>

#include <vector>

namespace vantor::render
{
/** The pixels of a rectangle of the screen (given in root coordinates), as the user sees them
    (menus and windows over the editor included), clipped to the screen: reading beyond its edge
    is an X error, and Xlib's default handler would end the host. Empty where nothing can be read. */
std::vector<unsigned long> screenPixels (Display* dpy, int left, int top, int width, int height);

/** A small square of the screen around a point. */
std::vector<unsigned long> screenPatch (Display* dpy, int rootX, int rootY);
} // namespace vantor::render
