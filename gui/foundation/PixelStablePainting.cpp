#include "gui/foundation/PixelStablePainting.h"

#include <cmath>

namespace
{
constexpr int maxSide = 16384;   // pixels; a larger image is not worth making for one widget

float fractionOf (float v) { return std::isfinite (v) ? v - std::floor (v) : 0.0f; }
} // namespace

juce::Point<float> PixelStablePainting::devicePhase (const juce::Component& c)
{
    auto* top = c.getTopLevelComponent();
    auto p = top->getLocalPoint (&c, juce::Point<float>());

    if (top->isTransformed())
        p = p.transformedBy (top->getTransform());

    if (auto* peer = top->getPeer())
        p *= (float) peer->getPlatformScaleFactor();

    return { fractionOf (p.x), fractionOf (p.y) };
}

void PixelStablePainting::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto phase = devicePhase (owner);
    const auto w = std::ceil (phase.x + scale * (float) owner.getWidth());
    const auto h = std::ceil (phase.y + scale * (float) owner.getHeight());

    if (! (w >= 1.0f && h >= 1.0f && w <= (float) maxSide && h <= (float) maxSide))
    {
        owner.paintEntireComponent (g, false);
        return;
    }

    juce::Image image (juce::Image::ARGB, (int) w, (int) h, true);
    {
        juce::Graphics own (image);
        own.addTransform (juce::AffineTransform::scale (scale).translated (phase));
        owner.paintEntireComponent (own, true);
    }

    // Drawn back through the inverse of the same transform, the image lands on whole device
    // pixels: the renderer copies it pixel for pixel, without resampling.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    g.drawImageTransformed (image, juce::AffineTransform::translation (-phase).scaled (1.0f / scale));
}
