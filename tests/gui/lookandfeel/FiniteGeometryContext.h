#pragma once

// A software renderer that notes every piece of geometry a look hands it that is not finite:
// paths, rectangles, lines, glyph transforms and font heights. Drawing goes on as usual, so the
// image can be checked too.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace guitest
{
class FiniteGeometryContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;
    using juce::LowLevelGraphicsSoftwareRenderer::fillRect;

    int nonFinite = 0;   ///< calls that carried a NaN or infinite value
    int filledPaths = 0;

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        ++filledPaths;
        note (p.getBounds().isFinite() && isFinite (t));
        LowLevelGraphicsSoftwareRenderer::fillPath (p, t);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        note (r.isFinite());
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    void drawLine (const juce::Line<float>& l) override
    {
        note (l.getStart().isFinite() && l.getEnd().isFinite());
        LowLevelGraphicsSoftwareRenderer::drawLine (l);
    }

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        note (isFinite (t));
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }

    void setFont (const juce::Font& f) override
    {
        note (std::isfinite (f.getHeight()) && f.getHeight() > 0.0f);
        LowLevelGraphicsSoftwareRenderer::setFont (f);
    }

private:
    static bool isFinite (const juce::AffineTransform& t)
    {
        for (const auto v : { t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12 })
            if (! std::isfinite (v))
                return false;
        return true;
    }

    void note (bool finite)
    {
        if (! finite)
            ++nonFinite;
    }
};
} // namespace guitest
