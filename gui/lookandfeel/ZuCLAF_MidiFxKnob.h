#pragma once

#include "gui/ZuCLAF_Base.h"

/** The inner knob of a MIDI-effect knob. A stand-in that draws as the base look until its own drawing is built. */
class ZuCLAF_MidiFxKnob : public ZuCLAF_Base
{
public:
    ZuCLAF_MidiFxKnob() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MidiFxKnob)
};
