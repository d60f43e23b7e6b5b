#include "gui/fx/ZuRackFx_CompPanel.h"
#include "fx/FxCompData.h"

ZuRackFx_CompPanel::ZuRackFx_CompPanel (FxCompData& model) : RackFxStandInPanel (model, "Comp", 1.76889) {}
