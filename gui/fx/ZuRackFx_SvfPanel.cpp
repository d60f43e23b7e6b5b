#include "gui/fx/ZuRackFx_SvfPanel.h"
#include "fx/FxSvfData.h"

ZuRackFx_SvfPanel::ZuRackFx_SvfPanel (FxSvfData& model) : RackFxStandInPanel (model, "SVF", 1.54222) {}
