/*
 * Works out pads, control boxes and evenly spaced spans for effect bodies. Sizes are held at zero
 * or above, so a very small body gives empty areas instead of negative ones.
 */
#include "gui/fx/RackFxBodyLayout.h"

namespace RackFxBodyLayout
{
juce::Rectangle<int> inner (juce::Rectangle<int> body, float padXShare, float padYShare)
{
    const int padX = juce::jlimit (2, 10, (int) (padXShare * (float) body.getWidth()));
    const int padY = juce::jlimit (2, 10, (int) (padYShare * (float) body.getHeight()));
    // A width of 210 with a pad of 7 leaves 196; the one-pixel shift then gives x + 8 and width
    // 195, so the right edge stays put.
    const int w = juce::jmax (0, body.getWidth() - 2 * padX);
    const int e = w > 0 ? 1 : 0;
    return { body.getX() + padX + e, body.getY() + padY, w - e, juce::jmax (0, body.getHeight() - 2 * padY) };
}

void addControlBox (juce::Path& boxes, juce::Rectangle<int> area)
{
    addControlBox (boxes, area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

void addControlBox (juce::Path& boxes, int x, int y, int width, int height)
{
    boxes.addRoundedRectangle ((float) (x + 1), (float) (y + 1), (float) juce::jmax (0, width - 2),
                               (float) juce::jmax (0, height - 2), 2.0f);
}

Spans threeSpans (int start, int length, float boxShare, float gapShare)
{
    const int w = juce::jmax (0, length);
    const int box = juce::jmax (0, (int) (boxShare * (float) w));
    // Length 100 with both shares 0.25 gives box 25 and gap 6, with starts at 6, 37 and 68.
    const int gap = (int) (gapShare * (float) (w - 3 * box));
    const int first = start + (w - 3 * box - 2 * gap) / 2;
    return { box, { first, first + box + gap, first + 2 * (box + gap) } };
}
}
