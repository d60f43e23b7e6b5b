/*
 * Presents a parameter as a small draggable number box, built from a rotary slider with its text
 * box switched off. The owner binds it with setAttachments, picks one of two looks with changeLnf
 * and sets the colours. Changes made in code go through the knob with notification, so the
 * attachment carries them to the parameter. The panel paints a plain background, and
 * resize_guiBounds insets the knob within it.
 */
#include "gui/midifx/ZuMidiFxNumbBox.h"

namespace
{
constexpr float arcStart = 4.0840702f;    // 1.3 pi
constexpr float arcEnd = 8.4823008f;      // 2.7 pi
constexpr double valueStep = 0.01;
constexpr double dragSensitivity = 1.0;
constexpr int dragThreshold = 1;
constexpr int hiddenTextBoxSize = 20;
constexpr juce::uint32 tooltipBackground = 0x50ffffff;
constexpr float trimFactor = 0.98f;
constexpr int trimmedBottom = 1, untrimmedBottom = 2, knobInset = 1;
} // namespace

ZuMidiFxNumbBox::ZuMidiFxNumbBox (juce::String name, bool trim, float)
    : trimFlag (trim), boxName (std::move (name))
{
    addAndMakeVisible (knob);
    knob.setLookAndFeel (&defaultLook.get());
    knob.setName (boxName);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The JUCE text box is off, so the value has to be drawn by the look-and-feel; the two sizes
    // have no visible effect in this mode.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    knob.setRotaryParameters (arcStart, arcEnd, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    knob.setPopupMenuEnabled (true);
    // Holds until setAttachments, when JUCE's attachment replaces it with the parameter's own
    // range.
    knob.setRange (0.0, 1.0, valueStep);
    // The final true lets the user swap between normal and velocity-based dragging with a modifier
    // key.
    knob.setVelocityModeParameters (dragSensitivity, dragThreshold, knobVelocityOffset, true);
    knob.setColour (juce::Slider::backgroundColourId, themeColour (Vantor_ColorTheme::rackBg));
    knob.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (tooltipBackground));

    addAndMakeVisible (nameLabel);
    nameLabel.setLookAndFeel (&labelLook.get());
    nameLabel.setText (boxName, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setEditable (false, false, false);
}

ZuMidiFxNumbBox::~ZuMidiFxNumbBox()
{
    // Released before the knob it listens to. The looks are then taken off both children, as JUCE
    // requires before a look-and-feel may be destroyed.
    attachment.reset();
    knob.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
}

void ZuMidiFxNumbBox::setAttachments (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // The attachment puts the parameter's text function on the knob, so custom value texts belong
    // after this call.
    auto next = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, knob);
    attachment = std::move (next);
    knob.paramID = paramId;
}

void ZuMidiFxNumbBox::setValue (int slot, float value)
{
    if (slot == 0)
        knob.setValue (value, juce::sendNotification);
}

void ZuMidiFxNumbBox::initKnobUnit (float value)
{
    knob.setValue (value, juce::sendNotification);
}

void ZuMidiFxNumbBox::changeLnf (int lookIndex)
{
    // Any index other than 0 or 1 leaves the current look in place.
    if (lookIndex == 0)
        knob.setLookAndFeel (&defaultLook.get());
    else if (lookIndex == 1)
        knob.setLookAndFeel (&alternativeLook.get());
}

void ZuMidiFxNumbBox::setNumbBoxOutlineColor (juce::Colour colour)
{
    knob.setColour (juce::Slider::textBoxOutlineColourId, colour);
}

void ZuMidiFxNumbBox::setTextColor (juce::Colour colour)
{
    knob.setColour (juce::Slider::textBoxTextColourId, colour);
}

void ZuMidiFxNumbBox::setBgColor (juce::Colour colour)
{
    bgColor = colour;
    // Sets the knob background along with the panel's, which gives a uniform box by default. A
    // different inner colour needs setBoxBgColor afterwards.
    knob.setColour (juce::Slider::backgroundColourId, colour);
    repaint();
}

void ZuMidiFxNumbBox::setBoxBgColor (juce::Colour colour)
{
    knob.setColour (juce::Slider::backgroundColourId, colour);
}

void ZuMidiFxNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (bgColor);
}

void ZuMidiFxNumbBox::resized()
{
    resize_guiBounds();
}

void ZuMidiFxNumbBox::resize_guiBounds()
{
    auto area = getLocalBounds();
    const auto h = area.getHeight();

    if (trimFlag)
    {
        // Trimming scales the height by 0.98 and takes one more pixel: 120 becomes 117, then 116.
        // Without it two pixels go, leaving 118. The jmin calls keep a very low box from going
        // negative.
        const auto h1 = juce::jmin (h, (int) ((float) h * trimFactor));
        area.setHeight (h1);
        area.removeFromBottom (juce::jmin (trimmedBottom, h1));
    }
    else
    {
        area.removeFromBottom (juce::jmin (untrimmedBottom, h));
    }

    // One pixel is left free on all sides, so the panel background shows as a thin rim; the
    // trimmed 116 ends as a knob 114 high.
    knob.setBounds (area.reduced (knobInset));
}
