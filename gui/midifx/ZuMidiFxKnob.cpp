/*
 * Wraps one rotary knob in a panel of its own, so that effect units can embed it as a child.
 * Values reach a parameter through the slider attachment made in setAttachments; setKnobVal and
 * initKnobUnit move the knob and let its listeners pass the change on. The colour setters forward
 * to the slider's colour ids, and the layout gives the knob the full area.
 */
#include "gui/midifx/ZuMidiFxKnob.h"

namespace
{
constexpr juce::uint32 thumbColour = 0xffb4b4b4;
// Both colours have an alpha of 00, which makes the outline and the track fully transparent.
constexpr juce::uint32 hiddenOutline = 0x0000a1e9, hiddenTrack = 0x00e4007f;
} // namespace

ZuMidiFxKnob::ZuMidiFxKnob()
{
    makePanelKnob (knob, knobLook.get(), "----", "FX Knob  :  ", false, nullptr);
    knob.getProperties().set ("valDispFlag", 1);
    knob.getProperties().set ("fontsize", 0.8);
    knob.getProperties().set ("fontsize2", 0.7);
    knob.getProperties().set ("textyfactor", 0.9);
    knob.setColour (juce::Slider::thumbColourId, juce::Colour (thumbColour));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (hiddenOutline));
    knob.setColour (juce::Slider::trackColourId, juce::Colour (hiddenTrack));
}

ZuMidiFxKnob::~ZuMidiFxKnob()
{
    // The attachment listens to the knob, so it goes first, while the knob still exists.
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

void ZuMidiFxKnob::setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // Binding also installs the parameter's range and value text on the slider; an owner wanting
    // its own textFromValueFunction must set it after this call.
    auto next = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, knob);
    attachment = std::move (next);
    knob.paramID = paramId;
}

void ZuMidiFxKnob::setKnobVal (int slot, float value)
{
    if (slot == 0)
        knob.setValue (value, juce::sendNotification);
}

void ZuMidiFxKnob::initKnobUnit (float value)
{
    // With sendNotification a juce::Slider informs its listeners asynchronously, and not at all if
    // the value is unchanged.
    knob.setValue (value, juce::sendNotification);
}

void ZuMidiFxKnob::setBgColor (juce::Colour colour)
{
    bgColor = colour;
    knob.setColour (juce::Slider::backgroundColourId, colour);
    // Needed for the panel's own fill in paint, which uses bgColor and not the slider colour.
    repaint();
}

void ZuMidiFxKnob::setTrkBgColor (juce::Colour colour)
{
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, colour);
}

void ZuMidiFxKnob::setTextColor (juce::Colour colour)
{
    knob.setColour (juce::Slider::textBoxTextColourId, colour);
}

void ZuMidiFxKnob::enablementChanged() {}

void ZuMidiFxKnob::paint (juce::Graphics& g)
{
    g.fillAll (bgColor);
}

void ZuMidiFxKnob::resized()
{
    resize_guiBounds();
    knob.setBounds (knobArea);
}

void ZuMidiFxKnob::resize_guiBounds()
{
    knobArea = getLocalBounds();
}
