#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A metronome icon button: the button colour across the button and the metronome inset by
    "reducefactor" (default 0.03) x the height on every side, filled in the text-on colour while
    toggled and the text-off colour otherwise, with a button-on frame under the mouse. A disabled
    button shows only the metronome's thin outline at half strength. */
class ZuCLAF_SyncSvgButton : public ZuCLAF_Base
{
public:
    ZuCLAF_SyncSvgButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** The metronome's box for a reduce factor; a factor of 0.5 or more leaves nothing. */
    static juce::Rectangle<float> iconBox (float width, float height, float reduceFactor);

    static constexpr float defaultReduceFactor = 0.03f;

private:
    juce::Path iconPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SyncSvgButton)
};
