#include "midifx/MidiFxNoteEchoData.h"
#include "plugin/Vantor_ParamProfile.h"

void MidiFxNoteEchoData::createParamMap()
{
    ids = Vantor_ParamProfile::idsWithPrefixes ({ "fx_necho_" });
}

void MidiFxNoteEchoData::setParamVal (const juce::String&, float) {}
