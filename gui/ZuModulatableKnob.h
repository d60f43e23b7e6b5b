#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** A knob with modulation slots below its main slider. A stand-in with its final shape: it binds and shows its main slider only, without slots. */
class ZuModulatableKnob : public ZuGuiBase
{
public:
    explicit ZuModulatableKnob (int numSlots);
    ~ZuModulatableKnob() override;

    /** Binds the main slider and slot j to "_modsrc" j and "_moddep" j. */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    void setBgColor (juce::Colour);
    void setTextColor (juce::Colour);
    void setTrkBgColor (juce::Colour);
    void setPopupDispState (bool on);
    void resized() override;

    juce::Slider slider;   // the main slider; its owner may set name, tooltip, properties and look

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuModulatableKnob)
};
