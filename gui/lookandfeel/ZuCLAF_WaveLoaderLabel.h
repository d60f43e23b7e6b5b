#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** One file-information row of the wave loader: the label's text as a dim caption at the left
    and the "labeltext" property as the value at the right, each fitted by itself into the whole
    row.

    Properties: "fontsize" (default 0.6 of the height), "fontface" (default "Medium"),
    "labeltext" (default empty). Colours: backgroundColourId fills the row, textColourId draws the
    value and, at alpha 0.45, the caption. */
class ZuCLAF_WaveLoaderLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_WaveLoaderLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float defaultFontFactor = 0.6f;
    static constexpr float captionAlpha = 0.45f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_WaveLoaderLabel)
};
