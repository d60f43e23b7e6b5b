#pragma once

#include "dsp/VantorTables.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuFrameDrawables.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_Knob2_flat.h"
#include "gui/lookandfeel/ZuCLAF_PortModeButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The portamento: a modulatable knob for `synth_port` and a two-way toggle for
    `synth_portmode` (off "Rate", on "Time"), in a small framed box. In "Time" mode the knob
    reads the glide time, in "Rate" mode a percentage. */
class PortPanel : public ZuGuiBase
{
public:
    PortPanel();
    ~PortPanel() override;

    /** Binds the toggle and the knob; a second call replaces the first binding. */
    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void updateDrawable();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The knob's text for value v: the glide time in "Time" mode, else the rate in percent. */
    static juce::String portamentoText (double v, bool timeMode, const VantorTables&);

    ZuModulatableKnob knob { 2 };
    MappableButton modeToggle;

private:
    void applyColours();

    juce::SharedResourcePointer<ZuCLAF_Knob2_flat> knobLook;
    juce::SharedResourcePointer<ZuCLAF_PortModeButton> toggleLook;
    juce::SharedResourcePointer<VantorTables> tables;
    juce::Path frame;
    ZuFrameDrawables frameDrawables;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> modeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortPanel)
};
