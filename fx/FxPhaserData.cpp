/*
 * Registers the phaser's parameters; the wave is added before the depth but takes no record
 * number, so the depth is still record 5.
 */
#include "fx/FxPhaserData.h"

void FxPhaserData::createParamMap()
{
    beginParamMap ("AudioFX_Phaser", "fx_phaser_onoff");
    addModParam ("fx_phaser_rate", rate);
    addModParam ("fx_phaser_center", centre);
    addModParam ("fx_phaser_fb", feedback);
    addModParam ("fx_phaser_wid", width);
    addModParam ("fx_phaser_mix", mix);
    addWhole ("fx_phaser_wave", wave, 0, 1);
    addModParam ("fx_phaser_depth", depth);
}
