#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton2.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The set-up the oscillator strips share: their captions, read-outs, power toggles and phase
    boxes look and behave alike and differ only in sizes. */
struct OscStripStyle
{
    using Role = std::function<juce::Colour (int)>;

    /** A centred, fixed caption in the label look: role 3 behind, role 24 text. */
    static void caption (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                         const juce::String& text, float fontSize, const Role& role);

    static void captionColours (juce::Label& label, const Role& role);

    /** A strip knob on the role 2 ground; only its thumb colour differs between knobs. */
    static void knobColours (ZuModulatableKnob& knob, int thumbRole, const Role& role);

    /** Shows the tune knob in whole semitones (which == 0) or the fine knob in cents (which == 1). */
    static void showTuneFine (int which, const juce::Slider& tune, const juce::Slider& fine,
                              juce::Label& tuneReadout, juce::Label& fineReadout);

    /** The start-phase box: a number box dragged either way over 0..101. */
    static void phaseBox (juce::Component& parent, FxKnob& knob, juce::LookAndFeel& look, float fontSize,
                          double velocityOffset, const Role& role);
    static void phaseBoxColours (FxKnob& knob, const Role& role);

    /** The power toggle with its power icon. */
    static void powerButton (juce::Component& parent, juce::Button& button, juce::LookAndFeel& look,
                             const Role& role);
    static void powerButtonColours (juce::Button& button, const Role& role);

    /** Rounded header box: fill and a thin dark outline, as path plus stroke. */
    static void headerBox (juce::DrawablePath& fill, juce::DrawablePath& outline, juce::Rectangle<float> box,
                           juce::Colour fillColour);

    /** The same box drawn into a background layer that is refilled on every redraw. */
    static void layerBox (juce::Component& layer, juce::DrawablePath& fill, juce::DrawablePath& outline,
                          juce::Rectangle<float> box, juce::Colour fillColour);

    /** Adds the drawn shapes once and keeps them behind the controls, the first one frontmost. */
    static void sendBehind (juce::Component& parent, std::initializer_list<juce::Component*> shapes);

    /** The sub oscillator's triangle/square choice on the role 3 box. */
    static void subWaveButtonColours (juce::Button& button, const Role& role);

    /** The sub oscillator's controls, which the 2OSC + SUB and the Mod OSC pages both show. */
    struct SubControls
    {
        MappableButton& wave;
        OscOctButton2& octave;
        OscOctButton2& master;
        juce::Label& sub;
        juce::Label& octaveCaption;
        juce::Label& masterCaption;
    };

    /** Binds the wave choice, octave and master rows to the sub oscillator's parameters. */
    static void bindSub (juce::AudioProcessorValueTreeState& state, const SubControls& controls,
                         std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& waveAttachment);

    /** The rows in the panel's skin mode, the captions on role 3, and the wave choice. */
    static void subColours (const SubControls& controls, int skinMode, const Role& role);
};
