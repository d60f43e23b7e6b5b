#pragma once

#include "gui/foundation/ZuSelectorRow.h"
#include "gui/lookandfeel/ZuCLAF_PathModeButton.h"

/** How the mixing position travels the path: "Once", "Loop" or "BackForce", bound to the path
    mode. Every change of the mode tells the centre panel above it, which passes it to the path
    editor and the path timing. */
class VecPathModeButton : public ZuSelectorRow
{
public:
    VecPathModeButton();
    ~VecPathModeButton() override;

    void colorMapping() override;
    void resized() override;

private:
    void choiceChanged (int choice) override;

    juce::SharedResourcePointer<ZuCLAF_PathModeButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecPathModeButton)
};
