#pragma once

#include "gui/vector/OctTuneFinePanel.h"
#include "gui/vector/PhasePanel.h"
#include "gui/vector/SingleCycleImport.h"
#include "gui/vector/VecOsc_CenterPanel.h"
#include "gui/vector/VecUnitPanel.h"
#include "gui/vector/VecUnitWavePanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData;

/** "Vec OSC": four wave units in the quadrants of a thin cross (unit 1 top left, 2 top right,
    3 bottom left, 4 bottom right) around the centre panel that sets their mix. Each unit has a
    knob row above or below the centre and, in the column beside it, its octave strip, phase
    strip and wave display. The page is the editor's one road for user wavetables to the engine
    (setWaveData), and its 500 ms poll redraws a wave display whenever the model asks for it,
    only while the page is shown. Message thread only. */
class Vantor_VecOscPanel : public ZuGuiBase
{
public:
    static constexpr int numUnits = 4;
    using Table = std::array<double, SingleCycleImport::tableLength>;

    Vantor_VecOscPanel (SynthGlobalData&, OscData&, juce::ValueTree settingsTree);
    ~Vantor_VecOscPanel() override;

    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;
    /** Value pop-ups of the sixteen unit knobs only. */
    void setPopupValDispState (bool on) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Every unit back to its start values, the centre's reset, and all four waves to the ramp. */
    void initialize();
    void presetChanged();
    /** Hands table n (0-3) to the engine: stored in the model, rebuilt at a later block. Throws
        std::out_of_range for any other n, before anything is written. */
    void setWaveData (const Table& table, int n);
    void setTuneText (const juce::String& text, int n);
    void setFineText (const juce::String& text, int n);
    void updateDrawable();

    /** Whether the page is visible up through every parent (the editor may be off screen). */
    bool isShownInEditor() const;

    static constexpr int waveTimer = 0, waveTimerMs = 500;
    static constexpr float centreSideShare = 0.24f, centreTopShare = 0.18f;
    static constexpr float stripShare = 0.15f, stripMarginShare = 0.04f, waveInsetShare = 0.045f, bandGapShare = 0.025f;

private:
    /** Starts the wave poll while the page is shown and stops it while it is hidden. */
    void showingChanged();

    struct ShowingWatcher : juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (Vantor_VecOscPanel& p) : juce::ComponentMovementWatcher (&p), page (p) {}
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override { page.showingChanged(); }
        void componentVisibilityChanged() override { page.showingChanged(); }
        Vantor_VecOscPanel& page;
    };

public:
    ZuBgComp background;
    std::array<OctTuneFinePanel, numUnits> octTuneFine;
    std::array<VecUnitPanel, numUnits> units;
    std::array<VecUnitWavePanel, numUnits> waveDisplays;
    std::array<PhasePanel, numUnits> phases;
    VecOsc_CenterPanel centre;
    juce::DrawablePath dividerShape;
    juce::Path dividerPath;

private:
    OscData& oscData;
    juce::ValueTree settingsTree;
    ShowingWatcher showingWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_VecOscPanel)
};
