/*
 * Keeps a column of radio buttons and a slider in step. A click goes from buttonClicked() to the
 * slider, whose change callback runs showValue(); host changes enter at the slider and take the
 * same last step. showValue() lights buttons silently, which keeps the two directions from feeding
 * each other.
 */
#include "gui/fx/RackFxChoiceSelector.h"
#include "gui/fx/RackFxPanelSetup.h"

namespace
{
// JUCE applies a radio group among siblings of one parent, so several selectors can share this id.
constexpr int radioGroup = 1000;
constexpr juce::uint32 offColour = 0xff363636, textOff = 0xff808080, textOn = 0xff101010;
}

RackFxChoiceSelector::RackFxChoiceSelector (const juce::StringArray& texts, const juce::String& tooltip, Geometry g)
    : geometry (g)
{
    slider.setName ("Seq Dir");
    for (int i = 0; i < texts.size(); ++i)
    {
        auto* b = buttons.add (new MappableButton());
        addAndMakeVisible (b);
        b->setButtonText (texts[i]);
        b->setRadioGroupId (radioGroup, juce::dontSendNotification);
        b->setLookAndFeel (&look.get());
        b->setClickingTogglesState (true);
        b->setTooltip (tooltip);
        b->getProperties().set ("fontsize", geometry.fontSize);
        b->getProperties().set ("index", i);
        b->onClick = [this, i] { buttonClicked (i); };
    }
    setColorMode (0);
    // Until the rack maps its scheme the unlit buttons keep a neutral grey.
    for (auto* b : buttons)
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (offColour));
    slider.onValueChange = [this] { showValue(); };
}

RackFxChoiceSelector::~RackFxChoiceSelector()
{
    // The attachment lets go of the slider first. The buttons then drop the look, which is
    // declared after them and so destroyed before them.
    attachment.reset();
    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);
}

void RackFxChoiceSelector::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, slider);
    for (auto* b : buttons)
        b->paramID = paramId;
    // The slider reports nothing if the parameter equals the value it already holds, so the button
    // is lit explicitly.
    showValue();
}

void RackFxChoiceSelector::setChoice (double value)
{
    slider.setValue (value, juce::sendNotificationSync);
    showValue();
}

void RackFxChoiceSelector::showValue()
{
    // Needs at least one button. The value is cut to an index and clamped: with two buttons, 1.9
    // and 5 both select 1.
    selected = juce::jlimit (0, buttons.size() - 1, (int) slider.getValue());
    buttons[selected]->setToggleState (true, juce::dontSendNotification);
}

void RackFxChoiceSelector::buttonClicked (int index)
{
    // Going from 0 to 1 can call this for both buttons; button 0 is already off and stops here, so
    // one index is written and onClick runs once.
    if (! buttons[index]->getToggleState())
        return;     // the radio group's switch-off of the previously lit button
    if (index != selected)
    {
        selected = index;
        slider.setValue (index, juce::sendNotificationSync);
    }
    if (onClick)
        onClick();
}

void RackFxChoiceSelector::setColorMode (int s)
{
    skin = s;
    using namespace RackFxPanelSetup;
    for (auto* b : buttons)
    {
        b->getProperties().set ("bgcolor", theme->getColour (geometry.backgroundRole, skin).toString());
        b->setColour (juce::TextButton::buttonOnColourId, theme->getColour (title, skin).darker (0.2f));
        b->setColour (juce::TextButton::buttonColourId, theme->getColour (toggleOff, skin));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    }
    repaint();
}

void RackFxChoiceSelector::paint (juce::Graphics& g)
{
    g.fillAll (theme->getColour (geometry.backgroundRole, skin));
}

void RackFxChoiceSelector::resized()
{
    const int n = buttons.size();
    const int b = juce::jmax (getHeight() - 2, 0);
    const int bh = (int) (geometry.buttonShare * (float) b);
    const int gap = (int) (geometry.gapShare * (float) (b - n * bh));
    // Height 102 with two buttons and shares 0.43 and 0.5 gives b 100, bh 43 and gap 7; the
    // buttons start at 4 and 54.
    int y = 1 + (b - n * bh - (n - 1) * gap) / 2;
    for (auto* button : buttons)
    {
        button->setBounds (1, y, juce::jmax (0, getWidth() - 2), bh);
        y += bh + gap;
    }
}
