#pragma once

#include "gui/foundation/ZuSelectorRow.h"
#include "gui/lookandfeel/ZuCLAF_FlatButton.h"

/** The operation of one math unit: multiply, add or subtract. */
class MathOpButton : public ZuSelectorRow
{
public:
    MathOpButton();
    ~MathOpButton() override;

    /** Binds "math<N>_op", N = unitIndex + 1. */
    void setAttachment (juce::AudioProcessorValueTreeState&, int unitIndex);
    void colorMapping() override;
    void resized() override;

private:
    void applyColours (int bgRole);

    juce::SharedResourcePointer<ZuCLAF_FlatButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathOpButton)
};
