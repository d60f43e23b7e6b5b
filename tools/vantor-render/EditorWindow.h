#pragma once

#include "tools/vantor-render/Vst2Plugin.h"

namespace vantor::render
{
/** The editor's rectangle as effEditGetRect reports it, in pixels, and how the X server
    took the editor's visit. */
struct EditorRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    int xErrors = 0; // X protocol errors seen up to the editor's close, counted, not fatal

    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
};

/** Opens the plug-in's editor in a plain X11 window, keeps it alive for a while by pumping
    X events and effEditIdle, then closes it. Throws std::runtime_error when there is no
    display, no editor or the editor refuses to open. Returns the rectangle the editor
    reported once open. When `pngPath` is given, the whole window is saved there as a PNG
    image just before the editor closes. */
EditorRect showEditorBriefly (Vst2Plugin& plugin, double seconds, const std::string& pngPath = {});

/** Throws std::runtime_error with a clear message when no X display can be opened. */
void requireDisplay (const char* option);
} // namespace vantor::render
