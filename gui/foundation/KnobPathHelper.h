#pragma once

#include <juce_graphics/juce_graphics.h>

/** Corner-mark frames drawn around the rotary knobs, built once in a 100 x 100 box
    (y grows downwards) so a knob look only copies and scales them when it paints.
    Each frame is four open two-arm polylines meant to be stroked. */
class KnobPathHelper
{
public:
    KnobPathHelper();

    /** Corner marks with 10-unit arms, for the standard and flat knobs. */
    juce::Path getFramePath() const { return framePath; }

    /** Corner marks with 20-unit arms, for the small modulation-depth knob. */
    juce::Path getModFramePath() const { return modFramePath; }

private:
    static juce::Path makeCornerMarks (float armLength);

    juce::Path framePath;
    juce::Path modFramePath;
};
