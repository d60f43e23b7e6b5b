#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/midifx/arp/ArpChoiceSelector.h"

#include <array>

/** The layer tabs "Unit1" and "Unit2" with each layer's on/off switch. Both layer pages carry
    one, bound to the same parameters, so they always agree. */
class ArpLayerButton : public ArpChoiceSelector
{
public:
    explicit ArpLayerButton (int unitIndex);
    ~ArpLayerButton() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String paramId) override;
    /** Restores both switches from "fx_arpunit1_onoff"/"fx_arpunit2_onoff" where present. */
    void updateFxStateFromVt (const juce::ValueTree& tree);
    /** Copies the source unit's switch onto the other unit's; true = unit 1 onto unit 2. */
    void copyUnitState (const juce::ValueTree& tree, bool firstToSecond);
    bool isUnitOn (int unit) const { return switches[(size_t) unit].getToggleState(); }
    MappableButton& unitSwitch (int unit) { return switches[(size_t) unit]; }

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatButton> look;
    const int unitIndex;
    std::array<MappableButton, 2> switches;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> switchAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpLayerButton)
};
