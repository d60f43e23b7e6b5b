/*
 * Cuts an inner rectangle into a picture strip and a lower box with two rows of equal height. The
 * strip gets what the lower share leaves, so rounding loses no pixel between them. Caps keep the
 * sizes from going negative when the height is small.
 */
#include "gui/fx/RackFxSplitBody.h"

namespace RackFxSplitBody
{
namespace
{
constexpr float lowerShare = 0.67f, lowerGap = 0.027f, lowerTrim = 0.005f, rowInset = 0.05f, rowGap = 0.05f;
}

Split split (juce::Rectangle<int> inner)
{
    const int y0 = inner.getY(), w = inner.getWidth(), h = inner.getHeight();
    const int A = juce::jmin ((int) (lowerShare * (float) h), h);
    const int U = h - A;
    const int g = juce::jmin ((int) (lowerGap * (float) A), A);
    const int yl = y0 + U + g;
    const int L = (A - g) - juce::jmin ((int) (lowerTrim * (float) (A - g)), A - g);

    // With h 300: U 99, L 196, p 9, R 178 and q 4, so rowH is 85 and the rows start at yl + 9 and
    // yl + 102.
    const int p = (int) (rowInset * (float) L);
    const int R = juce::jmax (L - 2 * p, 0);
    const int Hh = juce::jmin ((int) (0.5f * (float) R), R);
    const int R1 = R - Hh;
    const int q = juce::jmax ((int) (rowGap * (float) R1), 1);
    const int rowH = R1 - juce::jmin (q, R1);
    const int bandTop = yl + p + R1 + juce::jmin (q, Hh);
    const int bandH = Hh - juce::jmin (q, Hh);

    return { U - juce::jmin (U, 1),
             { inner.getX() + 1, yl + 1, juce::jmax (w - 2, 0), juce::jmax (L - 2, 0) },
             yl + p, bandTop + (bandH - rowH) / 2, rowH };
}
}
