#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"

#include <memory>

class ArpUnitPanel;
class MidiFxArpData;

/** The arpeggiator's rack unit: two layer pages, one per arpeggiator layer, of which the one
    chosen by "fx_arp_layer" is shown; copying one layer onto the other; ".midifxarp" presets.
    The page follows the choice a moment after it changes (timer 0); while the unit is hidden
    the follow waits until it is shown again. */
class ZuMidiFX_ArpSeq : public ZuMidiFxPanelBase
{
public:
    static constexpr double widthFactor = 4.852;
    static constexpr int layerFollowTimer = 0, layerFollowMs = 100;

    ZuMidiFX_ArpSeq (MidiFxArpData& data, juce::ValueTree gridTree, juce::UndoManager& undo);
    ~ZuMidiFX_ArpSeq() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void presetChanged();
    /** Shows the chosen layer's page a moment later, or once the unit is shown again. */
    void layerButtonClicked();
    void calcGuiBaseStuff();
    ArpUnitPanel& page (int index) { return index == 0 ? *page1 : *page2; }
    int getShownLayer() const { return tabs.getCurrentTabIndex(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int id) override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& presetName) override;
    void copyUnitDataToUnit (bool firstToSecond) override;
    void minimizedButtonClicked() override;

private:
    void shownChanged (bool shown);

    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    std::unique_ptr<ArpUnitPanel> page1, page2;
    MidiFxArpData& data;
    bool followPending = false;
    ShownInPanelWatcher shownWatcher { *this, [this] (bool shown) { shownChanged (shown); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_ArpSeq)
};
