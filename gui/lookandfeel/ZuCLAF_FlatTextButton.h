#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A flat text toggle: a "bgcolor" surround, a body one pixel in filled by toggle state, a
    1-pixel outline in "outlinecolor" (transparent by default), a hover outline in the on colour
    while the enabled button is under the pointer, and the button's text at a point height of
    "fontsize" of the body. The text "onoff", written exactly so, turns the button into an
    "ON"/"OFF" indicator.

    Fill and caption follow the toggle state alone: a disabled button keeps its colours and
    caption, only the hover outline is withheld. The two sibling looks that show fixed captions
    paint through the same routines. */
class ZuCLAF_FlatTextButton : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatTextButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The body: the bounds less one pixel on every side. */
    static juce::Rectangle<float> bodyArea (int w, int h);

    /** The caption for a button text: "ON"/"OFF" for exactly "onoff", else the text itself. */
    static juce::String captionFor (const juce::String& buttonText, bool toggled);
    /** "ON" or "OFF". */
    static juce::String onOffCaption (bool toggled);

    /** Surround, body, outline and, while hovered and enabled, the hover outline. */
    static void drawFlatTextBackground (juce::Graphics&, juce::Button&, bool highlighted,
                                        float hoverThickness);
    /** The caption in the body, at a point height of "fontsize" (default 0.7) of the body. */
    static void drawFlatTextCaption (juce::LookAndFeel&, juce::Graphics&, juce::Button&,
                                     const juce::String& caption, const juce::String& defaultFace);

    static constexpr float hoverThickness = 1.5f;
    static constexpr float defaultFontFactor = 0.7f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatTextButton)
};
