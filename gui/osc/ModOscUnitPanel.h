#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/osc/ModOscWaveButton.h"
#include "gui/osc/OscOctButton.h"
#include "gui/osc/WaveGraphComp.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_OnOffButton.h"

class OscData;

/** One oscillator of the Mod OSC page: header box (power, title, phase, edge wave, live
    waveform graph, octave, read-outs) over Tune and Fine and then PW and Edge. Switched off it
    dims its title, disables its controls and the graph, and hides the read-outs and the phase
    box; switched on, PW comes back whatever the wave, until the next wave change.
    Message thread only. */
class ModOscUnitPanel : public ZuGuiBase
{
public:
    ModOscUnitPanel (OscData&, int index);
    ~ModOscUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void initialize();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;
    void createBgImg();
    void tuneFineValChanged (int which);
    void unitOnOffIsChanged();
    void waveformIsChanged (int waveIndex);

    struct WaveInfo { float pw, edge; int waveIndex; };
    /** What the waveform graph shows from this strip's controls. */
    WaveInfo getWaveInfo();

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_OnOffButton> onOffLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::Rectangle<float> boxRect;

public:
    juce::Label title;
    ModOscWaveButton waveSelector;
    WaveGraphComp waveGraph;
    OscOctButton octaveRow;
    ZuModulatableKnob tuneKnob { 2 }, fineKnob { 2 }, edgeKnob { 2 }, pwKnob { 2 };
    juce::TextButton powerButton;
    juce::Label tuneReadout, fineReadout, phaseCaption;
    FxKnob phaseBox;

private:
    const int index;
    juce::DrawablePath headerFill, headerOutline;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> phaseAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModOscUnitPanel)
};
