#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The paint the two-half option looks share: a toggle drawn as two side-by-side halves with
    fixed captions, the left half active while the toggle is off and the right one while it is on.
    The active half is filled in the on colour with its caption in the on-text colour, the other in
    the off colours, on a "bgcolor" fill (default 0xff202020); a 1-pixel frame in the on colour
    runs around the whole button while it is hovered. Enabled state and the down flag play no
    part, and the button's own text is never drawn. */
class TwoHalfButtonPainter
{
public:
    TwoHalfButtonPainter() = delete;

    struct Captions
    {
        const char* left;     ///< active while the toggle is off
        const char* right;    ///< active while the toggle is on
        const char* face;
        float heightFactor;   ///< of the halves' height
    };

    struct Halves
    {
        juce::Rectangle<float> left, right;
    };

    /** The two halves of a w x h button, each less 6 % of the left half's width at its sides and
        one pixel at top and bottom. */
    static Halves halves (int w, int h);

    /** The captions' plain font height: the factor times the halves' height. */
    static float captionHeight (int h, float heightFactor);

    static void paint (juce::LookAndFeel&, juce::Graphics&, juce::Button&, bool highlighted,
                       const Captions&);

    static constexpr float sideInsetFactor = 0.06f;
};
