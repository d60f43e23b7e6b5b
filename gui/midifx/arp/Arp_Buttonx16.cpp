/*
 * Runs a row of toggle buttons as one paintable strip. The buttons ignore the mouse; the row
 * receives it, finds the step by position and sets the toggle with a notification, which lets the
 * attachment update its parameter. Restoring, resetting and shifting use the same notified path.
 * In the on/off lane a notification also starts timer 0, whose callback informs the page. Geometry
 * arrives through setBaseBoundsList() and is applied by the next resized().
 */
#include "gui/midifx/arp/Arp_Buttonx16.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "gui/midifx/arp/ArpUnitPanel.h"

namespace
{
constexpr int roleLane = 42, roleUnit1 = 24, roleUnit2 = 25;
// resized() places the buttons at y 0, so a probe on this line meets whichever button spans the
// pointer's x.
constexpr int dragProbeY = 0;
} // namespace

Arp_Buttonx16::Arp_Buttonx16 (int unit)
    : unitIndex (unit)
{
    for (auto& b : buttons)
    {
        addAndMakeVisible (b);
        b.setButtonText ("OnOff");
        b.setLookAndFeel (&look.get());
        // Without this a button would capture the press itself, and the row could not paint across
        // its neighbours during a drag.
        b.setInterceptsMouseClicks (false, false);
        b.setClickingTogglesState (true);
    }
    colorMapping();
    setStepSize (stepCount);
}

Arp_Buttonx16::~Arp_Buttonx16()
{
    stopTimer (0);
    current = nullptr;
    // The attachments refer to the buttons, so they go while the buttons are still alive.
    attachments.clear();
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void Arp_Buttonx16::setButtonText (juce::String text)
{
    for (auto& b : buttons)
        b.setButtonText (text);
}

void Arp_Buttonx16::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String prefix, bool defaultOn)
{
    // Old attachments are dropped before new ones are made, so a button is never tied to two
    // parameters. Parameter names count from 1: button 0 gets the prefix followed by "1".
    attachments.clear();
    for (int k = 1; k <= numSteps; ++k)
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, prefix + juce::String (k), buttons[(size_t) k - 1]));
    defaultState = defaultOn;
}

// Restarting a running timer resets its countdown. If a restore toggles 20 steps in quick
// succession, the page hears of it once, 50 ms after the last toggle.
void Arp_Buttonx16::setOnOffButtonFlag()
{
    // A toggle change sent with notification (mouse, restore, shift, or the parameter
    // following automation) fires the click callback, so every path reaches the page.
    for (auto& b : buttons)
        b.onClick = [this] { startTimer (0, patternDelayMs); };
}

void Arp_Buttonx16::initialize()
{
    // setToggleState() notifies only on a real change, so steps already at the default cause no
    // parameter write.
    for (auto& b : buttons)
        b.setToggleState (defaultState, juce::sendNotificationSync);
}

void Arp_Buttonx16::updateFxStateFromVt (const juce::ValueTree& tree, juce::String prefix)
{
    for (int k = 1; k <= numSteps; ++k)
    {
        const juce::Identifier key (prefix + juce::String (k));
        // A missing key leaves the step as it is, so a partial tree changes only the steps it
        // names.
        if (tree.hasProperty (key))
            buttons[(size_t) k - 1].setToggleState (MidiFxUnitState::number (tree, key) > 0.5f, juce::sendNotificationSync);
    }
}

void Arp_Buttonx16::setStepSize (int n)
{
    // Out-of-range counts are clamped: 0 becomes 1 and 40 becomes 32. Steps beyond the count are
    // hidden but keep their toggle state, which returns when the count grows again.
    stepCount = juce::jlimit (1, numSteps, n);
    for (int j = 0; j < numSteps; ++j)
        buttons[(size_t) j].setVisible (j < stepCount);
}

void Arp_Buttonx16::setStepOnOffList (std::vector<bool> stepsOn)
{
    // Steps past the end of a short list keep their enablement. Disabling leaves the toggle state
    // alone but makes getButtonAt() refuse the step.
    for (size_t j = 0; j < stepsOn.size() && j < (size_t) numSteps; ++j)
        buttons[j].setEnabled (stepsOn[j]);
}

void Arp_Buttonx16::getOnOffList (std::vector<bool>& stepsOn) const
{
    // The list is filled but not resized, so the caller must size it first; an empty vector comes
    // back empty.
    for (size_t j = 0; j < stepsOn.size() && j < (size_t) numSteps; ++j)
        stepsOn[j] = buttons[j].getToggleState();
}

void Arp_Buttonx16::setBaseBoundsList (const juce::RectangleList<int>& list)
{
    columns = list;
}

void Arp_Buttonx16::stepShift (int direction, juce::Range<int> steps)
{
    const auto start = juce::jmax (0, steps.getStart()), end = juce::jmin (numSteps, steps.getEnd());
    // Fewer than two steps have nothing to exchange, and an empty range must not reach the
    // rotation, which steps past the first element.
    if (end - start <= 1)
        return;
    std::vector<bool> states;
    for (int j = start; j < end; ++j)
        states.push_back (buttons[(size_t) j].getToggleState());
    // Direction 0 moves the pattern one step earlier and wraps the first to the end: A B C D
    // becomes B C D A. Any other value moves it later: D A B C.
    if (direction == 0)
        std::rotate (states.begin(), states.begin() + 1, states.end());
    else
        std::rotate (states.rbegin(), states.rbegin() + 1, states.rend());
    for (int j = start; j < end; ++j)
        buttons[(size_t) j].setToggleState (states[(size_t) (j - start)], juce::sendNotificationSync);
}

juce::TextButton* Arp_Buttonx16::getButtonAt (juce::Point<int> p)
{
    for (auto& b : buttons)
        if (b.getBounds().contains (p))
            return b.isEnabled() && b.isVisible() ? &b : nullptr;
    return nullptr;
}

void Arp_Buttonx16::toNormal()
{
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);
}

void Arp_Buttonx16::mouseEnter (const juce::MouseEvent& e)
{
    current = getButtonAt (e.getPosition());
    if (current != nullptr)
        current->setState (juce::Button::buttonOver);
}

void Arp_Buttonx16::mouseMove (const juce::MouseEvent& e)
{
    toNormal();
    current = getButtonAt (e.getPosition());
    if (current != nullptr)
        current->setState (juce::Button::buttonOver);
}

void Arp_Buttonx16::mouseExit (const juce::MouseEvent&)
{
    toNormal();
    current = nullptr;
}

void Arp_Buttonx16::mouseDown (const juce::MouseEvent& e)
{
    current = getButtonAt (e.getPosition());
    if (current == nullptr)
        return;
    // The toggle comes first, so paintState holds the new value. Pressing an off step turns it on,
    // and a drag then turns on the steps it enters, whatever they were.
    current->setToggleState (! current->getToggleState(), juce::sendNotificationSync);
    paintState = current->getToggleState();
}

void Arp_Buttonx16::mouseDrag (const juce::MouseEvent& e)
{
    // Only x picks the step, so a sweep above or below the row still paints along it.
    auto* found = getButtonAt ({ e.x, dragProbeY });
    toNormal();
    // The step already under the pointer is skipped, so small movements inside it send no further
    // changes.
    if (found != nullptr && found != current)
        found->setToggleState (paintState, juce::sendNotificationSync);
    current = found;
}

void Arp_Buttonx16::mouseUp (const juce::MouseEvent&)
{
    current = nullptr;
}

void Arp_Buttonx16::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void Arp_Buttonx16::resized()
{
    // Step count and column list are set separately. While they disagree the old layout stays,
    // which also keeps the index into the list valid.
    if (columns.getNumRectangles() != stepCount)
        return;
    const auto first = columns.isEmpty() ? juce::Rectangle<int>() : columns.getRectangle (0);
    // Positions are derived from the first column alone, so equal widths are assumed. With x 10
    // and width 20, button 3 lands at 10 + 3 * 20 = 70.
    for (int j = 0; j < stepCount; ++j)
        buttons[(size_t) j].setBounds (first.getX() + j * first.getWidth(), 0, first.getWidth(), getHeight());
}

void Arp_Buttonx16::timerCallback (int id)
{
    if (id != 0)
        return;
    // Framework timers repeat, so stopping here makes this a single call for each burst.
    stopTimer (0);
    if (auto* page = findParentComponentOfClass<ArpUnitPanel>())
        page->stepOnOffChanged();
}

void Arp_Buttonx16::colorMapping()
{
    const auto unit = themeColour (unitIndex == 0 ? roleUnit1 : roleUnit2);
    const auto lane = themeColour (roleLane);
    for (auto& b : buttons)
    {
        b.getProperties().set ("bgcolor", lane.toString());
        b.setColour (juce::TextButton::buttonOnColourId, unit.brighter (0.3f));
        b.setColour (juce::TextButton::buttonColourId, unit.brighter (0.1f));
        b.setColour (juce::TextButton::textColourOffId, skinMode == 2 ? unit.darker (0.7f) : lane.brighter (1.0f));
        b.setColour (juce::TextButton::textColourOnId, lane);
    }
    repaint();
}
