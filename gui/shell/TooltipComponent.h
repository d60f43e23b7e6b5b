#pragma once

#include "gui/foundation/ZuShowingPoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The tooltip strip's text: polls the mouse and shows the tooltip of the control under it,
    replaced on every tick, so it empties over anything without a tooltip. It polls while it is
    showing and only where the main input can hover. Message thread only. */
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    /** mouseCanHover: whether the main input source hovers (a touch screen does not). */
    explicit TooltipComponent (bool mouseCanHover = juce::Desktop::getInstance().getMainMouseSource().canHover());
    ~TooltipComponent() override;

    void timerCallback() override;

    /** The tooltip of a component that is a tooltip client and not blocked by a modal
        component; an empty text otherwise. */
    virtual juce::String getTipFor (juce::Component* component);

    /** One poll: shows the tip of the component under the mouse (null: none); a component in
        another window than this strip's, such as another editor's, counts as none. */
    void showTipFor (juce::Component* underMouse);

    bool isPollWanted() const noexcept { return poll.isWanted(); }

    static constexpr int pollIntervalMs = 123;

private:
    ZuShowingPoll poll { *this, *this, pollIntervalMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
