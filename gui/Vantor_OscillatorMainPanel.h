#pragma once

#include "gui/ZuGuiBase.h"
#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData;

/** The oscillator section with its section selector over "oscmode". A stand-in with its final shape: it shows nothing yet. */
class Vantor_OscillatorMainPanel : public ZuGuiBase
{
public:
    Vantor_OscillatorMainPanel (SynthGlobalData&, OscData&, juce::ValueTree uiStateTree, juce::ValueTree vecBookmarks);
    ~Vantor_OscillatorMainPanel() override;

    void colorMapping() override;
    void presetChanged();
    void setAttachments (juce::AudioProcessorValueTreeState&);
    void setPopupValDispState (bool on) override;

    juce::ComboBox oscModeSelector;   // 0 "2OSC + SUB" ... 5 "Pluck OSC"
    /** The selector's index, 0 "2OSC + SUB" .. 5 "Pluck OSC"; 0 while nothing is selected. */
    int getOscMode() const noexcept { return juce::jmax (0, oscModeSelector.getSelectedItemIndex()); }
    int headerHeight = 0, headerHeight2 = 0;   // set by the upper panel before each layout

private:
    /** Tells the upper panel that the section changed: enablement, then its layout. */
    void sectionChanged();

    std::unique_ptr<juce::ParameterAttachment> oscModeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_OscillatorMainPanel)
};
