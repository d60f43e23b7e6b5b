#pragma once

#include "model/MidiFxDataModelBase.h"

/** Parameter mirror of its family: it owns every catalogue row of the family. The fields
    come with the engine that reads them. */
class MidiFxArpData : public MidiFxDataModelBase
{
public:
    MidiFxArpData() = default;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;

    float hostPpqPosition = -1.0f;          // host position in beats, -1 while stopped; written by the block path
    bool transportStopped[2] { false, false }; // per layer: the host stopped; the layer's processing consumes it
};
