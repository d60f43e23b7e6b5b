#pragma once

#include "model/FxDataModelBase.h"

/** Parameter mirror of its family: it owns every catalogue row of the family. The fields
    come with the engine that reads them. */
class FxTrePanData : public FxDataModelBase
{
public:
    FxTrePanData() = default;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;

    double hostPosition = -1.0;             // beats: >= 0 asks the unit to align its phase there; -1 none
};
