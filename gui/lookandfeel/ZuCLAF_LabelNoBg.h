#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The standard label without its background fill, for captions that let the panel behind them
    show through. Reads the same properties as ZuCLAF_Label; its panel shape, when "bgpanel" asks
    for it, is the only thing drawn behind the text. */
class ZuCLAF_LabelNoBg : public ZuCLAF_Base
{
public:
    ZuCLAF_LabelNoBg() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_LabelNoBg)
};
