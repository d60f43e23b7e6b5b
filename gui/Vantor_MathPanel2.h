#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class MathData;

/** The math panel of the modulation-source strip (sources 18 and 19). A stand-in with its final shape: it shows nothing yet. */
class Vantor_MathPanel2 : public ZuGuiBase
{
public:
    explicit Vantor_MathPanel2 (MathData&);
    ~Vantor_MathPanel2() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MathPanel2)
};
