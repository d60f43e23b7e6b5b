#pragma once

#include "gui/modulation/DraggableItemBase2.h"
#include "gui/foundation/FxKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatKnob2.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Macro 1 or 2: a bipolar knob with the drag handle of its modulation source beside it. */
class MacroKnobUnitPanel : public ZuGuiBase
{
public:
    explicit MacroKnobUnitPanel (int unitIndex);
    ~MacroKnobUnitPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void resized() override;

    /** "+50", "-25", "0": whole percent, floored, signed when the value is above 0. */
    static juce::String macroValueText (double value);

    const int unitIndex;
    FxKnob knob;
    DraggableItemBase2 handle;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatKnob2> look;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroKnobUnitPanel)
};
