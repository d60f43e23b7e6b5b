/*
 * Keeps eight radio buttons, a hidden slider and the waveform parameter in step. A click moves the
 * slider, and the attachment passes the value to the parameter. In the other direction the
 * parameter moves the slider, which schedules an asynchronous update that lights the matching
 * button without notification, so the round trip ends there. Once bound, slider changes also ask
 * the enclosing LFO panel to redraw its curve.
 */
#include "gui/modulation/LFO_WaveformButton.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "gui/modulation/Vantor_LfoUnitPanel.h"

namespace
{
// JUCE applies a radio group among children of one parent, so several selectors can share this id.
constexpr int radioGroup = 1000;
constexpr float buttonWidthFactor = 0.124f;   // eight buttons fill 99.2 % of the row
} // namespace

const juce::StringArray LFO_WaveformButton::waveNames { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };

LFO_WaveformButton::LFO_WaveformButton()
{
    const auto a = theme->getEntry (ModUnitControlStyle::accentEntry);
    const auto b = theme->getEntry (ModUnitControlStyle::backgroundEntry);
    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = buttons[(size_t) i];
        addAndMakeVisible (button);
        button.setButtonText (waveNames[i]);
        button.setRadioGroupId (radioGroup);
        button.setLookAndFeel (&look.getObject());
        button.setClickingTogglesState (true);
        button.setToggleState (false, juce::dontSendNotification);
        button.setTooltip ("Selects the waveform");
        button.setColour (juce::TextButton::buttonOnColourId, a);
        button.setColour (juce::TextButton::buttonColourId, b);
        button.setColour (juce::TextButton::textColourOffId, a.darker (0.2f));
        button.setColour (juce::TextButton::textColourOnId, b);
        button.addListener (this);
    }

    hiddenSlider.setName ("Waveform");
    hiddenSlider.setRange (0.0, (double) (numButtons - 1), 1.0);
    hiddenSlider.addListener (this);
    lightButton ((int) hiddenSlider.getValue());
}

LFO_WaveformButton::~LFO_WaveformButton()
{
    // An update still queued must not run on a half-destroyed selector.
    cancelPendingUpdate();
    attachment.reset();
    hiddenSlider.removeListener (this);
    for (auto& button : buttons)
    {
        button.removeListener (this);
        button.setLookAndFeel (nullptr);
    }
}

void LFO_WaveformButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // The old binding goes first, so an unknown parameter id leaves the selector unbound.
    attachment.reset();
    if (state.getParameter (paramId) == nullptr)
        return;

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, hiddenSlider);
    hiddenSlider.onValueChange = [this] { startOwnerRedraw(); };
    for (auto& button : buttons)
    {
        button.setComponentID (paramId);
        button.paramID = paramId;
    }
    // Lights the button at once instead of waiting for the queued update.
    lightButton ((int) hiddenSlider.getValue());
}

void LFO_WaveformButton::startOwnerRedraw()
{
    if (auto* unit = findParentComponentOfClass<Vantor_LfoUnitPanel>())
        unit->startRedrawTimer();
}

void LFO_WaveformButton::lightButton (int index)
{
    // Clamping ensures that exactly one button ends up lit, whatever index comes in.
    index = juce::jlimit (0, numButtons - 1, index);
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setToggleState (i == index, juce::dontSendNotification);
    waveIndex = index;
}

// The lit button decides, not the argument. A call that arrives while none is lit writes nothing.
void LFO_WaveformButton::buttonClicked (juce::Button*)
{
    for (int i = 0; i < numButtons; ++i)
        if (buttons[(size_t) i].getToggleState())
        {
            hiddenSlider.setValue ((double) i, juce::sendNotificationSync);
            waveIndex = i;
            return;
        }
}

void LFO_WaveformButton::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    // Several changes before the next message-loop turn light the buttons just once.
    triggerAsyncUpdate();
}

void LFO_WaveformButton::handleAsyncUpdate()
{
    lightButton ((int) hiddenSlider.getValue());
}

void LFO_WaveformButton::resized()
{
    const int m = juce::jmax (getWidth() - 2, 0);
    // Whole-pixel widths leave a remainder, which is split to centre the row: at width 400, m is
    // 398, each button 49 wide and the first starts at 4.
    const int bw = (int) (buttonWidthFactor * (float) m);
    const int left = 1 + (m - numButtons * bw) / 2;
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i].setBounds (left + i * bw, 1, bw, juce::jmax (0, getHeight() - 2));

    waveIndex = juce::jlimit (0, numButtons - 1, (int) hiddenSlider.getValue());
    startOwnerRedraw();
}

void LFO_WaveformButton::updateCompColor()
{
    const auto a = theme->getEntry (ModUnitControlStyle::accentEntry);
    const auto b = theme->getEntry (ModUnitControlStyle::backgroundEntry);
    for (auto& button : buttons)
    {
        // The lit colour now follows baseColor instead of the accent used in the constructor.
        button.setColour (juce::TextButton::buttonOnColourId, baseColor);
        button.setColour (juce::TextButton::buttonColourId, b);
        button.setColour (juce::TextButton::textColourOffId, a);
        button.setColour (juce::TextButton::textColourOnId, b);
    }
}
