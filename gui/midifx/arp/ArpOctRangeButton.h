/*
 * Adds look, unit colours and row layout to the common choice selector; binding and clicks stay as
 * inherited.
 */
#pragma once

#include "gui/lookandfeel/ZuCLAF_FlatButton.h"
#include "gui/midifx/arp/ArpChoiceSelector.h"

/** Octave range "1" to "4" an arpeggiator layer's pattern spans. */
class ArpOctRangeButton : public ArpChoiceSelector
{
public:
    explicit ArpOctRangeButton (int unitIndex);
    ~ArpOctRangeButton() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;

private:
    /* Destroyed before the base class's buttons, so the destructor has to detach them. */
    juce::SharedResourcePointer<ZuCLAF_FlatButton> look;
    const int unitIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpOctRangeButton)
};
