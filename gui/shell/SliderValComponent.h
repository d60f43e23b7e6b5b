#pragma once

#include "gui/foundation/ZuShowingPoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The menu bar's live value display: polls the mouse and shows the name and value text of the
    slider under it (its look draws the component name on the left and the text on the right).
    Moving onto anything that is not a slider keeps the last text. It polls only while it is
    enabled and showing, and, from construction, only where the main input can hover; enabling
    it starts the poll whatever the input. Message thread only. */
class SliderValComponent : public juce::Label,
                           public juce::Timer
{
public:
    /** mouseCanHover: whether the main input source hovers (a touch screen does not). */
    explicit SliderValComponent (bool mouseCanHover = mainSourceCanHover());
    ~SliderValComponent() override;

    void timerCallback() override;

    /** The value text of a slider that is not blocked by a modal component, its name becoming
        this component's name; an empty text and name otherwise. */
    virtual juce::String getTipFor (juce::Slider* slider);

    /** Enabled starts the poll, disabled stops it. */
    void enablementChanged() override;

    /** One poll for the component under the mouse: shows a slider's name and value (the minimum
        of a two- or three-value slider) when either changed; anything else changes nothing. */
    void showValueOf (juce::Component* underMouse);

    bool isPollWanted() const noexcept { return poll.isWanted(); }

    static bool mainSourceCanHover();

    static constexpr int pollIntervalMs = 100;

private:
    const int pollInterval = pollIntervalMs;
    double lastValue = -1.0;
    juce::String lastName;
    ZuShowingPoll poll { *this, *this, pollInterval };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderValComponent)
};
