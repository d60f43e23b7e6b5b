#include "gui/fx/ZuRackFx_CombPanel.h"
#include "fx/FxCombData.h"

ZuRackFx_CombPanel::ZuRackFx_CombPanel (FxCombData& model) : RackFxStandInPanel (model, "Comb", 1.02667) {}
