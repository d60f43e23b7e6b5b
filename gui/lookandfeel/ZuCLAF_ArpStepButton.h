#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A step of the arpeggiator's gate ("OnOff") and slide ("Slide") lanes: "bgcolor" across the
    button, then a tab whose lower right corner is cut, stretched over the button less 1 px, filled
    in the button-on colour while enabled and on, else stroked thinly in the on or off colour. An
    enabled slide step adds a turned-back arrow. Any other button text draws nothing more. */
class ZuCLAF_ArpStepButton : public ZuCLAF_Base
{
public:
    ZuCLAF_ArpStepButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    static constexpr float slideTurn = 2.3561945f;

private:
    juce::Path stepShape;   // rescaled in place at every paint
    juce::Path slideArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ArpStepButton)
};
