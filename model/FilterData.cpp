#include "model/FilterData.h"

FilterData::FilterData()
{
    startTimer (0, 150);
}

FilterData::~FilterData()
{
    stopTimer (0);
}

void FilterData::createParamMap()
{
    ids.clearQuick();
}

void FilterData::setParamVal (const juce::String&, float) {}

void FilterData::timerCallback (int timerId)
{
    if (timerId == 0)
        displayUpdateRequest = true;
}
