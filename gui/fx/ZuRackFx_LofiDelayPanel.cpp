/*
 * Sets up the shared side-column delay panel as a lo-fi delay, purely through the settings given
 * to its base; the low-pass value is turned into hertz before it is written as a frequency.
 */
#include "gui/fx/ZuRackFx_LofiDelayPanel.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxLofiDelayData.h"

ZuRackFx_LofiDelayPanel::ZuRackFx_LofiDelayPanel (FxLofiDelayData& model)
    : RackFxSideColumnDelayPanel (
          model, { "fx_lofidelay_", "Lofi Delay",
                   { "Bit Depth", "bit", "Sets the bit depth", 0.4f, [] (double v) { return RackFxValueTexts::bitDepth (v); } },
                   { "LP", "lofilp", "Sets the lowpass cutoff of the bit crusher", 1.0f,
                     [] (double v) { return RackFxValueTexts::frequency (RackFxValueTexts::crusherLowPassHz (v)); } },
                   "mode", { "Mode1", "Mode2", "Mode3" }, "Selects the mode of the bit crusher" })
{
}
