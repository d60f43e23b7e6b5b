#include "gui/fx/TriggeredScope.h"

TriggeredScope::TriggeredScope (juce::TimeSliceThread* thread)
    : renderThread (thread)
{
    if (renderThread != nullptr)
        renderThread->addTimeSliceClient (this);
}

TriggeredScope::~TriggeredScope()
{
    if (renderThread != nullptr)
        renderThread->removeTimeSliceClient (this);
}

void TriggeredScope::setNumChannels (int n)
{
    numChannels = juce::jmax (1, n);
}

void TriggeredScope::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202020));
}

int TriggeredScope::useTimeSlice()
{
    return 50; // nothing to render until the scope unit feeds samples
}
