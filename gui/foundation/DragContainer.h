#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The drag-and-drop container of every drag the editor starts: the framework's, plus a watch
    that makes sure each drag ends when the button goes up.

    On X11 the framework reads the window system's events only when its connection brings new
    data. A round trip to the server made outside that reading (a timer asking where the pointer
    is or which buttons are down, the repaint looking for finished paints) takes whatever events
    have arrived into the connection's queue, where they wait for the next event from the server.
    A button release caught that way leaves the drag running while the pointer rests after the
    drop, and the drag image stays on the screen until the mouse moves again. So while one of
    its drags is active, the container asks the server for the buttons every few hundredths of a
    second; when they have been up for two looks in a row and the mouse still counts as pressed,
    it hands the release to the window the mouse is over itself, and the drop happens where the
    pointer is, as the lost release would have made it. Message thread only. */
class DragContainer : public juce::DragAndDropContainer
{
public:
    DragContainer();
    ~DragContainer() override;

    /** A subclass that overrides these calls them too. */
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

private:
    /** Gives the mouse a release when the server says its buttons are up while the mouse still
        counts as pressed. */
    static void deliverLostRelease();

    class ReleaseWatch;
    std::unique_ptr<ReleaseWatch> watch;

    JUCE_DECLARE_NON_COPYABLE (DragContainer)
};
