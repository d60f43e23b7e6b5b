/*
 * Changes of the owner's wish, visibility or window all end in update(), which decides whether the
 * timer runs.
 */
#include "gui/foundation/ZuShowingPoll.h"

ZuShowingPoll::ZuShowingPoll (juce::Component& c, juce::Timer& t, int intervalMs)
    : juce::ComponentMovementWatcher (&c), owner (c), timer (t), interval (intervalMs)
{
}

ZuShowingPoll::~ZuShowingPoll()
{
    timer.stopTimer();
}

void ZuShowingPoll::setWanted (bool shouldPoll)
{
    wanted = shouldPoll;
    update();
}

void ZuShowingPoll::update()
{
    if (wanted && owner.isShowing())
    {
        // Starting a running timer again would restart its interval.
        if (! timer.isTimerRunning())
            timer.startTimer (interval);
    }
    else
    {
        timer.stopTimer();
    }
}
