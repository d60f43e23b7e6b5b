#include "gui/fx/ZuRackFx_RevDelayPanel.h"
#include "fx/FxRevDelayData.h"

ZuRackFx_RevDelayPanel::ZuRackFx_RevDelayPanel (FxRevDelayData& model) : RackFxStandInPanel (model, "Rev Delay", 1.02667) {}
