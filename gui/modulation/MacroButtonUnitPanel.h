/*
 * Declares a panel that pairs one macro button with its drag handle and owns the button's
 * parameter binding.
 */
#pragma once

#include "gui/modulation/DraggableItemBase2.h"
#include "gui/foundation/MomentaryButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_MacroButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Macro 3 or 4: a momentary or latching button with the drag handle of its modulation source. */
class MacroButtonUnitPanel : public ZuGuiBase
{
public:
    MacroButtonUnitPanel (juce::ValueTree uiState, int unitIndex);
    ~MacroButtonUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void resized() override;

    /* Holds 2 or 3. It must stay declared ahead of button and handle, because their initialisers
       read it. */
    const int unitIndex;
    MomentaryButton button;
    DraggableItemBase2 handle;

private:
    juce::SharedResourcePointer<ZuCLAF_MacroButton> look;
    /* Declared after button so that it is destroyed first, while the button it refers to still
       exists. */
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroButtonUnitPanel)
};
