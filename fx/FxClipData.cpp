/*
 * Lists the clipper's power switch, three modulatable values and, last, its whole-number mode from
 * 0 to 3.
 */
#include "fx/FxClipData.h"

void FxClipData::createParamMap()
{
    static const juce::Identifier treeType ("AudioFX_Clip");
    beginParamMap (treeType, "fx_clip_onoff");
    addModParam ("fx_clip_thresh", threshold);
    addModParam ("fx_clip_out", output);
    addModParam ("fx_clip_dw", dryWet);
    addWhole ("fx_clip_mode", mode, 0, 3);
}
