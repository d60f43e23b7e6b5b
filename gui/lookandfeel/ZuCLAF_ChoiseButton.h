#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A toggle shown as two flat choices side by side on a "bgcolor" fill: the active one (the
    first while the toggle is off) in the on colours, the other in the off colours. The captions
    come from "choice1" and "choice2" (default "----") in "SemiBold" at "fontsize" (default 0.83)
    of a choice's height; "tri" as the first choice and "rect" as the second show a stroked
    triangle and square-wave glyph instead, in a box "fontsize" times the choice's size, stroked
    "svglinewidth" (default 1.5) wide. With "outlineflag" 1 both choices get a 1-pixel outline in
    "outlinecolor"; while hovered, lines in the on-text colour run down both sides.

    Everything is painted with the background; the button's own text is never shown. */
class ZuCLAF_ChoiseButton : public ZuCLAF_Base
{
public:
    ZuCLAF_ChoiseButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    struct Choices
    {
        juce::Rectangle<float> first, second;
    };

    /** The two choices of a w x h button; the second is 2 pixels narrower than the first. */
    static Choices choices (int w, int h);
    /** The box a glyph is fitted into: the choice scaled by factor about its centre. */
    static juce::Rectangle<float> glyphBox (juce::Rectangle<float> choice, float factor);

    static constexpr float defaultFontFactor = 0.83f;
    static constexpr float defaultGlyphLineWidth = 1.5f;

private:
    // The glyphs in a 100 x 100 design box: a peak without a base and one square-wave period,
    // both open. Never changed after construction: each paint fits a glyph through a transform,
    // so no button's glyph box wears down the shapes another button is drawn with.
    juce::Path trianglePath, squarePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ChoiseButton)
};
