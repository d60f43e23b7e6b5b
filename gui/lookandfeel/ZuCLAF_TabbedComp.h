#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** Flat tabs for a tabbed component: each tab a plain rectangle in its tab colour (the others a
    little brighter than the front one) with its text centred, neighbours 1 pixel apart, no
    outline, shadow or gradient.

    Text colour: the bar's frontTextColourId (front tab) or tabTextColourId (the others) when the
    bar has it, else this look's, else the colour contrasting with the tab, dimmed while the mouse
    is away (0.8) and when disabled (0.3). The bar's tabOutlineColourId draws one line along the
    edge facing the content; a transparent one leaves no mark.

    Unlike the other looks this one is not shared: each window that uses it holds its own. */
class ZuCLAF_TabbedComp : public ZuCLAF_Base
{
public:
    ZuCLAF_TabbedComp() = default;

    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver,
                            bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

    /** The tab's trimmed text, centred, in "Medium" at 0.71 of the depth (underlined while the tab
        has the keyboard focus), laid out no wider than length. */
    static void createTabTextLayout (const juce::TabBarButton&, float length, float depth,
                                     juce::Colour, juce::TextLayout&);

    /** A tab's length along the bar from its text's measured width: the text less the 1-pixel
        gaps, at least 4 depths, plus any extra component, held between 2 and 30 depths. */
    static int bestWidth (int textWidth, int tabDepth, int overlap, int extraComponentLength);

    /** The line along the bar's inner edge for the orientation. */
    static juce::Rectangle<int> innerEdgeLine (juce::TabbedButtonBar::Orientation, int w, int h);

    /** Turns drawing across the text area (length x depth from the origin) into drawing along the
        tab, sideways for vertical bars. */
    static juce::AffineTransform textTransform (juce::TabbedButtonBar::Orientation,
                                                juce::Rectangle<float> textArea);

    static constexpr int gap = 1;
    static constexpr float backTabBrightness = 0.08f;
    static constexpr float measureFontFactor = 1.2f;   // of the depth
    static constexpr float layoutFontFactor = 0.71f;
    static constexpr float textOnlyFontFactor = 0.85f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_TabbedComp)
};
