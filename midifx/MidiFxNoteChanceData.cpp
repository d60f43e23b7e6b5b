#include "midifx/MidiFxNoteChanceData.h"

void MidiFxNoteChanceData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxNoteChanceData::setParamVal (const juce::String&, float) {}
