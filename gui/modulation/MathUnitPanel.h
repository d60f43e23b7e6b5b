#pragma once

#include "gui/modulation/DraggableItemBase2.h"
#include "gui/modulation/MathOpButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One math unit: its two source menus, the operation and the drag handle of the unit as a source. */
class MathUnitPanel : public ZuGuiBase
{
public:
    explicit MathUnitPanel (int unitIndex);
    ~MathUnitPanel() override;

    /** Binds "math<N>_src1", "_src2" and "_op". */
    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void resized() override;

    /** The source menu as the math units offer it: "----" and five groups, item ID = value + 1. */
    static void fillSourceMenu (juce::ComboBox&);

    const int unitIndex;
    ZuComboBox source1, source2;
    MathOpButton opButton;
    DraggableItemBase2 handle;

private:
    void colourMenus (int bgRole);

    juce::SharedResourcePointer<ZuCLAF_FlatMenu> menuLook;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathUnitPanel)
};
