#pragma once

#include "gui/shell/CustomKeyComp.h"
#include "gui/shell/PbSlider.h"
#include "gui/voice/Vantor_MasterPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuShowingPoll.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_WheelSlider.h"
#include "plugin/VantorKeyboardState.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

/** The playing area of the keyboard page: the pitch and modulation wheels at the left, the
    master section along the top and five octaves of keys (notes 36 to 96) below it.

    The keys draw from a keyboard state of the editor's own. A click plays through the
    processor's keyboard state; the keys held there (by clicks or by the host's MIDI) are polled
    from its lock-free copy while the panel shows, so the editor never joins the listener list
    the audio thread walks. The wheels touch no
    parameter: each notified move is queued to the processor, which sends the newest position
    as MIDI in its next block. Moves that arrive from the host's MIDI are shown on the wheels
    without notification, so they are never queued back. */
class KeyboardPanel : public ZuGuiBase,
                      private juce::MidiKeyboardState::Listener
{
public:
    KeyboardPanel (juce::AudioProcessorValueTreeState&, VantorKeyboardState&);
    ~KeyboardPanel() override;

    void resized() override;
    void colorMapping() override;

    /** The wheel positions as queued: 0..16,383 rounded, so the centre 0.5 is the MIDI centre
        8192; 0..127. Values outside the wheels' range are held at the ends. */
    static float pitchWheelPosition (double value);
    static float modWheelPosition (double value);

    static constexpr int lowestNote = 36, highestNote = 96;
    static constexpr float blackKeyLength = 0.65f;
    static constexpr int keyPollMs = 30;

    /** Brings the drawn keys in line with the keys held in the processor now (the poll's work). */
    void showHeldKeys();
    /** The state the keys draw from and a click changes. */
    juce::MidiKeyboardState& getShownKeys() noexcept { return shownKeys; }

private:
    // Declared before the keys that draw from it.
    juce::MidiKeyboardState shownKeys;

public:
    CustomKeyComp keyboard;
    juce::Label pbLabel, mwLabel;
    PbSlider pitchWheel;
    juce::Slider modWheel { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    Vantor_MasterPanel masterPanel;

private:
    void applyColours();
    // A key clicked or released on screen goes on to the processor; one changed by the poll does not.
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int note, float velocity) override;

    /** The poll of the held keys, a timer of its own (the panel's multi-timer is the base's). */
    struct KeyPollTimer : juce::Timer
    {
        explicit KeyPollTimer (KeyboardPanel& p) : panel (p) {}
        void timerCallback() override { panel.showHeldKeys(); }
        KeyboardPanel& panel;
    };
    /** Queues a wheel's position to the processor; nothing without an editor. */
    void queueWheel (bool pitch, double value);

    juce::SharedResourcePointer<ZuCLAF_WheelSlider> wheelLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    VantorKeyboardState& hostKeys;
    bool followingHost = false;
    KeyPollTimer keyPollTimer { *this };
    ZuShowingPoll keyPoll { *this, keyPollTimer, keyPollMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPanel)
};
