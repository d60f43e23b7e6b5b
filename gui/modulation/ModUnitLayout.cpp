/*
 * Works out whole-pixel bounds for the parts of a unit panel and ties knobs to their parameters.
 * Rows and knobs that need more room than they are given are made smaller, and what is left over
 * is split evenly around the block.
 */
#include "gui/modulation/ModUnitLayout.h"

#include "gui/foundation/FxKnob.h"

namespace ModUnitLayout
{
namespace
{
constexpr float powerInsetFactor = 0.07f;   // of the top row
constexpr int titleGap = 2, minimumKnobGap = 2;
} // namespace

int centredBlockTop (int top, int height, int n, int rowH, int gap)
{
    // With top 10, height 100 and three rows of 20 with gaps of 5, the block is 70 high and starts
    // at 10 + 15 = 25.
    return top + (height - (n * rowH + (n - 1) * gap)) / 2;
}

void stackCentred (std::initializer_list<juce::Component*> rows, int x, int width, int top, int height,
                   int rowH, int gap)
{
    // Rows that would not all fit (a small floating window) share the height instead of
    // pushing the last one out of the panel.
    const int n = (int) rows.size();
    if (n > 0 && n * rowH + (n - 1) * gap > height)
    {
        // The gap shrinks first and the rows share the rest: three rows of 20 with gaps of 5 in a
        // height of 50 end up with gaps of 4 and rows of 14.
        gap = juce::jmin (gap, juce::jmax (0, height / (4 * n)));
        rowH = juce::jmax (0, (height - (n - 1) * gap) / n);
    }
    int y = centredBlockTop (top, height, n, rowH, gap);
    for (auto* c : rows)
    {
        c->setBounds (x, y, juce::jmax (0, width), juce::jmax (0, rowH));
        y += rowH + gap;
    }
}

void placePowerAndTitle (juce::Component& power, juce::Component& title, int x, int top, int width, int rowH)
{
    const int inTop = (int) (powerInsetFactor * (float) rowH);
    const int powerSide = juce::jmax (0, rowH - 2 * inTop);
    power.setBounds (x, top + inTop, powerSide, powerSide);
    title.setBounds (x + powerSide + titleGap, top, juce::jmax (0, width - powerSide - titleGap), rowH);
}

void placeKnobRow (std::span<FxKnob> knobs, int areaX, int areaW, int top, int height, float widthFactor)
{
    const int n = (int) knobs.size();
    int knobW = (int) (widthFactor * (float) areaW);
    // Spare width is shared over n + 1 gaps, the outer two included: five knobs of 45 in 300 get
    // gaps of 12. At 75 each they overflow, so the gap becomes 2 and the width 58.
    const int knobGap = juce::jmax (minimumKnobGap, (areaW - n * knobW) / (n + 1));
    // Knobs too wide for the row with their minimum gaps narrow rather than leave the panel.
    if (n > 0 && n * knobW + (n - 1) * knobGap > areaW)
        knobW = juce::jmax (0, (areaW - (n - 1) * knobGap) / n);
    int x = areaX + (areaW - (n * knobW + (n - 1) * knobGap)) / 2;
    for (auto& knob : knobs)
    {
        knob.setBounds (x, top, knobW, height);
        x += knobW + knobGap;
    }
}

void bindKnob (juce::AudioProcessorValueTreeState& state, FxKnob& knob, const juce::String& id,
               std::function<juce::String (double)> text,
               juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment>& attachments)
{
    if (state.getParameter (id) == nullptr)
        return;
    knob.paramID = id;
    // An attachment unregisters from the knob and the parameter when deleted, so the list must be
    // emptied before either is destroyed.
    attachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, id, knob));
    // Set after the attachment, which installs its own text function on the slider and would
    // replace this one.
    knob.textFromValueFunction = std::move (text);
}
} // namespace ModUnitLayout
