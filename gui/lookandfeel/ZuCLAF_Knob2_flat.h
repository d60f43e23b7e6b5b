#pragma once

#include "gui/foundation/KnobPathHelper.h"
#include "gui/foundation/ZuCLAF_Base.h"

/** The flatter sibling of ZuCLAF_Knob2 for the portamento and pluck knobs: the same rim, rings
    and pointer shape on a filled background, with a translucent body instead of the shaded cap,
    no inner track, and the caption always in "SemiBold". A disabled or unassigned knob keeps its
    name, centre mark and "-"/"+" end labels, greyed, and loses its rings and pointer.

    Properties: as ZuCLAF_Knob2 except "fontface", which it does not read. */
class ZuCLAF_Knob2_flat : public ZuCLAF_Base
{
public:
    ZuCLAF_Knob2_flat() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

private:
    KnobPathHelper frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_Knob2_flat)
};
