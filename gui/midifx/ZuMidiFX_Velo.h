#pragma once

#include "gui/midifx/ZuMidiFxNumbBox.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/lookandfeel/ZuCLAF_TwoLinesLabel.h"
#include "gui/midifx/VeloShapePanel.h"

#include <array>

class MidiFxVeloData;

/** The velocity unit: a drawn curve maps incoming velocities to new ones, a random amount
    scatters them, and a target range limits the effect. The curve editor samples its curve into
    a table; the panel hands the last of a burst of tables to the data model 10 ms after it
    arrived, under the model's lock, which the audio side only try-locks. Saves ".midifxvel"
    unit presets. Message thread only. */
class ZuMidiFX_Velo : public ZuMidiFxPanelBase
{
public:
    ZuMidiFX_Velo (juce::ValueTree curveTree, juce::UndoManager& undoManager, MidiFxVeloData& data);
    ~ZuMidiFX_Velo() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& presetName) override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    /** A freshly sampled curve: handed to the data model once no newer one came for 10 ms,
        unless a state brought its own table in the meantime. */
    void setWsTable (juce::Array<float> table);
    void calcGuiBaseStuff();

    static juce::String randomText (double value);   // "0%" .. "100%"
    /** The bounds as the engine applies them: the highest and the lowest MIDI velocity the
        range lets in, "0" .. "127". */
    static juce::String highRangeText (double value);
    static juce::String lowRangeText (double value);

    static constexpr double widthFactor = 1.5;
    static constexpr int handOverTimer = 0, handOverDelayMs = 10;

    juce::SharedResourcePointer<ZuCLAF_TwoLinesLabel> twoLinesLook;
    VeloShapePanel shapePanel;
    juce::Label rndLabel, rangeLabel;
    ZuMidiFxNumbBox rndBox { "----", true, 0.25f };
    std::array<ZuMidiFxNumbBox, 2> rangeBoxes { ZuMidiFxNumbBox { "----", true, 0.25f }, ZuMidiFxNumbBox { "----", true, 0.25f } };
    std::array<juce::Label, 2> rangeLabels;
    juce::Array<float> pendingTable;
    juce::Path ctrlAreaPath;

private:
    juce::ValueTree unitTree();
    std::array<juce::Label*, 4> captions() { return { &rndLabel, &rangeLabel, &rangeLabels[0], &rangeLabels[1] }; }

    juce::ValueTree curve;
    juce::UndoManager& undoManager;
    MidiFxVeloData& fxData;
    int tablesLoadedAtRequest = 0;   // the model's count of loaded tables when the pending one came

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_Velo)
};
