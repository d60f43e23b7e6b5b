/*
 * Sets up and colours the controls of the oscillator strips without keeping any state. The set-up
 * functions add a control to its parent, configure it and apply its colours through a separate
 * colour function, so a skin change can call that one alone. Colours come from the Role callback,
 * which turns a role number into a colour. Controls do not own the look they are given, so it must
 * outlive them or be cleared first.
 */
#include "gui/osc/OscStripStyle.h"

#include "gui/osc/OscValueTexts.h"

#include <cmath>

void OscStripStyle::caption (juce::Component& parent, juce::Label& label, juce::LookAndFeel& look,
                             const juce::String& text, float fontSize, const Role& role)
{
    parent.addAndMakeVisible (label);
    label.setLookAndFeel (&look);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    captionColours (label, role);
    label.getProperties().set ("fontsize", fontSize);
    label.getProperties().set ("fontface", "Medium");
}

void OscStripStyle::captionColours (juce::Label& label, const Role& role)
{
    label.setColour (juce::Label::backgroundColourId, role (3));
    label.setColour (juce::Label::textColourId, role (24).brighter (0.1f).withAlpha (0.9f));
}

void OscStripStyle::knobColours (ZuModulatableKnob& knob, int thumbRole, const Role& role)
{
    knob.setBgColor (role (2));
    knob.setTextColor (role (17));
    knob.setTrkBgColor (role (18));
    knob.slider.setColour (juce::Slider::thumbColourId, role (thumbRole));
}

void OscStripStyle::showTuneFine (int which, const juce::Slider& tune, const juce::Slider& fine,
                                  juce::Label& tuneReadout, juce::Label& fineReadout)
{
    // Any other value of which changes neither read-out.
    if (which == 0)
    {
        const double v = tune.getValue();
        // floor rounds downwards, so 2.7 becomes 2 and -0.3 becomes -1, where a plain cast would
        // give 0. The sign text is chosen from the unrounded value.
        tuneReadout.setText (OscValueTexts::sign (v) + juce::String ((int) std::floor (v)) + " st", juce::dontSendNotification);
    }
    else if (which == 1)
    {
        fineReadout.setText (OscValueTexts::fineReadout (fine.getValue()), juce::dontSendNotification);
    }
}

void OscStripStyle::phaseBox (juce::Component& parent, FxKnob& knob, juce::LookAndFeel& look, float fontSize,
                              double velocityOffset, const Role& role)
{
    parent.addAndMakeVisible (knob);
    knob.setTooltip ("Set the phase position of the oscillator");
    knob.setLookAndFeel (&look);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The sweep covers 1.4 pi, or 252 degrees, centred on 2 pi, which is straight up; true stops a
    // drag at the ends.
    knob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setRange (0.0, 101.0, 1.0);
    knob.getProperties().set ("fontsize", fontSize);
    knob.getProperties().set ("maxval", 101);
    knob.getProperties().set ("barflag", 1);
    // Ctrl or Alt held drags in fine steps, as on every other number box.
    knob.setVelocityModeParameters (1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    // A slider attachment installs its parameter's own text function and range, so this one serves
    // until the box is bound.
    knob.textFromValueFunction = OscValueTexts::provisionalPhase;
    phaseBoxColours (knob, role);
}

void OscStripStyle::phaseBoxColours (FxKnob& knob, const Role& role)
{
    knob.setColour (juce::Slider::backgroundColourId, role (3));
    knob.setColour (juce::Slider::textBoxTextColourId, role (24).brighter (0.1f));
    knob.setColour (juce::Slider::textBoxBackgroundColourId, role (3));
    knob.setColour (juce::Slider::thumbColourId, role (24).withAlpha (0.1f));
    knob.setColour (juce::Slider::trackColourId, role (3));
    knob.setColour (juce::Slider::textBoxOutlineColourId, role (24).darker (1.2f));
    knob.setColour (juce::Slider::textBoxHighlightColourId, role (24));
}

void OscStripStyle::powerButton (juce::Component& parent, juce::Button& button, juce::LookAndFeel& look, const Role& role)
{
    parent.addAndMakeVisible (button);
    button.setButtonText ("Power");
    button.setLookAndFeel (&look);
    button.setClickingTogglesState (true);
    button.getProperties().set ("svgname", "power2");
    button.setTooltip ("Toggles the oscillator unit on/off");
    powerButtonColours (button, role);
}

void OscStripStyle::powerButtonColours (juce::Button& button, const Role& role)
{
    // Properties carry colours as text, hence toString; the colour ids below take them directly.
    button.getProperties().set ("bgcolor", role (3).toString());
    button.getProperties().set ("circleoutlinecolor", role (3).toString());
    button.setColour (juce::TextButton::buttonOnColourId, role (24).brighter (0.1f));
    button.setColour (juce::TextButton::buttonColourId, role (24).darker (0.9f));
    button.setColour (juce::TextButton::textColourOffId, role (29).darker (0.4f));
    button.setColour (juce::TextButton::textColourOnId, role (29).brighter (3.5f));
}

void OscStripStyle::headerBox (juce::DrawablePath& fill, juce::DrawablePath& outline, juce::Rectangle<float> box,
                               juce::Colour fillColour)
{
    juce::Path path;
    path.addRoundedRectangle (box, 2.0f);
    fill.setPath (path);
    fill.setFill (fillColour);

    juce::Path stroke;
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, path);
    outline.setPath (stroke);
    outline.setFill (juce::Colour (0xff161616));
}

void OscStripStyle::layerBox (juce::Component& layer, juce::DrawablePath& fill, juce::DrawablePath& outline,
                              juce::Rectangle<float> box, juce::Colour fillColour)
{
    headerBox (fill, outline, box, fillColour);
    // Children added later lie in front, so the fill goes in before the outline.
    layer.addAndMakeVisible (fill);
    layer.addAndMakeVisible (outline);
}

// Each shape in turn goes to the very back, so the last one listed ends up rearmost: with outline,
// then fill, the outline lies over the fill. The pointers must not be null.
void OscStripStyle::sendBehind (juce::Component& parent, std::initializer_list<juce::Component*> shapes)
{
    for (auto* shape : shapes)
    {
        // A shape that already has a parent is not moved to this one.
        if (shape->getParentComponent() == nullptr)
            parent.addAndMakeVisible (shape);
        shape->toBack();
    }
}

// Lit and unlit share one fill colour; their text colours differ.
void OscStripStyle::subWaveButtonColours (juce::Button& button, const Role& role)
{
    button.getProperties().set ("bgcolor", role (3).toString());
    button.setColour (juce::TextButton::buttonColourId, role (3));
    button.setColour (juce::TextButton::buttonOnColourId, role (3));
    button.setColour (juce::TextButton::textColourOffId, role (3).brighter (0.5f));
    button.setColour (juce::TextButton::textColourOnId, role (24).brighter (0.1f));
}

// The caller owns waveAttachment and must destroy it before the wave button and the state it
// refers to. The two rows keep their own attachments.
void OscStripStyle::bindSub (juce::AudioProcessorValueTreeState& state, const SubControls& controls,
                             std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& waveAttachment)
{
    waveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "synth_sub_wave", controls.wave);
    // The rows give their buttons the parameter id inside setAttachment; this single button needs
    // it set here.
    controls.wave.paramID = "synth_sub_wave";
    controls.octave.setAttachment (state, "synth_sub_oct");
    controls.master.setAttachment (state, "synth_sub_master");
}

// The struct holds references, so the controls can be changed through it although it is passed as
// const.
void OscStripStyle::subColours (const SubControls& controls, int skinMode, const Role& role)
{
    for (auto* row : { &controls.octave, &controls.master })
    {
        // Set before colorMapping, so that the recolouring runs with the panel's mode already in
        // place.
        row->skinMode = skinMode;
        row->colorMapping();
    }
    for (auto* label : { &controls.sub, &controls.octaveCaption, &controls.masterCaption })
    {
        label->setColour (juce::Label::backgroundColourId, role (3));
        // The sub caption gets the full role 24 colour, the two row captions a darker shade of it.
        label->setColour (juce::Label::textColourId, label == &controls.sub ? role (24) : role (24).darker (0.39f));
    }
    subWaveButtonColours (controls.wave, role);
}
