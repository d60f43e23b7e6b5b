/*
 * Passes the reverse delay's model, parameter prefix, title and width to ZuRackFx_DelayPanel.
 */
#include "gui/fx/ZuRackFx_RevDelayPanel.h"
#include "fx/FxRevDelayData.h"

ZuRackFx_RevDelayPanel::ZuRackFx_RevDelayPanel (FxRevDelayData& model)
    : ZuRackFx_DelayPanel (model, "fx_revdelay_", "Reverse Delay", (double) 1.02667f)
{
}
