#include "midifx/MidiFxNoteEchoData.h"

void MidiFxNoteEchoData::createParamMap()
{
    ids.clearQuick();
}

void MidiFxNoteEchoData::setParamVal (const juce::String&, float) {}
