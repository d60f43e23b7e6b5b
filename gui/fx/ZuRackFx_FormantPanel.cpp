#include "gui/fx/ZuRackFx_FormantPanel.h"
#include "fx/FxFormantData.h"

ZuRackFx_FormantPanel::ZuRackFx_FormantPanel (FxFormantData& model) : RackFxStandInPanel (model, "Formant", 0.768889) {}
