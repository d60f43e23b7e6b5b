#include "gui/fx/ZuRackFx_ClipPanel.h"
#include "fx/FxClipData.h"

ZuRackFx_ClipPanel::ZuRackFx_ClipPanel (FxClipData& model) : RackFxStandInPanel (model, "Clipper", 0.742222) {}
