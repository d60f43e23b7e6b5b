#pragma once

#include "gui/foundation/KnobPathHelper.h"
#include "gui/foundation/ZuCLAF_Base.h"

/** The small depth knob of a modulation slot. With a source assigned ("modsrc" other than "-")
    and enabled it shows a dark disc, a ring wedge that grows from twelve o'clock with the depth
    (symmetric about the top for a bipolar source, "polindex", and about six o'clock when such a
    depth is negative) and the source's short name in "Numb". Without a source, or disabled, it
    shows the modulation-target icon, filled or outlined. While "indicator" is 1 or more it is a
    plain lit lamp. Corner brackets show while the mouse is over an enabled knob.

    Its value is the depth, zero in the middle of the range. Shared by every slot; nothing is kept
    between paints. */
class ZuCLAF_ModKnob : public ZuCLAF_Base
{
public:
    ZuCLAF_ModKnob();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    //==============================================================================
    struct Disc
    {
        juce::Rectangle<float> square;   ///< the knob's square, centred along the longer side
        float margin;                    ///< at least 1 pixel
        juce::Rectangle<float> disc;     ///< square inset by the margin
    };

    static Disc disc (float w, float h);

    struct Wedge
    {
        float from = 0.0f, to = 0.0f;   ///< radians clockwise from twelve o'clock
        bool mirrored = false;          ///< flipped about the horizontal through the centre
        bool empty() const { return from == to; }
    };

    /** The wedge for the proportion of the depth slider: its angle from the top is the rotary
        span times (proportion - 0.5). A unipolar wedge starts 0.1 rad off the top on its side, so
        a small depth still shows a sliver; none at exactly the middle. A bipolar wedge spans 0.8
        of that angle either side of the top, mirrored downwards for a negative value. */
    static Wedge wedge (float proportion, float rotaryStart, float rotaryEnd, bool bipolarSource,
                        bool negativeValue);

    static constexpr float wedgeInnerProportion = 0.83f;
    static constexpr float pieRadiusFactor = 0.77f * 0.49f;   // of the square's side

private:
    juce::SharedResourcePointer<KnobPathHelper> frames;
    juce::Path targetIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_ModKnob)
};
