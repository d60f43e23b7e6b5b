#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The modulation units' eye button, which opens the unit's own editor: the "bgcolor" property
    (default "0xff202020") over the whole button and an eye on it, in the text-on colour while
    pressed and otherwise in the text-off colour, much brighter under the mouse. Toggle and enabled
    state play no part. */
class ZuCLAF_PopupButton : public ZuCLAF_Base
{
public:
    ZuCLAF_PopupButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The eye's box: one pixel in from the sides, two from top and bottom. */
    static juce::Rectangle<float> iconBox (float width, float height);

    static constexpr float hoverBrightening = 0.9f;

private:
    juce::Path eyePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_PopupButton)
};
