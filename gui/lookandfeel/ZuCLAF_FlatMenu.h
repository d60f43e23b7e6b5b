#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The editor's parameter menu: a flat box with a 1-pixel outline, the selected item's text
    centred left of the arrow, and an up/down double triangle at the right.

    Properties on the box: "fontsize" (text height over box height, default 0.6), "fontface"
    (default "SemiBold"), "arrowsize" (arrow area over box width, default 0.25, held between 0 and
    1). Colours on the box: backgroundColourId fills the box 1 pixel inside its edges,
    outlineColourId frames it, arrowColourId fills the arrows (at 40 % of their alpha when the box is
    disabled); the text is the framework's label drawing in the box's textColourId. */
class ZuCLAF_FlatMenu : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    //==============================================================================
    // Shared with the rating menu, which has the same box, font and arrows.

    /** The text label's bounds: labelX from the left, the box's width less the arrow area. */
    static juce::Rectangle<int> labelBounds (int width, int height, float arrowSizeFactor, int labelX);

    /** The font's point height for a box of the given height. */
    static int fontPointHeight (float fontSizeFactor, int height);

    /** The bold font of the box's "fontface" at fontPointHeight(), as a point height. */
    static juce::Font boxFont (juce::LookAndFeel&, juce::ComboBox&, const juce::String& defaultFace);

    /** The box reduced by 1 on every side; never below zero size. */
    static juce::Rectangle<int> innerBox (int width, int height);

    struct Arrows
    {
        juce::Point<float> upperApex, upperRight, upperLeft;
        juce::Point<float> lowerApex, lowerRight, lowerLeft;
    };

    /** The two triangles in the arrow area the framework passes. */
    static Arrows arrows (juce::Rectangle<float> arrowArea);

    /** Outline and arrows (background is the caller's): the common part of both flat boxes. */
    static void drawOutlineAndArrows (juce::Graphics&, int width, int height,
                                      juce::Rectangle<int> arrowArea, juce::ComboBox&);

    static constexpr float defaultFontSizeFactor = 0.6f;
    static constexpr float defaultArrowSizeFactor = 0.25f;
    static constexpr float disabledArrowAlpha = 0.4f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatMenu)
};
