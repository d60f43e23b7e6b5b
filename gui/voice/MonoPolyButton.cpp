/*
 * A caption above a two-state switch, tied to one parameter. The constructor sets up looks and
 * placeholder text, and setAttachment() supplies the real caption and the binding, after which the
 * toggle state and the parameter follow each other.
 */
#include "gui/voice/MonoPolyButton.h"

namespace
{
constexpr float labelShare = 0.45f;
constexpr float switchShare = 0.9f;
constexpr juce::uint32 captionText = 0xff707070;
} // namespace

MonoPolyButton::MonoPolyButton()
{
    addAndMakeVisible (label);
    label.setText ("----", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.getProperties().set ("fontsize", 0.75);
    label.getProperties().set ("fontface", "Medium");
    label.setLookAndFeel (&labelLook.get());

    addAndMakeVisible (toggle);
    toggle.setClickingTogglesState (true);
    toggle.setTooltip ("Sets the mono/poly states of the modulation source");
    toggle.setLookAndFeel (&switchLook.get());
    toggle.getProperties().set ("fontsize", 0.73);
    toggle.getProperties().set ("choice1", "Mono");
    toggle.getProperties().set ("choice2", "Poly");
    colorMapping();
}

MonoPolyButton::~MonoPolyButton()
{
    attachment.reset();
    // Both components let go of the shared looks, which may be destroyed with their last user.
    label.setLookAndFeel (nullptr);
    toggle.setLookAndFeel (nullptr);
}

void MonoPolyButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::String& labelText)
{
    label.setText (labelText, juce::dontSendNotification);
    // The old binding must go before the new one is made: the new one sets the toggle from its
    // parameter, and a listener still attached would write that state into the old parameter.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, paramId, toggle);
}

void MonoPolyButton::colorMapping()
{
    const auto rack = themeColour (Theme::rackBg);
    const auto accent = themeColour (Theme::accent);
    panelBgColor = rack;
    label.setColour (juce::Label::backgroundColourId, rack);
    label.setColour (juce::Label::textColourId, skinMode == 4 ? accent.darker (0.5f) : juce::Colour (captionText));
    toggle.getProperties().set ("bgcolor", rack.toString());
    toggle.setColour (juce::TextButton::buttonColourId, accent.withAlpha (0.5f));
    toggle.setColour (juce::TextButton::buttonOnColourId, accent);
    toggle.setColour (juce::TextButton::textColourOffId, accent.darker (0.3f));
    toggle.setColour (juce::TextButton::textColourOnId, themeColour (Theme::bottomBg));
    repaint();
}

// The caption takes the top and the switch is set against the bottom, so rounding leftovers fall
// between them. At height 52, d = 50, e = 22 and t = 25; the caption ends at 23 and the switch
// starts at 26.
void MonoPolyButton::resized()
{
    const auto w = juce::jmax (0, getWidth() - 2);
    const auto d = juce::jmax (0, getHeight() - 2);
    const auto e = juce::jmin (d, (int) (labelShare * (float) d));
    const auto t = juce::jmin (d - e, (int) (switchShare * (float) (d - e)));
    label.setBounds (1, 1, w, e);
    toggle.setBounds (1, 1 + d - t, w, t);
}
