#pragma once

#include "gui/foundation/StrandedXEventWaker.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The drag-and-drop container of every drag the editor starts: the framework's, kept with the
    X connection's events flowing. A drag asks the server where the pointer is every few
    milliseconds, and each answer takes the events that came meanwhile into Xlib's queue; the
    release that ends the drag could wait there while the pointer rested after the drop, with
    the drag image left on the screen until the mouse moved again (see StrandedXEventWaker). */
class DragContainer : public juce::DragAndDropContainer
{
public:
    DragContainer() = default;

private:
    juce::SharedResourcePointer<StrandedXEventWaker> strandedXEvents;

    JUCE_DECLARE_NON_COPYABLE (DragContainer)
};
