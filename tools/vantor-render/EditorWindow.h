#pragma once

#include "tools/vantor-render/EditorClick.h"
#include "tools/vantor-render/Vst2Plugin.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantor::render
{
/** The editor's rectangle as effEditGetRect reports it, in pixels, and how the X server
    took the editor's visit. */
struct EditorRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int xErrors = 0; // X protocol errors seen up to the editor's close, counted, not fatal
    std::vector<std::uint32_t> probeColours {}; // 0xRRGGBB at the visit's probe points, in order

    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
};

/** How one visit of the editor goes: how long it stays open, what is clicked in it and how the
    host behaves around it. */
struct EditorVisit
{
    double seconds = 1.0;                 // open for this long after the last click
    std::string pngPath;                  // save the window as a PNG just before closing
    std::vector<std::pair<int, int>> probes; // points of that picture whose colours are reported
    std::vector<EditorClick> clicks;      // made in order once the editor has painted
    double clickSettleSeconds = 0.0;      // pumped after each click
    bool defaultXErrorHandler = false;    // keep Xlib's default handler: an X error ends the process
    bool destroyWindowFirst = false;      // destroy the host window before effEditClose
    bool badCloses = false;               // effEditClose twice and effEditIdle after the close
    bool awaitResize = false;             // after the clicks, wait for the size they asked for
};

/** Opens the plug-in's editor in a plain X11 window, keeps it alive for a while by pumping
    X events and effEditIdle, then closes it. Throws std::runtime_error when there is no
    display, no editor or the editor refuses to open. Returns the rectangle the editor
    reported once open. When `pngPath` is given, the whole window is saved there as a PNG
    image just before the editor closes. */
EditorRect showEditorBriefly (Vst2Plugin& plugin, double seconds, const std::string& pngPath = {});

/** One visit of the editor as `visit` describes it; otherwise as showEditorBriefly. */
EditorRect visitEditor (Vst2Plugin& plugin, const EditorVisit& visit);

/** Throws std::runtime_error with a clear message when no X display can be opened. */
void requireDisplay (const char* option);
} // namespace vantor::render
