#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Runs a component's poll timer only while the component can be seen: it starts the timer
    when the component (with every parent) becomes visible on a window, and stops it when the
    component, a parent or the window goes away, so a hidden or closed editor polls nothing.
    The owner says whether it wants to poll at all (setWanted). Message thread only. */
class ZuShowingPoll : private juce::ComponentMovementWatcher
{
public:
    /** `owner` is watched; `timer` (usually the owner itself) runs every `intervalMs`. */
    ZuShowingPoll (juce::Component& owner, juce::Timer& timer, int intervalMs);
    ~ZuShowingPoll() override;

    /** Whether the owner polls at all; the timer then runs while the owner is showing. */
    void setWanted (bool shouldPoll);
    bool isWanted() const noexcept { return wanted; }

    /** Starts or stops the timer for the owner's current state. */
    void update();

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { update(); }
    void componentVisibilityChanged() override { update(); }

    juce::Component& owner;
    juce::Timer& timer;
    const int interval;
    bool wanted = false;

    JUCE_DECLARE_NON_COPYABLE (ZuShowingPoll)
};
