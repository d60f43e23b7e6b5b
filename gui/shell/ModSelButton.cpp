/*
 * Runs a row of six buttons that choose a page. A click, or setValue switching a button on, ends
 * in buttonClicked, which records the index in currentIndex and valueHolder and then tells the
 * enclosing bottom panel. The change of valueHolder also starts a one-shot timer; when it fires,
 * the held value and the buttons are passed to RadioPageRow.
 */
#include "gui/shell/ModSelButton.h"

#include "gui/foundation/ReadableText.h"
#include "gui/foundation/RadioPageRow.h"
#include "gui/shell/Vantor_BtmModPanel.h"

namespace
{
const char* const buttonTexts[ModSelButton::numButtons] { "LFO 1 & 2", "S&H", "SEQ/MEnv1", "SEQ/MEnv2", "SEQ/MEnv3", "Close" };
// The row keeps fixed colours: it reads the same over every scheme's editor pages.
constexpr juce::uint32 buttonOn = 0xffe0e0e0, buttonOff = 0x00e0e0e0, textOff = 0xff656565, textOn = 0xff101010;
constexpr float slotFactor = 0.1665f, gapFactor = 0.1f, topFactor = 0.15f, heightFactor = 0.3f;
} // namespace

ModSelButton::ModSelButton()
{
    RadioPageRow::setUpValueHolder (valueHolder, numButtons, *this);

    // An unlit caption sits on the frame behind the row: it must read on that of every scheme.
    auto offText = juce::Colour (textOff);
    // Each pass starts from the colour the last one returned, so the result carries the
    // adjustments for all the schemes.
    for (int scheme = 0; scheme < Vantor_ColorTheme::numSchemes; ++scheme)
        offText = ReadableText::on (theme->getColour (Vantor_ColorTheme::frameBg, scheme), offText);

    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        RadioPageRow::setUpButton (*this, b, i, buttonTexts[i], look.get(), *this);
        b.getProperties().set ("fontsize", 0.85f);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonOn));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonOff));
        b.setColour (juce::TextButton::textColourOffId, offText);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
        // The end buttons join on their inner side only, the ones between on both sides.
        b.setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                             | (i < numButtons - 1 ? juce::Button::ConnectedOnRight : 0));
    }
    // Matches the initial currentIndex of 0; without notification, no page is applied during
    // construction.
    buttons[0].setToggleState (true, juce::dontSendNotification);
}

ModSelButton::~ModSelButton()
{
    stopTimer (buttonTimer);
    valueHolder.removeListener (this);
    for (auto& b : buttons)
        RadioPageRow::releaseButton (b, *this);
}

void ModSelButton::setValue (float page)
{
    // The fraction is cut off and the index held in range: 2.9 gives 2, 9 gives 5, and NaN or
    // infinity gives 0.
    const int index = juce::jlimit (0, numButtons - 1, std::isfinite (page) ? (int) page : 0);
    buttons[(size_t) index].setToggleState (true, juce::sendNotificationSync);
}

void ModSelButton::buttonClicked (juce::Button* button)
{
    // Only a button that is now on chooses a page; a notification from one that is off is dropped.
    if (button == nullptr || ! button->getToggleState())
        return;

    const int index = button->getProperties().getWithDefault ("index", 0);
    if (index == currentIndex || index < 0)
        return;

    // Stored before the notification, so whatever the synchronous call reaches already sees the
    // new page.
    currentIndex = index;
    valueHolder.setValue (index, juce::sendNotificationSync);
    if (auto* panel = findParentComponentOfClass<Vantor_BtmModPanel>())
        panel->modSelBtnClicked();
}

void ModSelButton::sliderValueChanged (juce::Slider*)
{
    startTimer (buttonTimer, buttonTimerMs);
}

void ModSelButton::timerCallback (int timerID)
{
    if (timerID != buttonTimer)
        return;

    stopTimer (buttonTimer);
    RadioPageRow::lightHeldPage (valueHolder, buttons, currentIndex);
}

void ModSelButton::resized()
{
    const auto W2 = (float) juce::jmax (getWidth() - 2, 0), H2 = (float) juce::jmax (getHeight() - 2, 0);
    const auto slot = slotFactor * W2;
    const auto gap = gapFactor * slot;
    const auto y = 1.0f + topFactor * H2;
    const auto h = juce::jmax (H2 - heightFactor * H2, 0.0f);
    const auto w = juce::jmax (slot - 2.0f * gap, 0.0f);
    // Six slots fill 0.999 of the width and the rest is split between both ends. At a width of
    // 602, a slot is 99.9, the first starts at 1.3 and its button at 11.29, 79.92 wide before
    // rounding.
    const auto first = 1.0f + 0.5f * (W2 - (float) numButtons * slot);

    for (int k = 0; k < numButtons; ++k)
        buttons[(size_t) k].setBounds (juce::Rectangle<float> (first + (float) k * slot + gap, y, w, h).toNearestInt());
}
