#pragma once

#include "gui/foundation/MappableButton.h"
#include "gui/osc/OscOctButton2.h"
#include "gui/osc/OscStripStyle.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_ChoiseButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The sub oscillator of the analogue page: its wave (triangle or square), its octave below
    the master and which oscillator it follows. Message thread only. */
class TwoOscSubPanel : public ZuGuiBase
{
public:
    TwoOscSubPanel();
    ~TwoOscSubPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void initialize();
    void colorMapping() override;
    void resized() override;
    void updateDrawable();

    /** The framed box's margin: at most 3 px, 1.5 px in a panel narrower than 75 px. */
    static float boxMargin (float width) noexcept { return width >= 75.0f ? juce::jmin (0.02f * width, 3.0f) : 1.5f; }

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton> choiceLook;

public:
    juce::Rectangle<float> boxRect;
    MappableButton waveButton;
    juce::Label subLabel, octaveLabel, masterLabel;
    OscOctButton2 octaveRow, masterRow;

private:
    juce::DrawablePath boxFill, boxOutline;
    OscStripStyle::SubControls subControls();
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoOscSubPanel)
};
