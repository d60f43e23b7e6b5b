#pragma once

#include "gui/foundation/ZuSelectorRow.h"
#include "gui/lookandfeel/ZuCLAF_RotDirButton.h"

/** The rotary motion's direction: two joined buttons "1" and "2" drawn as mirrored rotation
    icons, bound to the direction parameter. */
class RotDirButton : public ZuSelectorRow
{
public:
    RotDirButton();
    ~RotDirButton() override;

    /** Direction 0 with notification, so the parameter follows. */
    void initialize();

    void colorMapping() override;
    void resized() override;

private:
    juce::SharedResourcePointer<ZuCLAF_RotDirButton> look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotDirButton)
};
