/*
 * Filters right-button presses and drags away from the slider, snaps values inside a window to its
 * centre, and listens to the modulation values while the knob lives.
 */
#include "gui/ZuValueKnob.h"

ZuValueKnob::ZuValueKnob()
{
    for (auto& v : modValues)
        v.addListener (this);
}

ZuValueKnob::~ZuValueKnob()
{
    for (auto& v : modValues)
        v.removeListener (this);
}

void ZuValueKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown() && ! e.mods.isRightButtonDown())
        juce::Slider::mouseDown (e);
}

// Tested again here because the right button can go down after a left press began.
void ZuValueKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown() && ! e.mods.isRightButtonDown())
        juce::Slider::mouseDrag (e);
}

// Once on, the default window turns 0.495 into 0.5 but leaves 0.51 alone.
double ZuValueKnob::snapValue (double attemptedValue, DragMode)
{
    return (snapOn && attemptedValue >= snapLow && attemptedValue < snapHigh) ? snapCentre : attemptedValue;
}

void ZuValueKnob::setSnap (bool on, double centre, double low, double high)
{
    snapOn = on;
    snapCentre = centre;
    snapLow = low;
    snapHigh = high;
}
