#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing steps the MIDI-effect button looks share: the icon toggles whose icon shrinks by the
    button's "reduce" property, the fixed-margin icon box of the metronome and menu buttons, and
    the "bgcolor" fill of the step and page buttons. */
class MidiFxButtonPainting
{
public:
    MidiFxButtonPainting() = delete;

    /** (x + d, y + d, w - 2d, h - 2d) with each size held at 0 or above. */
    static juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float d);

    /** The button bounds less 1 px, then less "reduce" x that area's height on every side when
        the button carries the property. A reduce that is not a positive number adds no inset, so
        the icon never grows past the button. */
    static juce::Rectangle<float> reducibleIconArea (const juce::Button&);

    /** Button colour across the button, a 1 px button-on frame of the integer bounds while
        highlighted, then the icon fitted into reducibleIconArea() in the text-on colour while
        toggled and the text-off colour otherwise. */
    static void drawReducibleIconToggle (juce::Graphics&, const juce::Button&, const juce::Path& icon,
                                         bool highlighted);

    /** The bounds less max(0.08 x height, 1) on every side. */
    static juce::Rectangle<float> marginIconArea (const juce::Button&);

    /** The "bgcolor" property (default 0xff202020) across the whole button. */
    static void fillBgColour (juce::Graphics&, const juce::Button&);

};
