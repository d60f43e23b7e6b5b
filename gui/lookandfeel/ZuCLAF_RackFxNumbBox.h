#pragma once

#include "gui/ZuCLAF_Base.h"

/** The flat number box of the effect racks. A stand-in that draws as the base look until its own drawing is built. */
class ZuCLAF_RackFxNumbBox : public ZuCLAF_Base
{
public:
    ZuCLAF_RackFxNumbBox() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RackFxNumbBox)
};
