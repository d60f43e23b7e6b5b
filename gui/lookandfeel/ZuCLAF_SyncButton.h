#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The note echo's tempo-sync toggle: a metronome inside a margin of max(8 % of the height, 1 px)
    plus 1 %, in the text-on colour while on and the text-off colour while off, over the button
    colour; a grey frame shows under the mouse. Everything is drawn with the background. */
class ZuCLAF_SyncButton : public ZuCLAF_Base
{
public:
    ZuCLAF_SyncButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::Path metronome;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_SyncButton)
};
