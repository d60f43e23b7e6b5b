#include "gui/fx/ZuRackFx_FlangerPanel.h"
#include "fx/FxFlangerData.h"

ZuRackFx_FlangerPanel::ZuRackFx_FlangerPanel (FxFlangerData& model) : RackFxStandInPanel (model, "Flanger", 1.02667) {}
