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

void TriggeredScope::addSamples (const float* samples, int numSamples) noexcept
{
    if (samples == nullptr || numSamples <= 0)
        return;

    const auto scope = fifo.write (juce::jmin (numSamples, fifo.getFreeSpace()));
    if (scope.blockSize1 > 0) std::copy_n (samples, scope.blockSize1, fifoData.get() + scope.startIndex1);
    if (scope.blockSize2 > 0) std::copy_n (samples + scope.blockSize1, scope.blockSize2, fifoData.get() + scope.startIndex2);
}

int TriggeredScope::readSamples (float* dest, int maxSamples) noexcept
{
    const auto scope = fifo.read (juce::jmin (juce::jmax (maxSamples, 0), fifo.getNumReady()));
    if (scope.blockSize1 > 0) std::copy_n (fifoData.get() + scope.startIndex1, scope.blockSize1, dest);
    if (scope.blockSize2 > 0) std::copy_n (fifoData.get() + scope.startIndex2, scope.blockSize2, dest + scope.blockSize1);
    return scope.blockSize1 + scope.blockSize2;
}
