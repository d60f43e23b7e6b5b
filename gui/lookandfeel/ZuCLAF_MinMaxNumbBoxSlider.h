#pragma once

#include "gui/ZuCLAF_Base.h"

/** The rounded number box of a MIDI-effect number box. A stand-in that draws as the base look until its own drawing is built. */
class ZuCLAF_MinMaxNumbBoxSlider : public ZuCLAF_Base
{
public:
    ZuCLAF_MinMaxNumbBoxSlider() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_MinMaxNumbBoxSlider)
};
