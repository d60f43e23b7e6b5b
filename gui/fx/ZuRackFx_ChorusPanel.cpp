#include "gui/fx/ZuRackFx_ChorusPanel.h"
#include "fx/FxChorusData.h"

ZuRackFx_ChorusPanel::ZuRackFx_ChorusPanel (FxChorusData& model) : RackFxStandInPanel (model, "Chorus", 0.742222) {}
