#pragma once

#include "gui/vector/VecOscOctButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A vector unit's octave strip: the octave selector between the read-outs of the unit's Tune
    and Fine values (the knob panel fills them). Units 2 and 4 mirror units 1 and 3. */
class OctTuneFinePanel : public ZuGuiBase
{
public:
    OctTuneFinePanel();
    ~OctTuneFinePanel() override;

    void resized() override;
    void colorMapping() override;

    void setAttachments (juce::AudioProcessorValueTreeState&, int unitIndex);
    /** Octave shift 0; the parameter follows. */
    void initialize();

    static constexpr float labelShare = 0.16f;

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;

public:
    int unitIndex = 0;
    VecOscOctButton octave;
    juce::Label tuneLabel, fineLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctTuneFinePanel)
};
