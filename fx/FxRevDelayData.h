#pragma once

#include "fx/FxDelayData.h"

/** Parameters of the reverse delay (type 11): the simple delay's set under "fx_revdelay_". */
class FxRevDelayData : public FxDelayData
{
public:
    FxRevDelayData() : FxDelayData ("fx_revdelay_", "AudioFX_RevDelay") {}
};
