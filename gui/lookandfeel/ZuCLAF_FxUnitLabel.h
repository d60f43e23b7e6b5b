#pragma once

#include "gui/ZuCLAF_Base.h"

/** The title label of an effect unit. A stand-in that draws as the base look until its own drawing is built. */
class ZuCLAF_FxUnitLabel : public ZuCLAF_Base
{
public:
    ZuCLAF_FxUnitLabel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FxUnitLabel)
};
