#include "fx/FxPhaserData.h"
#include "plugin/Vantor_ParamProfile.h"

void FxPhaserData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_phaser_" });
}

void FxPhaserData::setParamVal (const juce::String&, float) {}
