/*
 * Draws one lane of step sliders and, with selfLayout, works out the step columns that stepRects
 * holds. The base class does the binding, restoring and mouse handling; this class adds colours,
 * the reset value and the two layouts. A lane without selfLayout needs its stepRects filled from
 * outside before resized() can place anything.
 */
#include "gui/midifx/arp/ArpMSlider.h"

#include <cmath>

namespace
{
constexpr int roleLane = 42, roleUnit1 = 24, roleUnit2 = 25;
constexpr int edge = 2;
} // namespace

ArpMSlider::ArpMSlider (int unit, bool self)
    : unitIndex (unit), selfLayout (self)
{
    for (auto& s : sliders)
    {
        s.setLookAndFeel (&look.get());
        s.setName ("Vel");
    }
    colorMapping();
}

ArpMSlider::~ArpMSlider()
{
    // The sliders belong to the base class and outlive look.
    for (auto& s : sliders)
        s.setLookAndFeel (nullptr);
}

void ArpMSlider::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String prefix, juce::String laneName, float reset)
{
    bindSteps (state, prefix);
    for (auto& s : sliders)
        s.setName (laneName);
    resetValue = reset;
}

void ArpMSlider::updateFxStateFromVt (const juce::ValueTree& tree, juce::String prefix, float offset)
{
    restoreSteps (tree, prefix, offset);
}

void ArpMSlider::initialize()
{
    // Reaches the hidden steps beyond the current step count as well.
    setAllSteps (resetValue);
}

void ArpMSlider::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void ArpMSlider::resized()
{
    const auto b = getLocalBounds();
    if (! selfLayout)
    {
        // Lanes fed with the "Vel" lane's columns wait until the columns match the step count.
        if (stepRects.getNumRectangles() != stepCount)
            return;
        placeSteps (b.getY() + 1, b.getY() + b.getHeight() / 2);
        return;
    }

    const auto usable = juce::jmax (0, b.getWidth() - edge) - juce::jmin (juce::jmax (0, b.getWidth() - edge), edge);
    // Eight steps in a width of 84: usable = 80 and g = 10, but 8 * 10 + 1 > 80, so g shrinks
    // until 8 * g + 1 fits; cut to whole pixels, each column is 9 wide. With usable at 0 the loop
    // would never end, hence the test.
    double g = std::round ((double) usable / stepCount);
    if (usable > 0)
        while (stepCount * g + 1.0 > usable)
            g *= 0.999;
    const auto w = juce::jmax (0, (int) g), h = juce::jmax (0, b.getHeight() - 2 * edge);
    // Touching columns must stay separate rectangles, one per step, so they are never merged.
    stepRects.clear();
    for (int j = 0; j < stepCount; ++j)
        stepRects.addWithoutMerging ({ b.getX() + edge + j * w, b.getY() + edge, w, h });
    placeSteps (b.getY() + edge, b.getY() + b.getHeight() / 2);
}

void ArpMSlider::colorMapping()
{
    const auto unit = themeColour (unitIndex == 0 ? roleUnit1 : roleUnit2);
    for (auto& s : sliders)
    {
        s.setColour (juce::Slider::backgroundColourId, themeColour (roleLane));
        s.setColour (juce::Slider::thumbColourId, unit);
        s.setColour (juce::Slider::trackColourId, unit);
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    }
    repaint();
}
