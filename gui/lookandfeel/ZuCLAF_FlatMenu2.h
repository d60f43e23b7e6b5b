#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The arpeggiator's combo boxes: "bgcolor" across the box, a rounded inner box in the combo
    background colour, a small up and down triangle in the arrow area (fainter when disabled), and
    the text centred in "SemiBold" at 0.6 x the box height. */
class ZuCLAF_FlatMenu2 : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatMenu2() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatMenu2)
};
