#pragma once

#include "model/FxDataModelBase.h"

/** Parameters of the pitch reverb: host parameters that are stored and saved, though no
    rack unit processes them. Records are numbered in ID-list order: pre 0, dec 1, damp 2,
    gain 3, hp 4, lp 5, mix 6, pitch 7, pmix 8. It keeps no unit state tree, so it adds
    nothing to rack presets. */
class FxPitchVerbData : public FxDataModelBase
{
public:
    FxPitchVerbData() = default;

    void createParamMap() override;

    FxModParam pre, dec, damp, pitch, pmix, gain, hp, lp, mix;     // 0..1 each
};
