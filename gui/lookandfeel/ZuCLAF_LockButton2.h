#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The lock and bypass toggles of the rack headers and the bottom panel: a padlock, closed while
    on and open while off, for a button whose text is exactly "Lock", and an unplugged plug for any
    other text. The icon fills the button less 1 px, less the optional "reduce" fraction of that
    area's height, in the text-on or text-off colour; a button-on frame shows under the mouse. */
class ZuCLAF_LockButton2 : public ZuCLAF_Base
{
public:
    ZuCLAF_LockButton2();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::Path closedLock, openLock, plug;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_LockButton2)
};
