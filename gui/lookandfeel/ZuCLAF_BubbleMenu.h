#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** A rounded menu box without an arrow, its text centred over the whole box.

    Properties on the box: "bgcolor" (fill of the whole box behind the rounded body, default
    0xff202020), "fontsize" (text height over box height, default 0.6), "fontface" (default
    "Bold"). Colours on the box: backgroundColourId fills the rounded body, outlineColourId frames
    it. A disabled box draws the same. */
class ZuCLAF_BubbleMenu : public ZuCLAF_Base
{
public:
    ZuCLAF_BubbleMenu() = default;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX,
                       int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    static constexpr float cornerSize = 1.0f;
    static constexpr float outlineThickness = 0.8f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_BubbleMenu)
};
