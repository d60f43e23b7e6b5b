#include "gui/fx/ZuRackFx_GrainDelayPanel.h"
#include "fx/FxGrainDelayData.h"

ZuRackFx_GrainDelayPanel::ZuRackFx_GrainDelayPanel (FxGrainDelayData& model) : RackFxStandInPanel (model, "Grain Delay", 1.56889) {}
