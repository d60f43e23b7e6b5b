/*
 * Hosts one modulatable knob drawn as a horizontal slider and binds it to the wave-morph parameter
 * of an oscillator. The constructor sets colours from the first scheme, and colorMapping() later
 * replaces some of them with those of the current skin.
 */
#include "gui/osc/TwoOscWavePanel.h"

#include "gui/osc/OscValueTexts.h"

TwoOscWavePanel::TwoOscWavePanel (int i) : index (i)
{
    baseColor = themeColour (2);
    addAndMakeVisible (knob);
    knob.setHoriSliderFlag();
    auto& s = knob.slider;
    s.setSliderStyle (juce::Slider::LinearHorizontal);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    // Taken from the first scheme whatever the skin: the slider's icons are drawn for it.
    const auto role = [this] (int r) { return theme->getColour (r, 0); };
    // The background, outline and text box outline colours set here stay for good; colorMapping()
    // replaces the track, thumb and text colours.
    s.setColour (juce::Slider::backgroundColourId, role (2));
    s.setColour (juce::Slider::trackColourId, role (3));
    s.setColour (juce::Slider::rotarySliderOutlineColourId, role (24));
    s.setColour (juce::Slider::thumbColourId, role (24));
    s.setColour (juce::Slider::textBoxTextColourId, role (3).withAlpha (0.9f));
    s.setColour (juce::Slider::textBoxOutlineColourId, role (3));
    s.setName ("Wave");
    s.setTooltip ("Controls the balance of saw/pulse waveforms");
    knob.setBgColor (themeColour (2));
}

TwoOscWavePanel::~TwoOscWavePanel() = default;

void TwoOscWavePanel::setAttachment (juce::AudioProcessorValueTreeState& state, int i)
{
    // The parameter follows the argument, while initialize() goes by the stored index, so callers
    // have to pass the same number to both. 0 gives synth_osc1_wmorph.
    knob.setAttachments (state, "synth_osc" + juce::String (i + 1) + "_wmorph");
    knob.slider.getProperties().set ("popupfontsize", 0.51);
    knob.slider.textFromValueFunction = OscValueTexts::balance;
}

void TwoOscWavePanel::initialize()
{
    knob.initKnobUnit (index != 0 ? 1.0f : 0.0f);
}

void TwoOscWavePanel::setPopupValDispState (bool on)
{
    knob.setPopupDispState (on);
}

void TwoOscWavePanel::colorMapping()
{
    baseColor = themeColour (2);
    knob.setBgColor (themeColour (2));
    for (auto& slot : knob.modKnobs)
        slot.setOutlineColor (themeColour (26));
    knob.slider.setColour (juce::Slider::textBoxTextColourId, themeColour (10));
    // The track has one fixed dark colour in every skin.
    knob.slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff252525));
    knob.slider.setColour (juce::Slider::thumbColourId, themeColour (24));
    repaint();
}

void TwoOscWavePanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Leaves a 1 px margin and cuts the height down: 57 px gives 54.
    knob.setBounds (1, 1, juce::jmax (W - 2, 0), juce::jmax ((int) (0.99f * (float) (H - 2)), 0));
}
