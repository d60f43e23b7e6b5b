#include "model/StepSeqData.h"

void StepSeqData::createParamMap()
{
    ids.clearQuick();
}

void StepSeqData::setParamVal (const juce::String&, float) {}
