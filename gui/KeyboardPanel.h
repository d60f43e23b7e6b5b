#pragma once

#include "gui/CustomKeyComp.h"
#include "gui/PbSlider.h"
#include "gui/Vantor_MasterPanel.h"
#include "gui/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_WheelSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

/** The playing area of the keyboard page: the pitch and modulation wheels at the left, the
    master section along the top and five octaves of keys (notes 36 to 96) below it.

    The keys play through the processor's shared keyboard state. The wheels touch no
    parameter: each notified move is queued to the processor, which sends the newest position
    as MIDI in its next block. Moves that arrive from the host's MIDI are shown on the wheels
    without notification, so they are never queued back. */
class KeyboardPanel : public ZuGuiBase
{
public:
    KeyboardPanel (juce::AudioProcessorValueTreeState&, juce::MidiKeyboardState&);
    ~KeyboardPanel() override;

    void resized() override;
    void colorMapping() override;

    /** The wheel positions as queued: 0..16,383 rounded, so the centre 0.5 is the MIDI centre
        8192; 0..127. Values outside the wheels' range are held at the ends. */
    static float pitchWheelPosition (double value);
    static float modWheelPosition (double value);

    static constexpr int lowestNote = 36, highestNote = 96;
    static constexpr float blackKeyLength = 0.65f;

    CustomKeyComp keyboard;
    juce::Label pbLabel, mwLabel;
    PbSlider pitchWheel;
    juce::Slider modWheel;
    Vantor_MasterPanel masterPanel;

private:
    void applyColours();
    /** Queues a wheel's position to the processor; nothing without an editor. */
    void queueWheel (bool pitch, double value);

    juce::SharedResourcePointer<ZuCLAF_WheelSlider> wheelLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPanel)
};
