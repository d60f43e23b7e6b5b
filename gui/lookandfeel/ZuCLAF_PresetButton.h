#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The top bar's buttons: a rounded body, squared where the button joins its neighbours, and on it
    a chevron ("<", ">"), an undo or redo arrow ("Undo", "Redo") or the menu bars ("Menu") when the
    text names one; "Bottom" shows the body alone and any other text is drawn as text.

    The body takes the button-on colour while toggled (darker while disabled) and the button colour
    otherwise; under the mouse it darkens and gains an outline. The text or icon takes the text-on
    colour while pressed or toggled and the text-off colour otherwise, at 30 % while disabled; a
    toggled button draws it in its "svgoncolor" property (default "0xff616263") at full strength. */
class ZuCLAF_PresetButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PresetButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    //==============================================================================
    /** The body's area; empty when the button is too small to show one (no wider than its inset,
        or at most one pixel high). */
    static juce::Rectangle<float> bodyArea (float width, float height, bool connectedLeft,
                                            bool connectedRight);

    /** True for the texts that draw an icon (or, for "Bottom", nothing) instead of text. */
    static bool isIconText (const juce::String& text);

    /** The box an icon text's icon is fitted into: full width, inset from top and bottom by a
        share of the height, truncated to whole pixels. Empty for "Bottom" and any other text. */
    static juce::Rectangle<int> iconBox (const juce::String& text, int width, int height);

    static constexpr float cornerSize = 4.0f;
    static constexpr float outlineWidth = 1.4f;
    static constexpr float fontFactor = 0.75f;

private:
    const juce::Path* iconFor (const juce::String& text) const;

    juce::Path leftPath, rightPath, undoPath, redoPath, menuPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PresetButton)
};
