#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The effect panels' flat drop-down: the box filled with its background colour, an up and a
    down triangle in the strip right of the text, no outline. The text sits in the left three
    quarters in bold "Medium" at 0.58 of the box height. */
class ZuCLAF_RackFxFlatMenu : public ZuCLAF_Base
{
public:
    ZuCLAF_RackFxFlatMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    /** Where the text label goes in a box of the given size. */
    static juce::Rectangle<int> labelBounds (int width, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_RackFxFlatMenu)
};
