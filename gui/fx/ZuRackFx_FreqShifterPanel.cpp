#include "gui/fx/ZuRackFx_FreqShifterPanel.h"
#include "fx/FxFshiftData.h"

ZuRackFx_FreqShifterPanel::ZuRackFx_FreqShifterPanel (FxFshiftData& model) : RackFxStandInPanel (model, "Freq Shifter", 0.768889) {}
