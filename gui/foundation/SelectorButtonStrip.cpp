/*
 * Lays out a row or column of buttons and keeps the lit one in step with a hidden slider bound to
 * a parameter. A click goes through buttonClicked() into the slider and on to the parameter. A
 * change from the parameter moves the slider, which starts a one-shot timer; its tick lights the
 * matching button without notification, so nothing is written back. Both directions share
 * currentIndex, which keeps one from repeating the other's work. Independent strips take neither
 * path.
 */
#include "gui/foundation/SelectorButtonStrip.h"

#include <cmath>

namespace
{
// JUCE applies a radio group only among children of one parent, so strips can share this number
// without switching off each other's buttons.
constexpr int radioGroup = 1000;
} // namespace

SelectorButtonStrip::SelectorButtonStrip (std::unique_ptr<LookHolder> look, const juce::StringArray& texts, Kind k, Layout l)
    : kind (k), layout (l), lookHolder (std::move (look))
{
    for (int i = 0; i < texts.size(); ++i)
    {
        auto& button = *buttons.emplace_back (kind == Kind::radioPlain ? std::make_unique<juce::TextButton>()
                                                                       : std::make_unique<MappableButton>());
        addAndMakeVisible (button);
        if (kind != Kind::independent)
            button.setRadioGroupId (radioGroup, juce::sendNotification);
        button.setLookAndFeel (&lookHolder->get());
        button.setClickingTogglesState (true);
        button.setButtonText (texts[i]);
        button.getProperties().set ("index", i);
        button.onClick = [this, &button] { buttonClicked (&button); };
    }

    const auto last = (int) buttons.size() - 1;
    for (int i = 0; i <= last; ++i)
    {
        const bool column = layout.arrangement == Arrangement::column;
        const int before = column ? juce::Button::ConnectedOnTop : juce::Button::ConnectedOnLeft;
        const int after = column ? juce::Button::ConnectedOnBottom : juce::Button::ConnectedOnRight;
        buttons[(size_t) i]->setConnectedEdges ((i > 0 ? before : 0) | (i < last ? after : 0));
    }

    valueSlider.addListener (this);
    valueSlider.onValueChange = [this] { selectedValueChanged ((int) valueSlider.getValue()); };
}

SelectorButtonStrip::~SelectorButtonStrip()
{
    ancestorWatcher.detach();
    stopTimer (pollTimer);
    valueSlider.onValueChange = nullptr;
    attachment.reset();
    buttonAttachments.clear();
    valueSlider.removeListener (this);
    // lookHolder is declared after the buttons and so destroyed before them: they must let go of
    // the look here.
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void SelectorButtonStrip::paint (juce::Graphics& g)
{
    for (const auto& shape : background)
    {
        g.setColour (shape.colour);
        if (shape.strokeWidth > 0.0f)
            g.strokePath (shape.path, juce::PathStrokeType (shape.strokeWidth));
        else
            g.fillPath (shape.path);
    }
}

void SelectorButtonStrip::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    jassert (kind != Kind::independent);
    // Dropped first because the assignment below builds the new binding before it frees the old
    // one, and both would then listen to the same slider.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, valueSlider);

    for (auto& b : buttons)
        if (auto* learnable = dynamic_cast<MappableButton*> (b.get()))
            learnable->paramID = paramId;

    // Unlike in syncFromSlider(), a value beyond the strip is clamped, so that a button is lit
    // from the start: 6 on a strip of four lights button 3. The strip needs at least one button.
    currentIndex = clampToStrip (juce::jmax (0.0, valueSlider.getValue()));
    buttons[(size_t) currentIndex]->setToggleState (true, juce::dontSendNotification);
}

// NaN and infinity count as 0, as neither can be cast to int. A button that is already lit sends
// no click, so nothing is written then.
void SelectorButtonStrip::setValue (float v)
{
    if (! buttons.empty())
        buttons[(size_t) clampToStrip (std::isfinite (v) ? v : 0.0f)]->setToggleState (true, juce::sendNotification);
}

int SelectorButtonStrip::clampToStrip (double value) const noexcept
{
    return juce::jlimit (0, juce::jmax (0, (int) buttons.size() - 1), (int) value);
}

int SelectorButtonStrip::getLitIndex() const
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
            return (int) i;
    return -1;
}

bool SelectorButtonStrip::isShownInPanel() const
{
    // Visible up through every parent below the top level: whether the window itself is open
    // is the host's business (and the strip still follows in an editor rendered off screen).
    for (auto* c = static_cast<const juce::Component*> (this); c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return isVisible();
}

// Starting a running timer restarts its wait, so changes less than 100 ms apart end in one sync
// after the last of them.
void SelectorButtonStrip::sliderValueChanged (juce::Slider*)
{
    // A hidden strip has nothing to show: it catches up when it is shown again.
    if (isShownInPanel())
        startTimer (pollTimer, pollMs);
}

void SelectorButtonStrip::timerCallback (int)
{
    stopTimer (pollTimer);
    syncFromSlider();
}

// The strip's own changes reach it through its overrides, so the watch begins at its parent.
// Detaching first leaves no listener on a former ancestor.
void SelectorButtonStrip::AncestorWatcher::attach()
{
    detach();
    for (auto* c = strip.getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watched.emplace_back (c);
    }
}

void SelectorButtonStrip::AncestorWatcher::detach()
{
    for (auto& c : watched)
        if (c != nullptr)
            c->removeComponentListener (this);
    watched.clear();
}

void SelectorButtonStrip::parentHierarchyChanged()
{
    ancestorWatcher.attach();
    showingChanged();
}

void SelectorButtonStrip::visibilityChanged()
{
    showingChanged();
}

void SelectorButtonStrip::showingChanged()
{
    if (isShownInPanel())
        syncFromSlider();
    else
        stopTimer (pollTimer);
}

void SelectorButtonStrip::syncFromSlider()
{
    if (kind == Kind::independent || attachment == nullptr)
        return;

    // Values outside the strip light nothing new: the last valid choice stays lit.
    const auto value = valueSlider.getValue();
    // The cast drops the fraction, 2.9 giving 2. The sign is tested on the uncast value, as -0.5
    // would become 0 and pass for the first button.
    const auto n = (int) value;
    if (value < 0.0 || n >= (int) buttons.size())
        return;

    if (n != currentIndex || ! buttons[(size_t) n]->getToggleState())
    {
        currentIndex = n;
        buttons[(size_t) n]->setToggleState (true, juce::dontSendNotification);
    }
}

void SelectorButtonStrip::buttonClicked (juce::Button* button)
{
    // When a button lights, JUCE switches off the others of its group with the same notification,
    // so their clicks arrive here too; only the lit one may write its index.
    if (kind == Kind::independent || button == nullptr || ! button->getToggleState())
        return;

    const auto k = (int) button->getProperties().getWithDefault ("index", 0);
    if (k == currentIndex || k < 0)
        return;

    // Set before the slider, whose synchronous notification runs selectedValueChanged() inside
    // setValue(): it already finds the new index, and the later tick finds nothing to do.
    currentIndex = k;
    valueSlider.setValue (k, juce::sendNotificationSync);
}

void SelectorButtonStrip::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto n = (int) buttons.size();
    const auto in = layout.inset;

    if (layout.arrangement == Arrangement::row)
    {
        // With width 206, inset 3 and factor 0.25, inner is 200 and a cell 50: three buttons start
        // at 3 + 25 = 28, five at 3 - 25 = -22, running over both ends.
        const auto inner = juce::jmax (0, w - 2 * in);
        const auto c = (int) (layout.cellFactor * (float) inner);
        const auto x0 = in + (int) ((float) (inner - n * c) * 0.5f);
        for (int k = 0; k < n; ++k)
            buttons[(size_t) k]->setBounds (x0 + k * c, in, c, juce::jmax (0, h - 2 * in));
    }
    else
    {
        const auto inner = juce::jmax (0, h - 2 * in);
        const auto c = (int) (layout.cellFactor * (float) inner);
        const auto y0 = in + (int) ((float) (inner - n * c) * 0.5f);
        for (int k = 0; k < n; ++k)
            buttons[(size_t) k]->setBounds (in, y0 + k * c, juce::jmax (0, w - 2 * in), c);
    }

    updateDrawable();
}

void SelectorButtonStrip::setButtonColours (const ButtonColours& c)
{
    for (auto& b : buttons)
    {
        b->getProperties().set ("bgcolor", c.bg.toString());
        b->setColour (juce::TextButton::buttonColourId, c.off);
        b->setColour (juce::TextButton::buttonOnColourId, c.on);
        b->setColour (juce::TextButton::textColourOffId, c.textOff);
        b->setColour (juce::TextButton::textColourOnId, c.textOn);
    }
}

void SelectorButtonStrip::setButtonProperty (const juce::Identifier& name, const juce::var& value)
{
    for (auto& b : buttons)
        b->getProperties().set (name, value);
}

void SelectorButtonStrip::setTooltips (const juce::StringArray& tips)
{
    // A single tip serves every button; otherwise a button beyond the list gets the empty string
    // that StringArray returns for an index out of range.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setTooltip (tips.size() == 1 ? tips[0] : tips[(int) i]);
}
