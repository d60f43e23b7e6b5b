#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The four envelope units; binds its own controls when built. A stand-in with its final shape: it shows nothing yet. */
class Vantor_EnvPanel : public ZuGuiBase
{
public:
    explicit Vantor_EnvPanel (juce::AudioProcessorValueTreeState&);
    ~Vantor_EnvPanel() override;

    /** Marks the envelope graphs for redrawing. */
    void presetChanged();
    /** The display-mode selector changed: shows the envelope units of the new mode. */
    void pageButtonIsClicked();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;

    int headerHeight = 0;   // set by the upper panel before each layout

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_EnvPanel)
};
