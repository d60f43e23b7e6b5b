#pragma once

#include "gui/ZuMidiFxPanelBase.h"

class FxDataModelBase;

/** The shared frame of an effect panel whose own controls are not built yet: the header with
    power (bound to the model's on/off parameter), minimise and menu, the empty body box, and the
    unit's state in rack presets (the model's tree with the power and minimised states). */
class RackFxStandInPanel : public ZuMidiFxPanelBase
{
public:
    RackFxStandInPanel (FxDataModelBase& model, const juce::String& title, double widthFactor);
    ~RackFxStandInPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

private:
    FxDataModelBase& fxData;
    juce::Path ctrlAreaPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxStandInPanel)
};
