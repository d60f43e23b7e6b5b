#pragma once

#include "gui/foundation/MultiValueAttachedControlBase.h"

/** Binds the two thumbs of a two-value slider to two parameters (minimum and maximum), both
    ways. Moves that come from the parameters are never written back. The owner destroys the
    attachment before the slider. */
class TwoValueSliderAttachment
{
public:
    TwoValueSliderAttachment (juce::AudioProcessorValueTreeState&, const juce::String& minParameterID,
                              const juce::String& maxParameterID, juce::Slider&);
    ~TwoValueSliderAttachment();

private:
    class Pimpl;
    std::unique_ptr<Pimpl> pimpl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueSliderAttachment)
};
