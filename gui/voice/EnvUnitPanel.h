#pragma once

#include "gui/voice/EnvDispBg.h"
#include "gui/voice/EnvGraphComp.h"
#include "gui/foundation/FxKnob.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_PnameNumbBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** One envelope of the envelope panel: its graph on a small plate, modulatable attack, decay,
    sustain and release knobs, and small velocity, attack-shape and decay/release-shape knobs.
    Any change of the seven knobs, whoever made it, redraws the graph 10 ms after the last one,
    so a preset load or a drag reaches the graph once. Message thread only. */
class EnvUnitPanel : public juce::Component,
                     private juce::Timer
{
public:
    explicit EnvUnitPanel (int unitIndex);
    ~EnvUnitPanel() override;

    enum Knob { attack, decay, sustain, release, numModKnobs };
    enum SmallKnob { velocity, attackShape, decayReleaseShape, numSmallKnobs };

    /** Unit 0 edits the amplifier envelope, unit N (1..3) modulation envelope N. Replaces an
        earlier binding. */
    void setAttachments (juce::AudioProcessorValueTreeState&, int unitIndex);
    /** The "Initialize" defaults; the parameters follow at once. */
    void initialize();
    void setColorMode (int skinMode);
    void setPopupValDispState (bool on);
    void resized() override;

    /** The displayed seconds of a time knob at v: 2 ms at 0 to 20 s at 1 on an exponential map. */
    static float knobSeconds (float v);
    /** "500 ms" below a second (hundredths of a millisecond cut), "1.04 sec" from one second. */
    static juce::String timeText (float seconds);
    /** floor (100 v): percentages read cut, never rounded up. */
    static juce::String percentText (double v);
    /** The parameter ID of a unit's control; `suffix` as "atk", "vel". */
    static juce::String paramId (int unitIndex, const char* suffix);

    ZuModulatableKnob& getModKnob (int k) noexcept  { return modKnobs[(size_t) k]; }
    FxKnob& getSmallKnob (int k) noexcept           { return smallKnobs[(size_t) k]; }
    juce::Label& getNameLabel() noexcept            { return nameLabel; }
    EnvGraphComp& getGraph() noexcept               { return graph; }
    EnvDispBg& getBackdrop() noexcept               { return backdrop; }
    int getUnitIndex() const noexcept               { return unitIndex; }

    static constexpr int graphDelayMs = 10;

private:
    void timerCallback() override;
    void valuesMoved() { startTimer (graphDelayMs); }

    int unitIndex = 0;
    int colorMode = 0;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::SharedResourcePointer<ZuCLAF_PnameNumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::Label nameLabel;
    std::array<ZuModulatableKnob, numModKnobs> modKnobs { ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2), ZuModulatableKnob (2) };
    std::array<FxKnob, numSmallKnobs> smallKnobs;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
    EnvDispBg backdrop { 0 };
    EnvGraphComp graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvUnitPanel)
};
