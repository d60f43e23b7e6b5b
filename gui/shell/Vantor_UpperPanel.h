#pragma once

#include "gui/voice/Vantor_2VcoVibPanel.h"
#include "gui/voice/Vantor_AmpPanel.h"
#include "gui/voice/Vantor_EnvPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"
#include "gui/voice/Vantor_MixerPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData; class FilterData;

/** The upper area: the voice editors side by side. From the left the oscillator column (the
    oscillator section over its vibrato strip), the mixer, the two filters and the amplifier and
    envelope column, all laid out by proportions of the panel's own size. While the vector
    oscillator section is chosen the mixer has nothing to mix, so it is hidden and the
    oscillator column takes its place. Message thread only. */
class Vantor_UpperPanel : public ZuGuiBase
{
public:
    Vantor_UpperPanel (juce::AudioProcessorValueTreeState&, SynthGlobalData&, OscData&, FilterData&,
                       juce::ValueTree uiStateTree, juce::ValueTree vecBookmarks);
    ~Vantor_UpperPanel() override;

    void resized() override;

    /** Base colour = role 1 of the skin mode, then the sections. */
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    /** To the oscillator section, filters, envelopes and amplifier; the mixer and the vibrato
        strip keep no preset state of their own. */
    void presetChanged();
    void reset();
    /** Enables the mixer, the filters' fourth input and the vibrato for the current section. */
    void updateMixPanelEnableState();

    static constexpr int vectorSection = 4;   // "Vec OSC": no mixer
    static constexpr int pluckSection = 5;    // "Pluck OSC": no vibrato

    Vantor_OscillatorMainPanel& getOscillatorPanel() noexcept { return oscillatorPanel; }
    Vantor_2VcoVibPanel& getVibratoPanel() noexcept           { return vibratoPanel; }
    Vantor_MixerPanel& getMixerPanel() noexcept               { return mixerPanel; }
    Vantor_FilterPanel& getFilterPanel() noexcept             { return filterPanel; }
    Vantor_AmpPanel& getAmpPanel() noexcept                   { return ampPanel; }
    Vantor_EnvPanel& getEnvPanel() noexcept                   { return envPanel; }

private:
    juce::SharedResourcePointer<ZuCLAF_Base> look;
    ZuBgComp background;
    Vantor_OscillatorMainPanel oscillatorPanel;
    Vantor_2VcoVibPanel vibratoPanel;
    Vantor_MixerPanel mixerPanel;
    Vantor_FilterPanel filterPanel;
    Vantor_AmpPanel ampPanel;
    Vantor_EnvPanel envPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_UpperPanel)
};
