/*
 * Wraps one rotary slider that fills the component and can be bound to a parameter.
 */
#include "gui/ZuModulatableKnob.h"

ZuModulatableKnob::ZuModulatableKnob (int)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (slider);
}

ZuModulatableKnob::~ZuModulatableKnob()
{
    // The attachment refers to the slider, so it goes while the slider still exists.
    attachment.reset();
}

void ZuModulatableKnob::resized() { slider.setBounds (getLocalBounds()); }

void ZuModulatableKnob::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String paramId)
{
    // The old binding goes first, so an unknown id leaves the slider unbound, not tied to the
    // former parameter.
    attachment.reset();
    if (state.getParameter (paramId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, slider);
}

void ZuModulatableKnob::setBgColor (juce::Colour) {}
void ZuModulatableKnob::setTextColor (juce::Colour) {}
void ZuModulatableKnob::setTrkBgColor (juce::Colour) {}
void ZuModulatableKnob::setPopupDispState (bool on) { slider.setPopupDisplayEnabled (on, false, nullptr); }
