#pragma once

#include "gui/fx/RackFxSideColumnDelayPanel.h"

class FxModDelayData;

/** The modulated delay's unit panel (type 12): the delay's controls plus the delay-time LFO's
    waveform, rate and depth in the side column. */
class ZuRackFx_ModDelayPanel : public RackFxSideColumnDelayPanel
{
public:
    explicit ZuRackFx_ModDelayPanel (FxModDelayData& model);

    ZuModulatableNumbBox2& rateBox() { return upperBox; }
    ZuModulatableNumbBox2& depthBox() { return lowerBox; }
    ZuComboBox& waveCombo() { return sideCombo; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_ModDelayPanel)
};
