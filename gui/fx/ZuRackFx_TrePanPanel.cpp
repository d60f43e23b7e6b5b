#include "gui/fx/ZuRackFx_TrePanPanel.h"
#include "fx/FxTrePanData.h"

ZuRackFx_TrePanPanel::ZuRackFx_TrePanPanel (FxTrePanData& model) : RackFxStandInPanel (model, "Tremolo/Panner", 1.02667) {}
