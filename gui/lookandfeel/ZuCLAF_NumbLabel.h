#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A short text (a unit number) inside a thin ring on a filled background.

    Properties: "bgcolor" (fill of the whole label, default 0xff202020), "fontsize" (default 0.95
    of the label's height), "fontface" (default "SemiBold"). The ring is drawn in the label's
    backgroundColourId, the text in its textColourId and justification. */
class ZuCLAF_NumbLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_NumbLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float ringThickness = 1.0f;
    static constexpr float defaultFontFactor = 0.95f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_NumbLabel)
};
