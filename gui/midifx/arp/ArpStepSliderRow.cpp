/*
 * Runs a row of step sliders that take no mouse input themselves: the row receives the events,
 * finds the step under the pointer in stepRects and passes them on, so one drag can sweep across
 * several steps. The slider in use is kept in active until release or exit. placeSteps() has to
 * run after stepRects changes, since it sets the slider bounds and the limits that mouseDrag()
 * uses. Binding, restoring and resetting cover all numSteps sliders, shown or not.
 */
#include "gui/midifx/arp/ArpStepSliderRow.h"

#include "gui/midifx/MidiFxUnitState.h"

ArpStepSliderRow::ArpStepSliderRow()
{
    for (auto& s : sliders)
    {
        addAndMakeVisible (s);
        s.setInterceptsMouseClicks (false, false);
        s.setPopupMenuEnabled (false);
        s.setVelocityModeParameters (1.0, 1, sliderVelocityOffset, true,
                                     (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    }
    setStepSize (stepCount);
}

ArpStepSliderRow::~ArpStepSliderRow()
{
    active = nullptr;
    while (! attachments.empty())
        attachments.pop_back();
}

void ArpStepSliderRow::bindSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    // The old attachments go first, or they would pass the new values on to the old parameters.
    attachments.clear();
    // IDs count from 1, sliders from 0: prefix + "1" drives sliders[0].
    for (int k = 1; k <= numSteps; ++k)
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, prefix + juce::String (k), sliders[(size_t) k - 1]));
}

void ArpStepSliderRow::setStepSize (int n)
{
    // At least one step remains, so a layout can divide by stepCount.
    stepCount = juce::jlimit (1, numSteps, n);
    for (int j = 0; j < numSteps; ++j)
        sliders[(size_t) j].setVisible (j < stepCount);
}

void ArpStepSliderRow::setStepOnOffList (std::vector<bool> stepsOn)
{
    // A short list leaves the remaining steps as they are; a step switched off here no longer
    // takes the mouse.
    for (size_t j = 0; j < stepsOn.size() && j < (size_t) numSteps; ++j)
        sliders[j].setEnabled (stepsOn[j]);
}

void ArpStepSliderRow::stepShift (int direction, juce::Range<int> steps)
{
    const auto start = juce::jmax (0, steps.getStart()), end = juce::jmin (numSteps, steps.getEnd());
    if (end - start <= 1)
        return;
    // Values are all read before one is written. For 1 2 3 4, direction 0 gives 2 3 4 1 and any
    // other 4 1 2 3.
    std::vector<double> values;
    for (int j = start; j < end; ++j)
        values.push_back (sliders[(size_t) j].getValue());
    if (direction == 0)
        std::rotate (values.begin(), values.begin() + 1, values.end());
    else
        std::rotate (values.rbegin(), values.rbegin() + 1, values.rend());
    for (int j = start; j < end; ++j)
        MidiFxUnitState::setNow (sliders[(size_t) j], values[(size_t) (j - start)]);
}

void ArpStepSliderRow::restoreSteps (const juce::ValueTree& tree, const juce::String& prefix, float offset)
{
    for (int k = 1; k <= numSteps; ++k)
    {
        const juce::Identifier key (prefix + juce::String (k));
        // A missing key keeps the step's value; a stored 3 with offset 1 sets 4.
        if (tree.hasProperty (key))
            MidiFxUnitState::setNow (sliders[(size_t) k - 1], MidiFxUnitState::number (tree, key) + offset);
    }
}

void ArpStepSliderRow::setAllSteps (double value)
{
    for (auto& s : sliders)
        MidiFxUnitState::setNow (s, value);
}

juce::Slider* ArpStepSliderRow::getSliderAtLocation (juce::Point<int> p)
{
    // A disabled or hidden step ends the search with nullptr, just as a gap does.
    for (int j = 0; j < stepRects.getNumRectangles() && j < numSteps; ++j)
        if (stepRects.getRectangle (j).contains (p))
        {
            auto& s = sliders[(size_t) j];
            return s.isEnabled() && s.isVisible() ? &s : nullptr;
        }
    return nullptr;
}

void ArpStepSliderRow::placeSteps (int topOffset, int probeHeight)
{
    for (int j = 0; j < stepRects.getNumRectangles() && j < numSteps; ++j)
        sliders[(size_t) j].setBounds (stepRects.getRectangle (j));
    stepTop = topOffset;
    probeY = probeHeight;
    if (stepRects.isEmpty())
    {
        // The inverted range marks an empty row for mouseDrag(), which must not hand such limits
        // to jlimit.
        dragMinX = 1;
        dragMaxX = -1;
        return;
    }
    // Columns 9 wide from 2 to 74 give the limits 3 and 73, so a pointer past either end still
    // hits the outer column.
    dragMinX = stepRects.getRectangle (0).getX() + 1;
    dragMaxX = stepRects.getRectangle (stepRects.getNumRectangles() - 1).getRight() - 1;
}

// The handler is a virtual method, so the slider's own override runs. With stepTop = 2, a pointer
// at y = 12 becomes 10 and one at -5 becomes 0.
void ArpStepSliderRow::hand (juce::Slider& s, const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&))
{
    // The step sees the pointer's height within the step row, whatever x the sweep is at.
    const auto local = e.getEventRelativeTo (&s);
    const auto y = (float) juce::jmax (0, e.y - stepTop);
    (s.*handler) (local.withNewPosition (juce::Point<float> (local.position.x, y)));
}

void ArpStepSliderRow::mouseEnter (const juce::MouseEvent& e)
{
    active = getSliderAtLocation (e.getPosition());
    if (active != nullptr)
    {
        active->mouseEnter (e.getEventRelativeTo (active));
        active->repaint();
    }
}

void ArpStepSliderRow::mouseExit (const juce::MouseEvent& e)
{
    if (active == nullptr)
        return;
    if (active->isMouseButtonDown())
        active->mouseUp (e.getEventRelativeTo (active));
    active->mouseExit (e.getEventRelativeTo (active));
    active = nullptr;
}

void ArpStepSliderRow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // With active empty, the rest of a right-button drag does nothing.
        active = nullptr;
        return;
    }
    active = getSliderAtLocation (e.getPosition());
    if (active != nullptr)
        hand (*active, e, &juce::Component::mouseDown);
}

void ArpStepSliderRow::mouseDrag (const juce::MouseEvent& e)
{
    if (active == nullptr || e.mods.isRightButtonDown())
        return;
    const auto x = dragMinX > dragMaxX ? dragMinX : juce::jlimit (dragMinX, dragMaxX, e.x);
    // probeY keeps the hit inside the row however far the pointer strays up or down. Over a step
    // that is off, active stays and the sweep goes on at the next one that is on.
    auto* found = getSliderAtLocation ({ x, probeY });
    if (found == nullptr)
        return;
    if (found != active)
    {
        // Up on the old step and down on the new one give each slider a complete drag.
        hand (*active, e, &juce::Component::mouseUp);
        active = found;
        hand (*active, e, &juce::Component::mouseDown);
        return;
    }
    hand (*active, e, &juce::Component::mouseDrag);
}

void ArpStepSliderRow::mouseUp (const juce::MouseEvent& e)
{
    if (active != nullptr)
        active->mouseUp (e.getEventRelativeTo (active));
    active = nullptr;
}

void ArpStepSliderRow::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        active = nullptr;
        return;
    }
    // mouseUp() has cleared active before JUCE reports the double click, so the step is looked up
    // again.
    active = getSliderAtLocation (e.getPosition());
    if (active != nullptr)
        hand (*active, e, &juce::Component::mouseDoubleClick);
}

void ArpStepSliderRow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // When no step takes the wheel, it is not passed on to the parent either.
    if (auto* s = getSliderAtLocation (e.getPosition()))
    {
        s->mouseWheelMove (e.getEventRelativeTo (s), wheel);
        active = s;
    }
}
