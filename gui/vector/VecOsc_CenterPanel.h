#pragma once

#include "gui/vector/CenterPanelModeButton.h"
#include "gui/vector/PathTimePanel.h"
#include "gui/vector/RotMotionPanel.h"
#include "gui/vector/VecOsc_PathPanel.h"
#include "gui/vector/VecOsc_XyKnob.h"
#include "gui/vector/VecOsc_XyPanel.h"
#include "gui/vector/VecPathModeButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_SoloButton.h"
#include "gui/lookandfeel/ZuCLAF_VecUnitLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class OscData;
class SynthGlobalData;

/** The middle of the vector oscillator page: how the four wave units are mixed. The "XY" /
    "Path" switch shows either the XY pad with its X and Y boxes or the path editor with its
    mode selector and timing; the rotary motion shows in both. The four corners hold the unit
    marks "1" to "4" with their solo buttons: at most one solo is on through the editor, and the
    soloed unit's mark blinks. */
class VecOsc_CenterPanel : public ZuGuiBase
{
public:
    VecOsc_CenterPanel (SynthGlobalData&, OscData&);
    ~VecOsc_CenterPanel() override;

    /** Binds the panel and its children, then shows the editors of the current modes. */
    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** XY mode, first path mode, no solo, centred XY position, default path, timing and rotary
        motion; the parameters and the path points follow. */
    void initialize();
    /** Reloads the path points after a preset load; nothing else changes. */
    void presetChanged();

    /** Shows the XY or the path editors by the control mode. */
    void controlModeButtonClicked();
    /** Passes the path mode to the path editor and the path timing. */
    void pathModeButtonClicked();
    /** Makes unit k (0..3) the only solo and starts its mark blinking. */
    void soloButtonClicked (int k);
    /** Moves the pad's handle to the boxes' values (not during a drag). */
    void xyValueChanged();
    /** Writes a dragged pad position into the X and Y boxes, each clamped to 0..1. */
    void setXyKnobValues (juce::Point<float> p);
    void updateDrawable();

    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;
    void setPopupValDispState (bool) override {}

    static constexpr int numUnits = 4;
    static constexpr int blinkTimer = 0, blinkMs = 300;

private:
    void soloHandler (int k);

    juce::SharedResourcePointer<ZuCLAF_VecUnitLabel> markLook;
    juce::SharedResourcePointer<ZuCLAF_SoloButton> soloLook;

public:
    std::array<juce::Label, numUnits> unitMarks;
    std::array<juce::TextButton, numUnits> soloButtons;
    CenterPanelModeButton modeButton;
    VecOsc_XyKnob xBox, yBox;
    VecOsc_XyPanel xyPad;
    VecOsc_PathPanel pathEditor;
    RotMotionPanel rotMotion;
    VecPathModeButton pathModeButton;
    PathTimePanel pathTime;
    juce::Path framePath;
    int soloedUnit = -1;
    bool blinkOn = false;
    juce::DrawablePath frameFill, frameOutline;

private:
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numUnits> soloAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_CenterPanel)
};
