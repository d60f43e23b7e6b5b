#pragma once

#include "gui/fx/RackFxSideColumnDelayPanel.h"

class FxLofiDelayData;

/** The lo-fi delay's unit panel (type 14): the delay's controls plus the bit crusher's mode,
    bit depth and low-pass in the side column. */
class ZuRackFx_LofiDelayPanel : public RackFxSideColumnDelayPanel
{
public:
    explicit ZuRackFx_LofiDelayPanel (FxLofiDelayData& model);

    ZuModulatableNumbBox2& bitBox() { return upperBox; }
    ZuModulatableNumbBox2& crusherLpBox() { return lowerBox; }
    ZuComboBox& modeCombo() { return sideCombo; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_LofiDelayPanel)
};
