#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The value display of the menu bar: the label's component name (the control under the mouse)
    at the left and its text (that control's value) at the right, over a faint white overlay with a
    thin outline. The label's own justification is not used.

    Property "fontsize" (default 0.7): the text height over the text area's height. Colours: the
    label's backgroundColourId fills it, its textColourId draws both texts. */
class ZuCLAF_ValDispLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_ValDispLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The side inset: 3 pixels, or 3.8 % of the width where that is more. */
    static int sideInset (int width);

    /** Where name and value are fitted, each by itself. */
    static juce::Rectangle<float> textArea (int width, int height);

    static constexpr float defaultFontFactor = 0.7f;
    static constexpr juce::uint32 overlayColour = 0x23ffffff;
    static constexpr juce::uint32 outlineColour = 0x28ffffff;
    static constexpr float outlineThickness = 0.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ValDispLabel)
};
