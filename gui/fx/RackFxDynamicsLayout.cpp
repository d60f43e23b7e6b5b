/*
 * Places a pair of controls in a band and draws the rounded box behind a column. The pair is set
 * in whole pixels, while the column box keeps fractions.
 */
#include "gui/fx/RackFxDynamicsLayout.h"

namespace RackFxDynamicsLayout
{
namespace
{
constexpr float columnInsetX = 0.05f, columnInsetY = 0.028f, corner = 2.0f;
}

void placePair (juce::Component& first, juce::Component& second, int x, int width, int bandTop, int bandHeight,
                float pairShare, float gapShare, float insetShare)
{
    const int w = juce::jmax ((int) (pairShare * (float) width), 0);
    const int gap = (int) (gapShare * (float) w);
    const int inset = (int) (insetShare * (float) bandHeight);
    const int top = bandTop + inset + 1, h = juce::jmax (bandHeight - 2 * inset, 0);
    // Width 200 with shares 0.25 and 0.5 gives w 50 and gap 25, so the boxes start at 37 and 112.
    // The second reads the first one's right edge, so this order matters.
    first.setBounds (x + (width - 2 * w - gap) / 2, top, w, h);
    second.setBounds (first.getRight() + gap, top, w, h);
}

void addColumnBox (juce::Path& path, int x, int y, int width, int height)
{
    // The 2 px floor takes over below a width of 40.
    const float ex = juce::jmax (columnInsetX * (float) width, 2.0f), ey = juce::jmax (columnInsetY * (float) height, 2.0f);
    path.addRoundedRectangle ((float) x + ex, (float) y + ey, juce::jmax ((float) width - 2.0f * ex, 0.0f),
                              juce::jmax ((float) height - 2.0f * ey, 0.0f), corner);
}
}
