#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the two kinds of source item share: publishing the hovered source to the editor and
    starting a drag that carries the source code under a crosshair image. */
namespace ModSrcDrag
{
    /** Sets the editor's highlighted source (a code, or "off"); nothing without an editor. */
    void setHighlight (juce::Component& item, const juce::String& codeOrOff);

    /** The crosshair drag image for an item of w x h, in the colour, rescaled to `outSize`. */
    juce::Image dragImage (int w, int h, juce::Colour colour, juce::Point<int> outSize);

    /** Starts dragging `code` from the item's own container. */
    void start (juce::DragAndDropContainer& container, juce::Component& item, const juce::String& code,
                juce::Colour colour, float imageScale);
}
