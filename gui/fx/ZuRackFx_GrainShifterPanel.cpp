#include "gui/fx/ZuRackFx_GrainShifterPanel.h"
#include "fx/FxGshiftData.h"

ZuRackFx_GrainShifterPanel::ZuRackFx_GrainShifterPanel (FxGshiftData& model) : RackFxStandInPanel (model, "Pitch Shifter", 1.02667) {}
