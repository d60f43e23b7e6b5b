#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_FiltRouteButton.h"
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The routing row of the dual filter: the serial/parallel toggle and, for parallel routing
    only, the balance between the filters with its two modulation slots between the captions
    "F1" and "F2". In serial routing filter 2 takes filter 1's output, so the balance and the
    filter panel's second input selector are hidden. */
class FiltRoutePanel : public ZuGuiBase
{
public:
    FiltRoutePanel();
    ~FiltRoutePanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Applies the visibility rule for the toggle's state, here and in the filter panel. */
    void routeButtonIsClicked();
    /** Serial, balance 0.5 and both balance slots cleared; the parameters follow. */
    void initialize();

    void colorMapping() override;
    void setPopupValDispState (bool) override {}
    void resized() override;

    /** "Filter1: a / Filter2: b": each filter's share in percent, both 100 at the centre. */
    static juce::String balanceText (double value);
    /** The toggle's unlit caption grey for a colour scheme. */
    static juce::Colour toggleTextOffColour (int skin);

private:
    void setUpCaption (juce::Label& label, const juce::String& text);

    juce::SharedResourcePointer<ZuCLAF_FiltRouteButton> routeLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_HoriSlider> sliderLook;

public:
    juce::Label captionF1, captionF2;
    MappableButton routeButton;
    FxKnob balanceSlider;
    ZuPairOfModKnobs balanceSlots { true };

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> routeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> balanceAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltRoutePanel)
};
