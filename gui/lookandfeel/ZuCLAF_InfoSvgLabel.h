#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The info icon at the left of the tooltip strip: the icon alone, fitted into the label 1 pixel
    inside its edges with its proportions kept and centred, in the label's text colour at alpha
    0.9. The label's text, background and justification are not drawn. */
class ZuCLAF_InfoSvgLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_InfoSvgLabel();

    void drawLabel (juce::Graphics&, juce::Label&) override;

    /** The label's bounds reduced by 1 on every side: where the icon is fitted. */
    static juce::Rectangle<float> iconArea (int width, int height);

    static constexpr float iconAlpha = 0.9f;

private:
    juce::Path icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_InfoSvgLabel)
};
