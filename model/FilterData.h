#pragma once

#include "model/ZuDataModelBase.h"
#include <juce_events/juce_events.h>
#include <atomic>

/** Parameter mirror of the dual filter. Its own timer asks the render for fresh display
    data every 150 ms through an atomic flag. */
class FilterData : public ZuDataModelBase,
                   private juce::MultiTimer
{
public:
    FilterData();
    ~FilterData() override;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;

    std::atomic<bool> displayUpdateRequest { false };   // raised by the timer, consumed by the render

private:
    void timerCallback (int timerId) override;
};
