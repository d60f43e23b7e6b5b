/*
 * Keeps the radio buttons, the hidden slider and the parameter bound to it in step. A click goes
 * through buttonClicked to the slider, and the attachment carries it to the parameter. The other
 * way, a slider change arms a timer whose single tick calls syncFromSlider, which lights the
 * button silently so that nothing is written back. Both paths share currentIndex, the index last
 * written or shown.
 */
#include "gui/osc/OctaveButtonRow.h"

#include "gui/foundation/ReadableText.h"

#include <cmath>

namespace
{

// Radio groups work among the children of one parent, so several rows can share this number
// without switching each other's buttons off.
constexpr int radioGroup = 1000;
constexpr double fontFactor = 0.8;
constexpr float offTextBrighten = 0.5f;
} // namespace

OctaveButtonRow::OctaveButtonRow (int count, const juce::StringArray& texts, const juce::String& sliderName, float onBrighten)
    : numButtons (count), valueSlider (sliderName), buttonTexts (texts), onTextBrighten (onBrighten)
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto& button = *buttons.emplace_back (std::make_unique<MappableButton>());
        addAndMakeVisible (button);
        button.setRadioGroupId (radioGroup, juce::sendNotification);
        button.setLookAndFeel (&buttonLook.get());
        button.setClickingTogglesState (true);
        button.getProperties().set ("fontsize", fontFactor);
        button.setButtonText (buttonTexts[i]);
        button.getProperties().set ("index", i);
        button.onClick = [this, &button] { buttonClicked (&button); };
    }

    applyButtonColours();

    // One segmented control: inner edges meet their neighbours.
    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i]->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                                                | (i < numButtons - 1 ? juce::Button::ConnectedOnRight : 0));

    valueSlider.addListener (this);
}

OctaveButtonRow::~OctaveButtonRow()
{
    stopTimer (pollTimer);
    attachment.reset();
    valueSlider.removeListener (this);
    // buttonLook is declared after buttons and so is released first; the buttons must let go of it
    // here.
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

bool OctaveButtonRow::isShownInEditor() const
{
    // Visible up through every parent below the top level: whether the window itself is open
    // is the host's business (and the row still follows in an editor rendered off screen).
    for (auto* c = static_cast<const juce::Component*> (this); c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

// The cast cuts off the fraction: in a row of five, 2.9 gives 2 and 7 gives 4.
int OctaveButtonRow::clampToRow (double value) const noexcept
{
    // A value past the last button lights the last one; the row is never indexed beyond.
    return juce::jlimit (0, numButtons - 1, (int) value);
}

void OctaveButtonRow::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    auto next = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, valueSlider);
    attachment = std::move (next);

    for (auto& b : buttons)
        b->paramID = paramId;

    // Building the attachment has already put the parameter's value in the slider, so the button
    // can be lit now, without waiting for a tick.
    currentIndex = clampToRow (valueSlider.getValue());
    buttons[(size_t) currentIndex]->setToggleState (true, juce::dontSendNotification);
}

void OctaveButtonRow::setValue (float v)
{
    // The lit button can lag a host change until the next poll; lit from the parameter first,
    // the row writes whenever the asked value differs from the parameter's.
    syncFromSlider();
    // NaN and infinities select button 0, since casting them to int is undefined. A newly lit
    // button fires its click, and buttonClicked does the write.
    buttons[(size_t) clampToRow (std::isfinite (v) ? v : 0.0f)]->setToggleState (true, juce::sendNotification);
}

// A running timer is left alone: restarting it on each change would push the tick back for as long
// as the value keeps moving.
void OctaveButtonRow::sliderValueChanged (juce::Slider*)
{
    // Hidden, the row has nothing to show; it catches up when it is shown again.
    if (isShownInEditor() && ! isTimerRunning (pollTimer))
        startTimer (pollTimer, pollMs);
}

void OctaveButtonRow::timerCallback (int)
{
    stopTimer (pollTimer);
    syncFromSlider();
}

void OctaveButtonRow::visibilityChanged()
{
    showingChanged();
}

void OctaveButtonRow::showingChanged()
{
    if (isShownInEditor())
        syncFromSlider();
    else
        stopTimer (pollTimer);
}

void OctaveButtonRow::syncFromSlider()
{
    const auto value = valueSlider.getValue();
    if (value < 0.0)
        return;

    const auto k = clampToRow (value);
    // A new row has currentIndex 0 but no lit button, so comparing indexes alone would leave value
    // 0 unlit.
    if (k != currentIndex || ! buttons[(size_t) k]->getToggleState())
    {
        currentIndex = k;
        buttons[(size_t) k]->setToggleState (true, juce::dontSendNotification);
    }
}

void OctaveButtonRow::buttonClicked (juce::Button* button)
{
    // Lighting a button with notification also sends a click from the one it switches off; only
    // the lit button may write.
    if (button == nullptr || ! button->getToggleState())
        return;

    const auto k = button->getProperties()["index"].toString().getIntValue();
    if (k == currentIndex || k < 0)
        return;

    currentIndex = k;
    valueSlider.setValue (k, juce::sendNotificationSync);
}

void OctaveButtonRow::applyButtonColours()
{
    const auto control = themeColour (Theme::controlBg);
    const auto accent = themeColour (Theme::accent);

    for (auto& b : buttons)
    {
        b->getProperties().set ("bgcolor", control.toString());
        b->getProperties().set ("outlinecolor", control.toString());
        b->getProperties().set ("focuscolor", accent.toString());
        b->setColour (juce::TextButton::buttonOnColourId, control);
        b->setColour (juce::TextButton::buttonColourId, control);
        b->setColour (juce::TextButton::textColourOffId, ReadableText::on (control, control.brighter (offTextBrighten)));
        b->setColour (juce::TextButton::textColourOnId, accent.brighter (onTextBrighten));
    }
}

void OctaveButtonRow::colorMapping()
{
    applyButtonColours();
    repaint();
}

// Widths are cut to whole pixels and the remainder is split. Five buttons in 109 pixels with inset
// 3 and factor 0.2: inner width 103, each button 20, 3 left over, half of that cut to 1, so the
// first starts at 4 and the last ends at 104.
void OctaveButtonRow::layOutButtons (int inset, float widthFactor)
{
    const auto b = getLocalBounds();
    const auto innerW = juce::jmax (0, b.getWidth() - 2 * inset);
    const auto innerH = juce::jmax (0, b.getHeight() - 2 * inset);
    const auto w = (int) ((float) innerW * widthFactor);
    const auto x0 = b.getX() + inset + (int) ((float) (innerW - numButtons * w) * 0.5f);

    for (int i = 0; i < numButtons; ++i)
        buttons[(size_t) i]->setBounds (x0 + i * w, b.getY() + inset, w, innerH);
}
