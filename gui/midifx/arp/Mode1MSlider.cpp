/*
 * Lays out, colours and restores a row of pitch step sliders on top of the shared step row, which
 * does the binding and holds the sliders. The column rectangles must have been supplied before a
 * resize has any effect, since their x position and width are taken over and only the height is
 * recomputed.
 */
#include "gui/midifx/arp/Mode1MSlider.h"

namespace
{
constexpr int roleLane = 42, roleLayer1 = 24, roleLayer2 = 25;
constexpr juce::uint32 stepTextColour = 0x68ffffff;
} // namespace

Mode1MSlider::Mode1MSlider (int layer)
    : layerIndex (layer)
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& s = sliders[(size_t) i];
        s.setLookAndFeel (&look.get());
        s.setRange (0.0, 1.0, 0.01);
        s.setName (juce::String (i + 1));
    }
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    colorMapping();
}

Mode1MSlider::~Mode1MSlider()
{
    // The sliders belong to the base class and outlive `look`, so they have to let go of it before
    // this class's members are destroyed.
    for (auto& s : sliders)
        s.setLookAndFeel (nullptr);
}

void Mode1MSlider::setAttachments (juce::AudioProcessorValueTreeState& state, juce::String prefix)
{
    bindSteps (state, prefix);
}

void Mode1MSlider::updateFxStateFromVt (const juce::ValueTree& tree, int unit)
{
    restoreSteps (tree, "fx_arpunit" + juce::String (unit) + "_pitch", (float) noTransposition);
}

void Mode1MSlider::initialize()
{
    setAllSteps (noTransposition);
}

void Mode1MSlider::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void Mode1MSlider::resized()
{
    // Without one rectangle per step there is no column to copy, so the layout stays as it is.
    if (stepRects.getNumRectangles() != stepCount)
        return;
    // Copied before the list is cleared. With a first column at x 10 and width 20, step index 3
    // lands at 10 + 3 * 20 = 70.
    const auto first = stepRects.getRectangle (0);
    const auto h = juce::jmax (0, getHeight() - 2);
    stepRects.clear();
    for (int i = 0; i < stepCount; ++i)
    {
        const juce::Rectangle<int> r (first.getX() + i * first.getWidth(), 1, first.getWidth(), h);
        stepRects.addWithoutMerging (r);
        sliders[(size_t) i].setBounds (r);
    }
    placeSteps (1, getHeight() / 2);
}

void Mode1MSlider::colorMapping()
{
    const auto step = themeColour (layerIndex == 0 ? roleLayer1 : roleLayer2).brighter (0.2f);
    for (auto& s : sliders)
    {
        s.setColour (juce::Slider::backgroundColourId, themeColour (roleLane));
        s.setColour (juce::Slider::thumbColourId, step);
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (stepTextColour));
    }
    repaint();
}
