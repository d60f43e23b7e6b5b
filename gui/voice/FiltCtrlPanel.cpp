/*
 * Builds the strip of knobs for one filter, binds it to that filter's parameters, colours it for
 * the current skin and lays it out. The isFilter1 flag, fixed at construction, decides the
 * parameter prefix, the accent colour and the side of the cutoff column. A move of cutoff or
 * resonance goes through updateFiltDisp to the enclosing filter panel, while drive and key have no
 * such handler. setAttachments ties the knobs to the state and also gives them their value texts.
 */
#include "gui/voice/FiltCtrlPanel.h"

#include "gui/voice/Vantor_FilterPanel.h"

#include <cmath>

namespace
{
// Layout fractions for resized(). Each product is cut to whole pixels, and the pixels lost go to
// the neighbour that is computed by subtraction.
constexpr float cutoffColumnFactor = 0.53f;
constexpr float usableHeightFactor = 0.995f;
constexpr float cutoffGapFactor = 0.07f, cutoffTopFactor = 0.03f;
constexpr float lowerBlockFactor = 0.35f;
constexpr float resoInsetFactor = 0.155f;
constexpr float smallGapFactor = 0.038f, smallKnobFactor = 0.475f, smallInsetFactor = 0.1f;
constexpr int hiddenTextBoxSize = 20;
constexpr int skinWithOwnBoxColour = 11;

/** The cutoff knob's frequency scale: 20 Hz x 1100^x read from a 128-point table, the same
    the engine reads. */
const juce::dsp::LookupTableTransform<float>& cutoffTable()
{
    // Built on the first call and shared by all strips. The exponent is about ln 1100 times x plus
    // ln 20, so x = 0.5 gives about 663 Hz, the geometric middle of the range.
    static const juce::dsp::LookupTableTransform<float> table ([] (float x) { return std::exp (7.003088f * x + 2.9957323f); },
                                                                0.0f, 1.0f, 128);
    return table;
}
} // namespace

FiltCtrlPanel::FiltCtrlPanel (bool filter1) : isFilter1 (filter1)
{
    panelBgColor = themeColour (Theme::sectionBg);

    addAndMakeVisible (cutoffKnob);
    cutoffKnob.slider.setName ("Cutoff");
    cutoffKnob.slider.getProperties().set ("isThreeMod", 1);
    cutoffKnob.setTextSize (1.15f);
    cutoffKnob.slider.setTooltip ("Controls the cutoff frequency");

    addAndMakeVisible (resoKnob);
    resoKnob.slider.setName ("Reso");
    resoKnob.setTextSize (1.35f);
    resoKnob.slider.setTooltip ("Controls the resonance level");

    setUpSmallKnob (driveKnob, "Drive", "Controls the drive level");
    setUpSmallKnob (keyKnob, "Key", "Controls the key track amount");
    colorMapping();
}

// The attachments go first because they unregister from knobs that must still exist. The knobs
// then drop the shared look before this panel releases its hold on it, since JUCE expects no
// component to use a look that is being destroyed.
FiltCtrlPanel::~FiltCtrlPanel()
{
    attachments.clear();
    driveKnob.setLookAndFeel (nullptr);
    keyKnob.setLookAndFeel (nullptr);
}

void FiltCtrlPanel::setUpSmallKnob (FxKnob& knob, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setLookAndFeel (&numbBoxLook.get());
    knob.setTooltip (tooltip);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.getProperties().set ("barflag", 1);
    knob.getProperties().set ("fontsize", 0.73);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    // Holding ctrl or alt during a drag swaps between absolute and velocity-based movement.
    knob.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true, (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
}

juce::Colour FiltCtrlPanel::filterColour() const
{
    return themeColour (isFilter1 ? Theme::accent : Theme::accent2);
}

// The value is clamped to the table's input range, and the frequency is cut to whole hertz, not
// rounded.
juce::String FiltCtrlPanel::cutoffText (double value)
{
    return juce::String ((int) cutoffTable() ((float) juce::jlimit (0.0, 1.0, value))) + " Hz";
}

// Cuts where percentText rounds: 0.559 reads 55 here and 56 there.
juce::String FiltCtrlPanel::resonanceText (double value)
{
    return juce::String ((int) (value * 100.0));
}

juce::String FiltCtrlPanel::percentText (double value)
{
    return juce::String (juce::roundToInt (value * 100.0));
}

void FiltCtrlPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    const auto prefix = "synth_filter" + juce::String (filterIndex() + 1);

    cutoffKnob.setAttachments (state, prefix + "_cf");
    cutoffKnob.slider.textFromValueFunction = [] (double v) { return cutoffText (v); };
    cutoffKnob.slider.onValueChange = [this] { updateFiltDisp(); };

    resoKnob.setAttachments (state, prefix + "_reso");
    resoKnob.slider.textFromValueFunction = [] (double v) { return resonanceText (v); };
    resoKnob.slider.onValueChange = [this] { updateFiltDisp(); };

    // The old attachments are dropped before new ones are made, so a knob is never tied to two
    // parameters during a rebind.
    attachments.clear();
    for (auto [knob, suffix] : { std::pair { &driveKnob, "_drive" }, std::pair { &keyKnob, "_key" } })
    {
        attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, prefix + suffix, *knob));
        knob->paramID = prefix + suffix;
        // Has to follow the creation of the attachment, which installs the parameter's own text
        // function on the slider.
        knob->textFromValueFunction = [] (double v) { return percentText (v); };
    }
}

// The panel is looked up on each call, so nothing happens while the strip is not inside a filter
// panel.
void FiltCtrlPanel::updateFiltDisp()
{
    if (auto* panel = findParentComponentOfClass<Vantor_FilterPanel>())
        panel->updateFiltGraph (filterIndex());
}

void FiltCtrlPanel::initialize()
{
    cutoffKnob.initKnobUnit (1.0f);
    resoKnob.initKnobUnit (0.0f);
    // Synchronous notification lets the attachment write the parameter before this call returns. A
    // knob that is already at 0 sends nothing.
    driveKnob.setValue (0.0, juce::sendNotificationSync);
    keyKnob.setValue (0.0, juce::sendNotificationSync);
}

void FiltCtrlPanel::setPopupValDispState (bool on)
{
    cutoffKnob.setPopupDispState (on);
    resoKnob.setPopupDispState (on);
}

void FiltCtrlPanel::colorMapping()
{
    const auto section = themeColour (Theme::sectionBg);
    const auto f = filterColour();
    panelBgColor = section;
    getProperties().set ("bgcolor", section.toString());

    for (auto [knob, thumb] : { std::pair { &cutoffKnob, Theme::knobThumbAlt }, std::pair { &resoKnob, Theme::knobThumb } })
    {
        for (int j = 0; j < knob->numSlots; ++j)
            knob->modKnobs[(size_t) j].setOutlineColor (themeColour (Theme::modKnobOutline));
        knob->setBgColor (section);
        knob->setTextColor (themeColour (Theme::knobText));
        knob->setTrkBgColor (themeColour (Theme::knobTrackBg));
        knob->slider.setColour (juce::Slider::thumbColourId, themeColour (thumb));
    }

    // Skin 11 gives the value box its own colour; in the other skins the box blends into the
    // section.
    const auto boxBg = skinMode == skinWithOwnBoxColour ? theme->getColour (Theme::graphColour4, skinWithOwnBoxColour) : section;
    for (auto* knob : { &driveKnob, &keyKnob })
    {
        knob->setColour (juce::Slider::backgroundColourId, section);
        knob->setColour (juce::Slider::textBoxTextColourId, themeColour (Theme::graphColour2));
        knob->setColour (juce::Slider::textBoxBackgroundColourId, boxBg);
        // The hue comes from the filter and only the opacity from the theme's graph colour, so
        // both strips get equally strong bars.
        const auto bar = f.withAlpha (themeColour (Theme::graphColour3).getFloatAlpha());
        knob->setColour (juce::Slider::thumbColourId, bar);
        knob->setColour (juce::Slider::trackColourId, bar);
        knob->setColour (juce::Slider::textBoxOutlineColourId, themeColour (Theme::graphColour1));
        knob->setColour (juce::Slider::textBoxHighlightColourId, f);
    }
    repaint();
}

void FiltCtrlPanel::resized()
{
    const int x = 0, y = 0;
    const auto wi = juce::jmax (0, getWidth() - 2);
    const auto c = (int) (cutoffColumnFactor * (float) wi);
    const auto g = wi - c;

    const auto h2 = juce::jmax (0, getHeight() - 2);
    const auto hi = juce::jmin (h2, (int) (usableHeightFactor * (float) h2));
    const auto y0 = y + 2;
    const auto d = juce::jmax (0, hi - 1);

    // Filter 2 swaps the two columns. With a width of 212, wi is 210, c 111 and g 99: filter 1 has
    // cutoff from 1 and the others from 112, filter 2 the others from 1 and cutoff from 100.
    const auto cutoffX = isFilter1 ? x + 1 : x + 1 + wi - c;
    const auto otherX = isFilter1 ? x + 1 + c : x + 1;

    const auto m = d - (int) (cutoffGapFactor * (float) d);
    cutoffKnob.setBounds (cutoffX + 1, y0 + (int) (cutoffTopFactor * (float) m), juce::jmax (0, c - 2), m);

    const auto g2 = juce::jmax (0, g - 2);
    // The lower block is taken off the resonance knob's height. With a height of 122, d is 118 and
    // r 41, so resonance gets 77 pixels from y = 2 and the small knobs start at 80.
    const auto r = (int) (lowerBlockFactor * (float) d);
    const auto resoInset = (int) (resoInsetFactor * (float) g2);
    resoKnob.setBounds (otherX + resoInset + 1, y0, juce::jmax (0, g2 - 2 * resoInset), juce::jmax (0, d - r));

    const auto s = (int) (smallGapFactor * (float) r);
    const auto yb = y0 + d - r + s;
    const auto rb = juce::jmax (0, r - 2 * s);
    const auto kh = (int) (smallKnobFactor * (float) rb);
    const auto u = juce::jmax ((int) (smallInsetFactor * (float) g2), 1);
    const auto kw = juce::jmax (0, g2 - 2 * u);
    // The key knob is placed from the bottom of the block, so rounding leftovers widen the gap
    // between the two. With rb = 39 both knobs are 18 high and 3 pixels stay between them.
    const auto keyH = juce::jmax (0, juce::jmin (kh, rb - kh));
    driveKnob.setBounds (otherX + u + 1, yb, kw, kh);
    keyKnob.setBounds (otherX + u + 1, yb + rb - keyH, kw, keyH);
}
