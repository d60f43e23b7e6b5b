#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/modulation/FxModKnob.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Knob2.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"
#include "gui/lookandfeel/ZuCLAF_PwHoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_WaveMorphSlider.h"
#include "dsp/Scurve.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A modulatable parameter's control: a main knob (or a wave or pulse-width slider) with two
    modulation slots, three on the filter cutoffs. The main knob draws one ring per slot in the
    slot's source colour at the slot's curved depth. Panels build it, choose the slider type and
    the slot layout, colour it and bind it with setAttachments. Message thread only. */
class ZuModulatableKnob : public ZuGuiBase
{
public:
    explicit ZuModulatableKnob (int numSlots);
    ~ZuModulatableKnob() override;

    enum SlotLayout { slotsBelow = 0, slotsRight = 1, slotsLeft = 2, slotsInTopCorners = 3 };
    enum SliderType { rotary = -1, waveSlider = 0, pulseWidthSlider = 1 };

    /** Binds the main knob to `paramId` and slot j to `paramId`_modsrc<j> / _moddep<j>. */
    void setAttachments (juce::AudioProcessorValueTreeState&, juce::String paramId);
    /** A slot's depth changed: its ring depth, curved, and a repaint. */
    void setModValProp (int slot, double depth);
    /** A slot's ring colour and polarity (1 bipolar); the caller repaints. */
    void setModTrackColor (int slot, juce::Colour ring, int polarity);
    void setPopupDispState (bool on);
    /** Main knob to `value`, every slot's source and depth to 0; the parameters follow. */
    void initKnobUnit (float value);
    /** 0 main knob; 1, 3, 5 depth of slot 1..3; 2, 4, 6 source of slot 1..3; others ignored. */
    void setKnobVal (int index, float value);
    void setTextColor (juce::Colour);
    void setBgColor (juce::Colour);
    void setTrkBgColor (juce::Colour);
    void setTextSize (float);
    /** Snaps dragged values within `width` of `centre` to it; width 0 or less: no snapping. */
    void setCenter (double centre, double width);
    void setHoriSlider2Flag();
    void setHoriSliderFlag();

    void resized() override;
    void enablementChanged() override;

    struct Layout
    {
        juce::Rectangle<int> main;
        std::array<juce::Rectangle<int>, 3> slots;   // empty: the slot is hidden
        juce::Rectangle<int> caption;                // pulse-width slider only
    };

    /** Where everything goes in a w x h control. */
    static Layout computeLayout (int sliderType, int slotLayout, int numSlots, int w, int h);

private:
    juce::SharedResourcePointer<ZuCLAF_Knob2> knobLook;
    juce::SharedResourcePointer<ZuCLAF_ModKnob> modKnobLook;
    juce::SharedResourcePointer<Scurve> scurve;
    juce::SharedResourcePointer<ZuCLAF_WaveMorphSlider> waveSliderLook;
    juce::SharedResourcePointer<ZuCLAF_PwHoriSlider> pwSliderLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;

public:
    int slotLayout = slotsBelow;   // panels set it before the first layout
    const int numSlots;
    int sliderType = rotary;
    juce::Label caption;
    FxKnob slider;                 // the main knob; panels name it and set its own colours
    std::array<FxModKnob, 3> modKnobs;

private:
    Layout areas;
    juce::Colour bgColor { 0xff202020 };
    double velocityOffset = 0.033;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuModulatableKnob)
};
