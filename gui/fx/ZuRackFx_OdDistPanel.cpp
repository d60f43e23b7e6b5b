#include "gui/fx/ZuRackFx_OdDistPanel.h"
#include "fx/FxOdDistData.h"

ZuRackFx_OdDistPanel::ZuRackFx_OdDistPanel (FxOdDistData& model) : RackFxStandInPanel (model, "OD/Dist", 0.853333) {}
