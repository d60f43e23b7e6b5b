#include "gui/fx/ZuRackFx_ReverbPanel.h"
#include "fx/FxReverbData.h"

ZuRackFx_ReverbPanel::ZuRackFx_ReverbPanel (FxReverbData& model) : RackFxStandInPanel (model, "Reverb", 1.31111) {}
