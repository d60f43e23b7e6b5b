#pragma once

#include "gui/foundation/FxKnob.h"
#include "gui/vector/XyPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/modulation/ZuModulatableKnob.h"
#include "gui/modulation/ZuPairOfModKnobs.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox2.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The breakpoint editor of one phase-distortion unit: the pad with its handle, the X and Y
    knobs beside it and the Y multiplier box with its two modulation slots below. Dragging the
    handle writes X and Y; any change of X or Y from elsewhere moves the handle. Every new
    breakpoint is also offered to the page's waveform display. */
class XyControlPanel : public ZuGuiBase
{
public:
    XyControlPanel();
    ~XyControlPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool on) override;

    /** Binds unit `unitIndex` (0 or 1) and places the handle at the stored values. */
    void setAttachment (juce::AudioProcessorValueTreeState&, int unitIndex);
    /** X and Y to 0.5 with empty modulation slots, the multiplier to 1. */
    void initialize();
    /** A dragged breakpoint: written into the X and Y knobs (clamped), then offered to the display. */
    void setXyKnobValues (juce::Point<float> v);
    /** Moves the handle to the knobs' values and offers them to the display. */
    void xyValueChanged();
    void updateDrawable();

    int getOscIndex() const noexcept { return oscIndex; }

private:
    void offerToDisplay (juce::Point<float> breakpoint);
    void setUpLabel (juce::Label&, const juce::String& text);

    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;
    juce::SharedResourcePointer<ZuCLAF_NumbBox2> numbBoxLook;

public:
    int oscIndex = 0;
    juce::Label title;
    ZuModulatableKnob knobX { 2 }, knobY { 2 };
    XyPanel pad;
    juce::Point<float> knobValues { -1.0f, -1.0f };
    juce::Label yMulLabel;
    FxKnob yMul;
    ZuPairOfModKnobs yMulMod { true };
    juce::Path framePath;
    juce::DrawableComposite frameLayer;
    juce::DrawablePath frameFill, frameOutline;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> yMulAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyControlPanel)
};
