#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The body pieces the compressor and gate panels share: the attack and release pair in the band
    under the display, and the rounded boxes behind a column of controls and behind that band. */
namespace RackFxDynamicsLayout
{
/** Two boxes side by side, each pairShare of `width` wide with a gap of gapShare of a box,
    centred from x; insetShare of the band's height is kept above and below them (plus one pixel
    at the top). */
void placePair (juce::Component& first, juce::Component& second, int x, int width, int bandTop, int bandHeight,
                float pairShare, float gapShare, float insetShare);

/** The box behind a column of controls, inset by a share of its width and height, at least 2 px. */
void addColumnBox (juce::Path&, int x, int y, int width, int height);
}
