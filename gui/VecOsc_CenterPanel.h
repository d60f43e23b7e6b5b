#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData;

/** The vector page's centre: the mixing position's editors. A stand-in with the final
    interface; it draws nothing yet. */
class VecOsc_CenterPanel : public ZuGuiBase
{
public:
    VecOsc_CenterPanel (SynthGlobalData&, OscData&);
    ~VecOsc_CenterPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void initialize();
    void presetChanged();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_CenterPanel)
};
