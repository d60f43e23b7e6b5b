#pragma once

#include "gui/foundation/KnobPathHelper.h"
#include "gui/foundation/ZuCLAF_Base.h"

/** The main knob of a modulatable control: a 270-degree rim over a dark inner track, up to three
    modulation rings in the colours of the slots' sources, a shaded cap with a pointer, the caption
    below and, for a bipolar knob ("iscenter"), a centre mark and two end labels. Corner brackets
    show while the mouse is over an enabled knob. A disabled knob, or one still named "----", is
    drawn greyed with no rings, cap or pointer and the caption "----".

    Properties: "iscenter", "Mod1".."Mod3", "isThreeMod", "polindex1".."3", "mod1trkcolor".."3",
    "fontsize" (default 0.99) and "fontface" (default "Medium"). Geometry: KnobArcGeometry.
    Shared by every knob that uses it; nothing is kept between paints. */
class ZuCLAF_Knob2 : public ZuCLAF_Base
{
public:
    ZuCLAF_Knob2() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    static constexpr juce::uint32 bodyColour = 0xff2d2d1f;
    static constexpr juce::uint32 pointerColour = 0xffeaeae1;
    static constexpr juce::uint32 pointerOutlineColour = 0xff2d2d1f;

private:
    KnobPathHelper frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_Knob2)
};
