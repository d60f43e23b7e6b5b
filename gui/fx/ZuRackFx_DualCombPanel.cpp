#include "gui/fx/ZuRackFx_DualCombPanel.h"
#include "fx/FxDualCombData.h"

ZuRackFx_DualCombPanel::ZuRackFx_DualCombPanel (FxDualCombData& model) : RackFxStandInPanel (model, "Dual Comb", 1.09333) {}
