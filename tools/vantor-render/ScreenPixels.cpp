/*
 * Copies a rectangle of the root window, clipped to the default screen, into a row-by-row list of
 * pixel values; the small patch around a point goes through the same read.
 */
#include "tools/vantor-render/ScreenPixels.h"

#include <X11/Xutil.h>

#include <algorithm>

namespace vantor::render
{
std::vector<unsigned long> screenPixels (Display* dpy, int left, int top, int width, int height)
{
    const auto screen = DefaultScreen (dpy);
    // The far edges are taken from the unclipped origin, so clipping only cuts: left -4 with width
    // 9 gives right 5, and columns 0 to 4 are read.
    const int right = std::min (left + width, DisplayWidth (dpy, screen));
    const int bottom = std::min (top + height, DisplayHeight (dpy, screen));
    left = std::max (left, 0);
    top = std::max (top, 0);
    std::vector<unsigned long> pixels;
    if (right <= left || bottom <= top)
        return pixels;
    XImage* image = XGetImage (dpy, DefaultRootWindow (dpy), left, top, static_cast<unsigned> (right - left),
                               static_cast<unsigned> (bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve (static_cast<std::size_t> (right - left) * static_cast<std::size_t> (bottom - top));
    for (int y = 0; y < bottom - top; ++y)
        for (int x = 0; x < right - left; ++x)
            pixels.push_back (XGetPixel (image, x, y));
    XDestroyImage (image);
    return pixels;
}

std::vector<unsigned long> screenPatch (Display* dpy, int rootX, int rootY)
{
    constexpr int half = 4;
    // Nine by nine gives 81 pixels, fewer at a screen edge.
    return screenPixels (dpy, rootX - half, rootY - half, 2 * half + 1, 2 * half + 1);
}
} // namespace vantor::render
