#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Keeps a press into the editor's window for the editor, with other editors of the process
    open beside it.

    All editors of one process share one stack of modal components. While another editor shows
    a form, a call-out, a menu or a chooser, a press into this editor's window brings that modal
    thing's window back in front; the framework then takes the other window to cover the point
    (it compares the two windows by their places inside their hosts' windows, not on the
    screen) and hands the press to the other editor's control at the same spot of its own
    window. So as soon as this editor's window is brought to the front (a press into it does so
    before the press is handed on), whatever modal thing another editor has open is closed, as
    a click outside it closes it in a single editor, and the press then acts here.

    Message thread only. */
class OwnInputGuard : private juce::ComponentListener
{
public:
    /** `closeOthers` closes the modal things other editors have open. */
    OwnInputGuard (juce::Component& editor, std::function<void()> closeOthers);
    ~OwnInputGuard() override;

    /** Follows the editor into the window it is in now; the editor calls it whenever its
        parent hierarchy changes. */
    void update();

private:
    void componentBroughtToFront (juce::Component&) override;

    juce::Component& editor;
    std::function<void()> closeOthers;
    juce::Component::SafePointer<juce::Component> watchedTopLevel;

    JUCE_DECLARE_NON_COPYABLE (OwnInputGuard)
};
