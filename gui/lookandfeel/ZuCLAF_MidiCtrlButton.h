#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The transposer's MIDI-control toggle: a piano keyboard in a frame, drawn as the lock toggles
    draw their icon (same "reduce" inset, colours and hover frame); the button text plays no part. */
class ZuCLAF_MidiCtrlButton : public ZuCLAF_Base
{
public:
    ZuCLAF_MidiCtrlButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    juce::Path keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MidiCtrlButton)
};
