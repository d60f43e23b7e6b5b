#include "gui/fx/ZuRackFx_EnvShaperPanel.h"
#include "fx/FxEnvShaperData.h"

ZuRackFx_EnvShaperPanel::ZuRackFx_EnvShaperPanel (FxEnvShaperData& model) : RackFxStandInPanel (model, "EnvShaper", 0.484444) {}
