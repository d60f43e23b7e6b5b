#pragma once

#include "model/MidiFxDataModelBase.h"

/** Parameter mirror of its family. The field set and the ID list grow with the engine
    that reads them; until then the model owns no IDs. */
class MidiFxVeloData : public MidiFxDataModelBase
{
public:
    MidiFxVeloData() = default;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;
};
