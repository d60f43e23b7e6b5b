#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <span>

class FxKnob;

/** The layout and knob binding the LFO and sample-and-hold unit panels share: both put a power
    button beside the title, stack their selectors and switches in centred columns, spread five
    knobs along the bottom and bind knobs alike, so one routine per step keeps them in line. */
namespace ModUnitLayout
{
    /** Top of n rows of height rowH with gaps between them, centred vertically in [top, top + height). */
    int centredBlockTop (int top, int height, int n, int rowH, int gap);

    /** The rows, one per component top to bottom, centred in [top, top + height), each x..x + width wide. */
    void stackCentred (std::initializer_list<juce::Component*> rows, int x, int width, int top, int height,
                       int rowH, int gap);

    /** The square power button, inset a little, and the title beside it in the top row. */
    void placePowerAndTitle (juce::Component& power, juce::Component& title, int x, int top, int width, int rowH);

    /** The knobs spread evenly along [areaX, areaX + areaW), each widthFactor of the area wide. */
    void placeKnobRow (std::span<FxKnob> knobs, int areaX, int areaW, int top, int height, float widthFactor);

    /** Binds the knob to the parameter id with its value text; an id the state lacks leaves it unbound. */
    void bindKnob (juce::AudioProcessorValueTreeState& state, FxKnob& knob, const juce::String& id,
                   std::function<juce::String (double)> text,
                   juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment>& attachments);
}
