#pragma once

#include "model/MidiFxDataModelBase.h"

/** Parameter mirror of the scaler, with its twelve-entry scale map. It listens to the
    scale tree handle it is given and applies a changed property's text as a scale string. */
class MidiFxScaleData : public MidiFxDataModelBase,
                        private juce::ValueTree::Listener
{
public:
    explicit MidiFxScaleData (juce::ValueTree scaleTree);
    ~MidiFxScaleData() override;

    void createParamMap() override;
    void setParamVal (const juce::String& id, float value) override;

    /** Stores and parses "SCALE:" followed by up to twelve integers. */
    void setNewScaleWithString (const juce::String& scaleText);

    juce::String scaleString;
    int scaleMap[12] {};                 // semitone offset per pitch class

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree scaleVt;
};
