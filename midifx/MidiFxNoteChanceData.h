#pragma once

#include "model/MidiFxDataModelBase.h"

/** Parameter mirror of its family: it owns every catalogue row of the family. The fields
    come with the engine that reads them. */
class MidiFxNoteChanceData : public MidiFxDataModelBase
{
public:
    MidiFxNoteChanceData() = default;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;
};
