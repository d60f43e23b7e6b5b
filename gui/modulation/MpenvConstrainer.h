#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a dragged envelope point (or the sustain handle) with its centre inside a limit
    rectangle, and snaps it onto the bottom edge when it comes within a few pixels of it, so an
    envelope can reach exactly zero without pixel hunting. */
class MpenvConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    MpenvConstrainer() = default;

    void setLimits (juce::Rectangle<int> limitsForCentre) noexcept { limits = limitsForCentre; }
    juce::Rectangle<int> getLimits() const noexcept { return limits; }

    /** Applies the rule to the proposed bounds in place; the framework's own limits and
        stretching flags play no part. */
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                      const juce::Rectangle<int>& parentLimits, bool, bool, bool, bool) override;

    /** The same rule without a framework call. */
    juce::Rectangle<int> constrain (juce::Rectangle<int> proposed) const noexcept;

private:
    juce::Rectangle<int> limits;
};
