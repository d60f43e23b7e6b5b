/*
 * Combines a value box, its caption and two modulation slots, and binds them to one parameter and
 * its slot parameters. The constructor fixes the arrangement and decides whether the slots are
 * visible, but binding and layout treat them alike in both cases. Colour setters forward to the
 * parts, and resize_guiBounds places them from a computed layout.
 */
#include "gui/modulation/ZuModulatableNumbBox.h"

namespace
{
constexpr float boxArcStart = 4.0840704f, boxArcEnd = 8.4823002f;   // 1.3 pi .. 2.7 pi
constexpr int hiddenTextBoxSize = 20;
constexpr int slotBgRole = 29;
constexpr juce::uint32 popupBg = 0x50ffffff;
}

ZuModulatableNumbBox::ZuModulatableNumbBox (juce::String caption, bool stackedLayout, float fraction, bool withSlots)
    : slotColumnFraction (fraction), stacked (stackedLayout), captionText (caption)
{
    addAndMakeVisible (valueBox);
    valueBox.setLookAndFeel (&boxLook.get());
    valueBox.setName (caption);
    valueBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    valueBox.setTextBoxStyle (juce::Slider::NoTextBox, true, hiddenTextBoxSize, hiddenTextBoxSize);
    valueBox.setRotaryParameters (boxArcStart, boxArcEnd, true);
    valueBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    valueBox.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    valueBox.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (popupBg));
    // A provisional range: binding replaces it with the parameter's own.
    valueBox.setRange (0.0, 1.0, 0.01);
    valueBox.setColour (juce::Slider::backgroundColourId, themeColour (slotBgRole));

    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);

    // Without slots the knobs are still made and bound, just never shown.
    for (auto* slot : { &modKnob1, &modKnob2 })
    {
        if (withSlots)
            addAndMakeVisible (*slot);
        else
            addChildComponent (*slot);
        slot->setBgColor (themeColour (slotBgRole));
    }
}

ZuModulatableNumbBox::~ZuModulatableNumbBox()
{
    // Unbinds before the box goes away, then releases the shared looks the components still point
    // to.
    attachment.reset();
    valueBox.setLookAndFeel (nullptr);
    label.setLookAndFeel (nullptr);
}

void ZuModulatableNumbBox::setAttachments (juce::AudioProcessorValueTreeState& tree, juce::String paramId)
{
    auto fresh = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, paramId, valueBox);
    attachment = std::move (fresh);
    valueBox.paramID = paramId;
    // Both slots are bound even when hidden, and their parameter names follow from the main one:
    // for an id of mix they are mix_modsrc1, mix_moddep1 and so on.
    modKnob1.setAttachments (tree, paramId + "_modsrc1", paramId + "_moddep1");
    modKnob2.setAttachments (tree, paramId + "_modsrc2", paramId + "_moddep2");
}

void ZuModulatableNumbBox::setBgColor (juce::Colour const& c)
{
    bgColor = c;
    // Also overwrites a colour given through setBoxBgColor, so a separate box colour has to be set
    // after this call.
    valueBox.setColour (juce::Slider::backgroundColourId, c);
    modKnob1.setBgColor (c);
    modKnob2.setBgColor (c);
    repaint();
}

void ZuModulatableNumbBox::setBoxBgColor (juce::Colour const& c)
{
    valueBox.setColour (juce::Slider::backgroundColourId, c);
}

void ZuModulatableNumbBox::setLabelTextColor (juce::Colour c)
{
    label.setColour (juce::Label::textColourId, c);
}

void ZuModulatableNumbBox::setModknobOutlineColor (juce::Colour c)
{
    modKnob1.setOutlineColor (c);
    modKnob2.setOutlineColor (c);
}

void ZuModulatableNumbBox::resize_guiBounds()
{
    // The column fraction matters only in the side arrangement. The false argument says there is
    // no curve toggle to place. Hidden slots get bounds as well.
    const auto l = stacked ? ModSlotBoxLayout::stacked (getWidth(), getHeight(), false)
                           : ModSlotBoxLayout::side (getWidth(), getHeight(), slotColumnFraction);
    label.setBounds (l.caption);
    valueBox.setBounds (l.valueBox);
    modKnob1.setBounds (l.slot1);
    modKnob2.setBounds (l.slot2);
}
