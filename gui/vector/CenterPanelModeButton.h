#pragma once

#include "gui/foundation/ZuSelectorRow.h"
#include "gui/lookandfeel/ZuCLAF_VecCenterModeButton.h"

/** The vector section's mixing switch: "XY" (a position on the pad) or "Path" (a position
    travelling along five points), bound to the control mode. Every change of the mode, from a
    click or from the host, tells the centre panel above it to swap its editors. */
class CenterPanelModeButton : public ZuSelectorRow
{
public:
    CenterPanelModeButton();
    ~CenterPanelModeButton() override;

    void colorMapping() override;
    void resized() override;

private:
    void choiceChanged (int choice) override;

    juce::SharedResourcePointer<ZuCLAF_VecCenterModeButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CenterPanelModeButton)
};
