/*
 * Keeps four radio buttons, a hidden slider and a host parameter on the same page. A click writes
 * the parameter, whose attachment callback sets the slider; the slider's listener call runs
 * onValueChange and starts the timer, and the tick lights the button for the held value. Without
 * an attachment a click writes the slider directly and the rest runs the same way.
 */
#include "gui/shell/BottomWndwButton.h"

#include "gui/foundation/ReadableText.h"
#include "gui/foundation/RadioPageRow.h"

namespace
{
const char* const buttonTexts[BottomWndwButton::numButtons] { "KEYBOARD", "MIDI FX", "AUDIO FX", "SETTINGS" };
constexpr float buttonHeightFactor = 0.23f;
constexpr int buttonGap = 2, margin = 2;
constexpr float textOnBrighten = 0.25f, textOffDarkenScheme4 = 0.9f, buttonOnAlpha = 0.2f;
constexpr juce::uint32 textOff = 0xff686868;
} // namespace

BottomWndwButton::BottomWndwButton()
{
    RadioPageRow::setUpValueHolder (valueHolder, numButtons, *this);

    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        RadioPageRow::setUpButton (*this, b, i, buttonTexts[i], look.get(), *this);
        b.getProperties().set ("fontsize", 0.59f);
        b.getProperties().set ("fontface", "SemiBold");
        b.getProperties().set ("istextdisp", 1);
    }

    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[2].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[3].setConnectedEdges (juce::Button::ConnectedOnTop);
    colorMapping();
}

BottomWndwButton::~BottomWndwButton()
{
    // The timer and the attachment go first, so neither can call back while the listeners are
    // being taken off.
    stopTimer (buttonTimer);
    attachment.reset();
    valueHolder.removeListener (this);
    for (auto& b : buttons)
        RadioPageRow::releaseButton (b, *this);
}

void BottomWndwButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // The old binding ends even if the new id is unknown; the selector then works unbound and
    // keeps its value.
    attachment.reset();
    auto* parameter = state.getParameter (paramId);
    if (parameter == nullptr)
        return;

    // Every change of the parameter, whoever made it, lands here on the message thread.
    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float value)
    {
        valueHolder.setValue (value, juce::sendNotificationSync);
    }, state.undoManager);

    // Loaded silently: onValueChange does not run for the starting page, so an owner that needs it
    // has to read getValue() after binding.
    valueHolder.setValue (parameter->convertFrom0to1 (parameter->getValue()), juce::dontSendNotification);
    // The value is clamped to a real button: 5 lights button 3, -1 lights button 0.
    RadioPageRow::lightPage (buttons, juce::jmin (juce::jmax (getValue(), 0), numButtons - 1), currentIndex);
}

void BottomWndwButton::buttonClicked (juce::Button* button)
{
    // In a radio group the button being switched off can report a click as well; only the one now
    // on counts.
    if (button == nullptr || ! button->getToggleState())
        return;

    const int index = button->getProperties().getWithDefault ("index", 0);
    if (index == currentIndex || index < 0 || index >= numButtons)
        return;

    // Set before the write, because the write can run onValueChange before it returns, and a
    // handler reading getCurrentIndex() must see the new page.
    currentIndex = index;
    if (attachment != nullptr)
        attachment->setValueAsCompleteGesture ((float) index);   // one undo step
    else
        valueHolder.setValue (index, juce::sendNotificationSync);
}

void BottomWndwButton::sliderValueChanged (juce::Slider*)
{
    if (onValueChange != nullptr)
        onValueChange();
    // Every change restarts the 100 ms, so during a quick run of automation the lit button waits
    // until the changes pause.
    startTimer (buttonTimer, buttonTimerMs);
}

void BottomWndwButton::timerCallback (int timerID)
{
    if (timerID != buttonTimer)
        return;

    // One look is enough: the next change starts the timer again.
    stopTimer (buttonTimer);
    RadioPageRow::lightHeldPage (valueHolder, buttons, currentIndex);
}

void BottomWndwButton::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    const auto accent = themeColour (Vantor_ColorTheme::accent);
    const auto textOn = accent.brighter (textOnBrighten);
    // Mode 4 derives the idle text from the accent, the other modes use a fixed grey; either is
    // then matched to the background by ReadableText.
    const auto textOffColour = skinMode == 4 ? accent.darker (textOffDarkenScheme4) : juce::Colour (textOff);

    for (auto& b : buttons)
    {
        b.getProperties().set ("bgcolor", baseColor.toString());
        b.getProperties().set ("outlinecolor", baseColor.toString());
        b.setColour (juce::TextButton::buttonOnColourId, accent.withAlpha (buttonOnAlpha));
        b.setColour (juce::TextButton::buttonColourId, baseColor);
        b.setColour (juce::TextButton::textColourOffId, ReadableText::on (baseColor, textOffColour));
        b.setColour (juce::TextButton::textColourOnId, textOn);
    }
    repaint();
}

void BottomWndwButton::paint (juce::Graphics& g)
{
    g.fillAll (baseColor);
}

void BottomWndwButton::resized()
{
    const int w = getWidth(), h = juce::jmax (getHeight() - 2 * margin, 0);
    // Whole-pixel heights leave a remainder, which is split above and below the column. At a
    // height of 124, h is 120, bh 27 and y0 = 2 + (120 - 108 - 6) / 2 = 5, so the buttons start at
    // 5, 34, 63 and 92.
    const int bh = (int) std::floor (buttonHeightFactor * (float) h);
    const int y0 = margin + (h - numButtons * bh - 3 * buttonGap) / 2;

    for (int k = 0; k < numButtons; ++k)
        buttons[(size_t) k].setBounds (margin, y0 + k * (bh + buttonGap), juce::jmax (w - 2 * margin, 0), bh);
}
