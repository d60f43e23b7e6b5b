/*
 * Configures the shared side-column delay panel for the modulated delay: the constructor hands the
 * base class the model, parameter prefix, title, two number-box descriptions and a two-way
 * waveform choice, and adds no behaviour here.
 */
#include "gui/fx/ZuRackFx_ModDelayPanel.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxModDelayData.h"

ZuRackFx_ModDelayPanel::ZuRackFx_ModDelayPanel (FxModDelayData& model)
    : RackFxSideColumnDelayPanel (
          model, { "fx_moddelay_", "Mod Delay",
                   { "Mod Rate", "mrate", "Sets the modulation speed", 0.5f, [] (double v) { return RackFxValueTexts::modRate (v); } },
                   { "Mod Depth", "mdep", "Sets the modulation depth", 0.5f, [] (double v) { return RackFxValueTexts::percent (v); } },
                   "mwave", { "Tri", "Rnd" }, "Selects the waveform of the modulation signal" })
{
}
