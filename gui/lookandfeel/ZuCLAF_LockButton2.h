#pragma once

#include "gui/ZuCLAF_Base.h"

/** The lock toggles of the racks. A stand-in that draws as the base look until its own drawing is built. */
class ZuCLAF_LockButton2 : public ZuCLAF_Base
{
public:
    ZuCLAF_LockButton2() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_LockButton2)
};
