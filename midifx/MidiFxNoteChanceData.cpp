#include "midifx/MidiFxNoteChanceData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxNoteChanceData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_chance_" });
}

void MidiFxNoteChanceData::setParamVal (const juce::String&, float) {}
