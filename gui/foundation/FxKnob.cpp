/*
 * Puts three behaviours on top of the slider: right presses are diverted before a drag can begin,
 * values near a centre snap, and a changed bound value repaints.
 */
#include "gui/foundation/FxKnob.h"

#include "gui/foundation/MidiLearnRightClick.h"

FxKnob::~FxKnob()
{
    for (auto& v : modDepthValues)
        v.removeListener (this);
}

void FxKnob::mouseDown (const juce::MouseEvent& event)
{
    if (MidiLearnRightClick::isRightButtonPress (event))
    {
        MidiLearnRightClick::open (*this, paramID);
        return;
    }

    juce::Slider::mouseDown (event);
}

double FxKnob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // By default 0.49 becomes 0.5, while 0.51 stays.
    if (snapToCenter && attemptedValue >= snapRangeLow && attemptedValue < snapRangeHigh)
        return snapTarget;

    return attemptedValue;
}

void FxKnob::valueChanged (juce::Value&)
{
    repaint();
}
