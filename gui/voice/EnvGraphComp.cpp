#include "gui/voice/EnvGraphComp.h"

namespace
{
// The shape knob moves the control point from near the segment's end (shape 0) to just after
// its start (shape 1), never onto either end, so a segment always bends a little.
constexpr float bendSpan = 0.89995f, bendFloor = 0.00005f;
constexpr float segmentShare = 0.333333f;      // attack, decay and release each take up to a third
constexpr float releaseStart = 0.666666f;      // the release always starts two thirds in
constexpr float decayReach = 0.95f;            // the decay's and release's second point, towards the target level
constexpr float fillAlpha = 0.1f, strokeWidth = 1.3f;

// Drawing box inside the component.
constexpr float edge = 2.0f, marginX = 0.015f, minMargin = 2.0f, marginTop = 0.07f;
constexpr float insetShare = 0.03f, maxInset = 8.0f, insetFrom = 33.333336f;

bool differs (float a, float b) noexcept { return a < b || a > b; }
} // namespace

EnvGraphComp::EnvGraphComp()
{
    addAndMakeVisible (drawable);
    drawable.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
    createPath();
}

EnvGraphComp::~EnvGraphComp() = default;

void EnvGraphComp::setEnvInfo (EnvInfo next)
{
    const auto changed = differs (std::get<0> (next), std::get<0> (info)) || differs (std::get<1> (next), std::get<1> (info))
                      || differs (std::get<2> (next), std::get<2> (info)) || differs (std::get<3> (next), std::get<3> (info))
                      || differs (std::get<4> (next), std::get<4> (info)) || differs (std::get<5> (next), std::get<5> (info));
    if (! changed)
        return;
    info = next;
    createPath();
}

void EnvGraphComp::setColorMode (int skinMode)
{
    colorMode = skinMode;
    curveColour = theme->getColour (Vantor_ColorTheme::accent, colorMode);
    createPath();
    repaint();
}

void EnvGraphComp::resized()
{
    box = drawingBox (getLocalBounds().toFloat());
    createPath();
}

juce::Rectangle<float> EnvGraphComp::drawingBox (juce::Rectangle<float> bounds)
{
    const auto w = juce::jmax (bounds.getWidth() - edge, 0.0f);
    const auto h = juce::jmax (bounds.getHeight() - edge, 0.0f);
    const auto mx = juce::jmax (marginX * w, minMargin);
    const auto x0 = bounds.getX() + edge + mx;
    const auto W = juce::jmax (0.0f, juce::jmax (w - 2.0f * mx, 0.0f) - edge);
    const auto mt = juce::jmin (juce::jmax (marginTop * h, minMargin), h);
    const auto e = (h - mt) - juce::jmin (h - mt, 1.0f);
    const auto p = e >= insetFrom ? juce::jmin (insetShare * e, maxInset) : 1.0f;
    const auto H = juce::jmax (e - 2.0f * p, 0.0f);
    return { x0, bounds.getY() + 1.0f + mt + p, W, H };
}

juce::Path EnvGraphComp::buildPath (EnvInfo values, juce::Rectangle<float> area)
{
    const auto [A, D, S, R, AS, DRS] = values;
    const auto x0 = area.getX(), top = area.getY(), W = area.getWidth(), H = area.getHeight();
    const auto bottom = top + H;

    const auto yS = top + (1.0f - S) * H;
    const auto kA = (1.0f - AS) * bendSpan + bendFloor;
    const auto kDR = (1.0f - DRS) * bendSpan + bendFloor;
    const auto wA = A * W * segmentShare, wD = D * W * segmentShare, wR = R * W * segmentShare;
    const auto xA = x0 + wA, xD = xA + wD, xR = x0 + releaseStart * W, xE = xR + wR;

    juce::Path p;
    p.startNewSubPath (x0, bottom);
    // The attack's moving point sits at half the top coordinate, just above the peak line.
    p.cubicTo (x0, bottom, x0 + kA * wA, 0.5f * top, xA, top);
    p.cubicTo (xA, top, xA + kDR * wD, top + decayReach * (yS - top), xD, yS);
    p.lineTo (xR, yS);
    p.cubicTo (xR, yS, xR + kDR * wR, yS + decayReach * (bottom - yS), xE, bottom);
    return p;
}

void EnvGraphComp::createPath()
{
    path = buildPath (info, box);
    ++buildCount;
    drawable.setFill (curveColour.withAlpha (fillAlpha));
    drawable.setStrokeFill (curveColour);
    drawable.setStrokeThickness (strokeWidth);
    drawable.setPath (path);
}
