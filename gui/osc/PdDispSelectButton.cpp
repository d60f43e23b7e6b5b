/*
 * Keeps a two-way radio choice in step between the buttons, currentIndex and a hidden slider. A
 * click runs buttonClicked, which stores the index and writes the slider, and then tells the
 * enclosing display panel. A slider change from elsewhere travels the other way: it starts the
 * timer, whose callback lights the matching button silently.
 */
#include "gui/osc/PdDispSelectButton.h"

#include "gui/foundation/ReadableText.h"
#include "gui/osc/Vantor_PdDispPanel.h"

namespace
{
constexpr const char* texts[] = { "Osc1", "Osc2" };
constexpr float buttonShare = 0.49f;
} // namespace

PdDispSelectButton::PdDispSelectButton()
{
    valueSlider.setRange (0.0, buttonCount - 1, 1.0);
    valueSlider.addListener (this);

    for (int i = 0; i < buttonCount; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        b.setRadioGroupId (radioGroup);
        b.setLookAndFeel (&buttonLook.get());
        b.setClickingTogglesState (true);
        b.getProperties().set ("fontsize", 0.8);
        b.getProperties().set ("bgcolor", themeColour (Theme::controlBg).toString());
        // buttonClicked reads this back to learn which button it was given.
        b.getProperties().set ("index", i);
        b.setButtonText (texts[i]);
        b.setTooltip ("Selects the oscillator for displaying");
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
        b.setColour (juce::TextButton::textColourOnId, themeColour (Theme::accent));
        b.onClick = [this, &b]
        {
            buttonClicked (&b);
            // Looked up at click time, since the strip has no parent during construction. It comes
            // after buttonClicked so that the panel finds the new choice in place.
            if (auto* panel = findParentComponentOfClass<Vantor_PdDispPanel>())
                panel->oscDispSelButtonClicked();
        };
    }
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);
}

PdDispSelectButton::~PdDispSelectButton()
{
    stopTimer (syncTimer);
    valueSlider.removeListener (this);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

int PdDispSelectButton::getChoice() const noexcept
{
    const int v = (int) valueSlider.getValue();
    return v < 0 ? 0 : juce::jmin (v, buttonCount - 1);
}

void PdDispSelectButton::setValue (float v)
{
    const int n = (int) v;
    const int index = n < 0 ? 0 : juce::jmin (n, buttonCount - 1);
    // Notifies, so the button's onClick runs and both the slider and the panel follow.
    buttons[(size_t) index].setToggleState (true, juce::sendNotificationSync);
}

void PdDispSelectButton::buttonClicked (juce::Button* b)
{
    // The radio group can also notify the button that is being switched off; only the lit one may
    // set the choice.
    if (b == nullptr || ! b->getToggleState())
        return;

    const int idx = (int) b->getProperties().getWithDefault ("index", 0);
    if (idx != currentIndex && idx >= 0)
    {
        // Updated before the slider, so that the timer started by the slider's change finds both
        // equal and leaves the buttons alone.
        currentIndex = idx;
        valueSlider.setValue (idx, juce::sendNotificationSync);
    }
}

void PdDispSelectButton::sliderValueChanged (juce::Slider*)
{
    startTimer (syncTimer, syncMs);
}

void PdDispSelectButton::timerCallback (int)
{
    const int n = (int) valueSlider.getValue();
    if (n != currentIndex && n >= 0 && n < buttonCount)
    {
        currentIndex = n;
        // Silent, because the slider already holds this value; a notification would run onClick
        // and call the panel.
        buttons[(size_t) n].setToggleState (true, juce::dontSendNotification);
    }
}

void PdDispSelectButton::resized()
{
    const auto b = getLocalBounds();
    // A width of 104 leaves 100 inside the border: each button gets 49, and halving the spare 2
    // puts the first at 3 and the second at 52.
    const int w = juce::jmax (0, (int) (buttonShare * (float) (b.getWidth() - 4)));
    const int h = juce::jmax (0, b.getHeight() - 4);
    const int x = b.getX() + 2 + (b.getWidth() - 4 - 2 * w) / 2;
    buttons[0].setBounds (x, b.getY() + 2, w, h);
    buttons[1].setBounds (x + w, b.getY() + 2, w, h);
}

void PdDispSelectButton::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    for (auto& b : buttons)
    {
        b.getProperties().set ("bgcolor", themeColour (Theme::controlBg).toString());
        b.getProperties().set ("outlinecolor", juce::Colour (0x00000000).toString());
        b.setColour (juce::TextButton::buttonOnColourId, themeColour (Theme::accent).brighter (0.15f));
        b.setColour (juce::TextButton::buttonColourId, themeColour (Theme::controlBg));
        b.setColour (juce::TextButton::textColourOffId,
                     ReadableText::on (themeColour (Theme::controlBg), themeColour (Theme::accent).darker (0.3f)));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    }
    repaint();
}
