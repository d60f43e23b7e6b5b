/*
 * Gives each kind of control in a modulation unit panel one fixed look: its colours, its mouse
 * behaviour and the named properties stored on the component. The routines work on controls the
 * caller owns and keep no state. The controls do not own the look-and-feel objects passed in, so a
 * look must outlive its controls or be detached from them first.
 */
#include "gui/modulation/ModUnitControlStyle.h"

#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuComboBox.h"

namespace ModUnitControlStyle
{
namespace
{
// Sets the parameters but does not turn velocity mode on: a slider left in its default absolute
// mode moves by velocity just while Ctrl, Alt or Command is held.
void setVelocityMode (juce::Slider& slider, double velocityOffset)
{
    slider.setVelocityModeParameters (1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}
} // namespace

void styleKnob (FxKnob& knob, juce::LookAndFeel& look, const juce::String& name, const juce::String& tooltip,
                juce::Colour a, juce::Colour b, bool bipolar, double velocityOffset)
{
    knob.setName (name);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&look);
    auto& props = knob.getProperties();
    props.set ("valDispFlag", 1);
    props.set ("fontsize", 0.65);
    props.set ("fontsize2", 0.6);
    // A unipolar knob is not given the property at all, rather than having it set to 0.
    if (bipolar)
        props.set ("centerFlag", 1);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The sweep is 1.4 pi, or 252 degrees, and its middle is 2 pi, straight up, so a half-way
    // position points to the top. The last argument stops a drag at the ends instead of letting it
    // wrap round.
    knob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    setVelocityMode (knob, velocityOffset);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, a);
    knob.setColour (juce::Slider::backgroundColourId, b);
    knob.setColour (juce::Slider::trackColourId, a);
    knob.setColour (juce::Slider::textBoxTextColourId, a);
}

void styleLevelSlider (FxKnob& slider, juce::LookAndFeel& look, const juce::String& tooltip,
                       juce::Colour a, juce::Colour b, double velocityOffset)
{
    slider.setName ("Level");
    slider.setTooltip (tooltip);
    slider.setLookAndFeel (&look);
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    setVelocityMode (slider, velocityOffset);
    slider.setColour (juce::Slider::backgroundColourId, b);
    // darker() divides each colour channel by 1 plus the amount, so 1.6 leaves about 38 percent of
    // the accent.
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, a.darker (1.6f));
    slider.setColour (juce::Slider::trackColourId, a.withAlpha (0.6f));
    slider.setColour (juce::Slider::thumbColourId, a);
}

void styleToggle (MappableButton& button, juce::LookAndFeel& flatLook, const juce::String& text,
                  const juce::String& tooltip, juce::Colour a, juce::Colour b)
{
    button.setButtonText (text);
    auto& props = button.getProperties();
    // Colours are stored in the properties as text, so a reader has to turn them back with
    // Colour::fromString.
    props.set ("bgcolor", juce::Colours::transparentBlack.toString());
    props.set ("outlinecolor", a.withAlpha (0.4f).toString());
    props.set ("corner", 2.0);
    props.set ("fontsize", 0.8);
    button.setLookAndFeel (&flatLook);
    button.setClickingTogglesState (true);
    button.setColour (juce::TextButton::buttonOnColourId, a);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, a.darker (0.15f));
    button.setColour (juce::TextButton::textColourOnId, b);
    if (tooltip.isNotEmpty())
        button.setTooltip (tooltip);
}

void stylePowerButton (MappableButton& button, juce::LookAndFeel& flatLook, juce::LookAndFeel& onOffLook,
                       juce::Colour a, juce::Colour b, juce::Colour powerColour)
{
    // The shared toggle setup has to come first: the lines below replace its look and its four
    // colours, and a later call would undo them. Its background, outline, corner and font size
    // properties stay in force. b leaves no trace, since the one colour set from it is replaced.
    styleToggle (button, flatLook, "OnOff", {}, a, b);
    button.setLookAndFeel (&onOffLook);
    button.getProperties().set ("svgname", "power");
    button.getProperties().set ("scale", 0.85);
    button.setColour (juce::TextButton::buttonOnColourId, a.brighter (0.2f));
    button.setColour (juce::TextButton::buttonColourId, a.darker (1.9f));
    button.setColour (juce::TextButton::textColourOffId, powerColour.darker (0.4f));
    // brighter() divides the distance to white by 1 plus the amount: with 3.5 a channel of 0 rises
    // to 198, so the lit colour is pale whatever the theme entry.
    button.setColour (juce::TextButton::textColourOnId, powerColour.brighter (3.5f));
}

void styleLabel (juce::Label& label, juce::LookAndFeel& look, const juce::String& text, juce::Justification justification,
                 double fontSize, juce::Colour a, juce::Colour b)
{
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&look);
    label.setJustificationType (justification);
    label.getProperties().set ("fontsize", fontSize);
    label.setColour (juce::Label::backgroundColourId, b);
    label.setColour (juce::Label::textColourId, a.darker (0.1f));
}

void styleSelector (ZuComboBox& box, juce::LookAndFeel& look, const juce::StringArray& items,
                    const juce::String& tooltip, juce::Colour a)
{
    box.setLookAndFeel (&look);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setScrollWheelEnabled (true);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::textColourId, a);
    box.setColour (juce::ComboBox::arrowColourId, a.withAlpha (0.8f));
    box.setColour (juce::ComboBox::outlineColourId, a.withAlpha (0.6f));
    // Ids start at 1 because a ComboBox uses 0 for no selection. Items are appended, so styling
    // the same box twice without clearing it would repeat the ids.
    box.addItemList (items, 1);
    if (tooltip.isNotEmpty())
        box.setTooltip (tooltip);
}
} // namespace ModUnitControlStyle
