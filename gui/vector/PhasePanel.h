#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_PhLinkButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A vector unit's phase strip: the start-phase box and, for units 2-4, the button that links
    the unit's phase to oscillator 1; a linked unit hides its own box. */
class PhasePanel : public ZuGuiBase
{
public:
    PhasePanel();
    ~PhasePanel() override;

    void resized() override;
    void colorMapping() override;

    void setAttachments (juce::AudioProcessorValueTreeState&, int unitIndex);
    /** Phase "Rnd" and, for units 2-4, linked; the parameters follow. */
    void initialize();
    /** Shows the box exactly while the link is off (units 2-4). */
    void linkButtonClicked();

    static constexpr float labelShare = 0.3f, boxShare = 0.45f, linkGapShare = 0.15f, linkTrimShare = 0.1f;

private:
    void linkColours();

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<ZuCLAF_PhLinkButton> linkLook;

public:
    int unitIndex = 0;
    juce::Label phaseLabel;
    FxKnob phaseBox;
    MappableButton linkButton;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> phaseAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> linkAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhasePanel)
};
