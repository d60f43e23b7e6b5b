#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The buttons of the dialog windows: the flat button's background with the body one whole pixel
    in from the edge, and a caption in a point-height font ("fontface", "fontsize" of the text
    area's height, default 0.7) that grows by a tenth while the pointer is over the button. With
    "issvg" 1 it shows the metronome icon and no other. A disabled button shows no caption. */
class ZuCLAF_AlertWndwButton : public ZuCLAF_Base
{
public:
    ZuCLAF_AlertWndwButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** The bounds less one pixel on every side. */
    static juce::Rectangle<float> bodyArea (int w, int h);
    /** Caption point height for a text area height: fontsize x height, x 1.1 while hovered. */
    static float captionPointHeight (float textAreaHeight, float fontsize, bool highlighted);

    static constexpr float defaultFontFactor = 0.7f;
    static constexpr float hoverGrowth = 1.1f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_AlertWndwButton)
};
