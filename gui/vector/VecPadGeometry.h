#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

/** The geometry the vector section's two square pads share: a handle radius r taken from the
    pad's width, the inner area (the pad inset by r) that handle centres live in and that the
    factors 0..1 span (x to the right, y upwards), the centre cross with the inner border, and the
    discs of the voices' mixing positions. */
struct VecPadGeometry
{
    /** Lays the geometry out for a pad of the given local bounds; r = max(2, trunc(share x W)). */
    void layOut (juce::Rectangle<int> bounds, float radiusShare);

    /** A handle centre (pad pixels) as factors, clamped to 0..1. Areas under 10 pixels count as
        10, so a collapsed pad still yields finite factors. */
    juce::Point<float> factorAt (juce::Point<float> centre) const noexcept;
    /** The truncated pixel centre of a handle at factors f. */
    juce::Point<int> centreFor (juce::Point<float> f) const noexcept;
    /** The handle's bounds, a 2r square about centreFor(f). */
    juce::Rectangle<int> handleBounds (juce::Point<float> f) const noexcept;

    /** One disc of diameter r per mixing position. */
    juce::Path discs (const std::vector<std::pair<float, float>>& positions) const;

    /** `crossPath` stroked at `width`, ready to fill. */
    static juce::Path outline (const juce::Path& path, float width);

    int radius = 2;
    juce::Rectangle<float> area;
    juce::Path crossPath;

    static constexpr float crossThickness = 0.5f;
    static constexpr float minAreaSize = 10.0f;
};
