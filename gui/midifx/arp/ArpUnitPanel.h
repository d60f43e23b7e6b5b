/*
 * Gathers the controls of one arpeggiator layer in a single component, together with the
 * attachments that bind them to the processor's parameters. Step toggles travel upwards: the
 * on/off lane looks for this page among its parents and calls stepOnOffChanged() once the toggling
 * has paused. The grid and the step marker work on the engine data passed to the constructor. The
 * order of the members matters, because C++ destroys them from the last to the first.
 */
#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ArpCtrlLabel.h"
#include "gui/lookandfeel/ZuCLAF_ArpNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_ArrowButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu2.h"
#include "gui/midifx/arp/ArpLayerButton.h"
#include "gui/midifx/arp/ArpMSlider.h"
#include "gui/midifx/arp/ArpMode2HoldNotesDisp.h"
#include "gui/midifx/arp/ArpModeButton.h"
#include "gui/midifx/arp/ArpOctRangeButton.h"
#include "gui/midifx/arp/Arp_Buttonx16.h"
#include "gui/midifx/arp/Arp_StepLedPanel.h"
#include "gui/midifx/arp/GridPanel.h"
#include "gui/midifx/arp/Mode1MSlider.h"
#include "gui/midifx/arp/ParamPageButton.h"

#include <array>

class MidiFxArpData;
class ZuMidiFX_ArpSeq;

/** One layer page of the arpeggiator: the layer's settings in a column on the left and its
    32-step lanes on the right. It keeps the lanes in step with the step count, the step on/off
    pattern and the mode, shifts step patterns, and restores a layer from a unit state tree. */
class ArpUnitPanel : public ZuGuiBase
{
public:
    ArpUnitPanel (ZuMidiFX_ArpSeq& owner, MidiFxArpData& data, juce::ValueTree gridTree, juce::UndoManager& undo, int unitIndex);
    ~ArpUnitPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void initialize();
    /** sourceUnit -1: the tree holds this page's own layer; 1 or 2: copy from that layer. */
    void updateFxStateFromVt (const juce::ValueTree& tree, int sourceUnit);
    void presetChanged();
    void syncStateChanged();
    void arpModeChanged();
    void paramButtonClicked();
    /* Arp_Buttonx16 calls this from its timer and not from inside a click, so a burst of toggles
       arrives as one call, after the last of them has been stored. */
    void stepOnOffChanged();
    int getCurActiveLayer() const;
    /* Layers are indexed from 0 but named from 1 in the state trees, so index 0 belongs to
       "arp_unit1". */
    int unitNumber() const noexcept { return unitIndex + 1; }

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

    /** Value texts of the knobs. */
    static juce::String stepsText (double v);
    static juce::String pitchShiftText (double v);
    static juce::String percentText (double v);
    static juce::String shuffleText (double v);
    static juce::String rateText (double v);

    static constexpr int numValueLanes = 5;

    ArpLayerButton layerSelector;
    ArpModeButton modeSelector;
    ParamPageButton pageSelector;
    ArpOctRangeButton octSelector;
    ZuComboBox patternMenu, speedMenu, syncMenu, inLowMenu, inHighMenu;
    FxKnob stepsKnob, pitchShiftKnob, velInKnob, gateKnob, shuffleKnob, rateKnob;
    MappableButton holdButton;
    juce::TextButton presetPrev { "<" }, presetNext { ">" }, shiftLeft { "<" }, shiftRight { ">" };
    Mode1MSlider pitchLane;
    GridPanel grid;
    /* Two instances of one class. Only a lane that has had setOnOffButtonFlag() called on it
       reports its changes to this page. */
    Arp_Buttonx16 onOffLane, slideLane;
    /* The slots start as null pointers, so the lanes must be created before anything loops over
       them. */
    std::array<std::unique_ptr<ArpMSlider>, numValueLanes> valueLanes;
    Arp_StepLedPanel ledRow;
    ArpMode2HoldNotesDisp heldNotes;
    std::array<juce::Label, 9> rowLabels;

private:
    void applyStepCount();
    void shift (int direction);
    std::vector<juce::Slider*> knobs();
    std::vector<juce::ComboBox*> menus();

    /* Held by reference, so the owner must outlive the page. */
    ZuMidiFX_ArpSeq& owner;
    const int unitIndex;
    juce::CriticalSection restoreLock;
    juce::Path laneArea, controlBox;

    /* These are shared between users and freed with the last one. They are declared after the
       controls and so released before them: a control must have let go of its look by then. */
    juce::SharedResourcePointer<ZuCLAF_ArrowButton> arrowLook;
    juce::SharedResourcePointer<ZuCLAF_ArpCtrlLabel> labelLook;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu2> menuLook;
    juce::SharedResourcePointer<ZuCLAF_ArpNumbBox> numbLook;
    juce::SharedResourcePointer<ZuCLAF_FlatButton> flatLook;

    /* Attachments must stay below the controls in this list. They are then destroyed first and can
       unregister from sliders, menus and buttons that still exist. */
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> menuAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> holdAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpUnitPanel)
};
