#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A step cell of the note echo's on/off lane: "bgcolor" across the cell, then the cell less 1 px
    filled in the button-on colour when on or outlined in the button colour when off; under the
    mouse an enabled cell turns darker (on) or brighter (off), a disabled one is drawn faint. */
class ZuCLAF_NoteEchoOnOffButton : public ZuCLAF_Base
{
public:
    ZuCLAF_NoteEchoOnOffButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    static constexpr float disabledAlpha = 0.2f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_NoteEchoOnOffButton)
};
