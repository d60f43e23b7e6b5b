#include "gui/fx/ZuRackFx_3BandEqPanel.h"
#include "fx/EqData.h"

ZuRackFx_3BandEqPanel::ZuRackFx_3BandEqPanel (EqData& model) : RackFxStandInPanel (model, "3 Band EQ", 1.34222) {}
