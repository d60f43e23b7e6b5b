/*
 * Draws one LFO cycle as a curve shaped by the owner panel's current settings. resized fixes the
 * drawing rectangle, drawWavePath samples curveValue across it, and updateDrawable turns the path
 * into a stroked shape plus a frame. The rectangle must be set before the path is built, since the
 * points are computed from it.
 */
#include "gui/modulation/LfoWaveDispPanel.h"

#include "gui/modulation/ModUnitControlStyle.h"
#include "gui/modulation/Vantor_LfoUnitPanel.h"

namespace
{
constexpr float pointStep = 0.007874f;           // about 1/127: the last point lands just short of 1
constexpr float saturationDrive = 1.5f;
constexpr float saturationNorm = 1.1047914f;     // 1 / tanh 1.5, so that 1 stays 1; the engine's curve
constexpr float curveThickness = 1.7f;
constexpr float marginXFactor = 0.02f, marginYFactor = 0.08f;
} // namespace

LfoWaveDispPanel::LfoWaveDispPanel (Vantor_LfoUnitPanel& o, LfoData& data, int unitIndex, juce::Colour markerColour)
    : owner (o), overlay (data, unitIndex, markerColour)
{
    saturation.initialise ([] (float x) { return std::tanh (saturationDrive * x) * saturationNorm; }, -1.0f, 1.0f, 128);
    const auto accent = theme->getEntry (ModUnitControlStyle::accentEntry);
    curveColour = accent.brighter (0.35f);
    for (auto* d : { &frame, &curve })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*d);
    }
    addAndMakeVisible (overlay);
    auto base = accent.darker (0.07f);
    setBaseColor (base);
}

LfoWaveDispPanel::~LfoWaveDispPanel() = default;

float LfoWaveDispPanel::curveValue (const LfoDrawPramStates& s, float u) const noexcept
{
    // Maps the offset to -1..1, so 0.5 adds nothing and 0.75 adds 0.5.
    const float o = (s.offset - 0.5f) * 2.0f;
    // Keeps a bipolar curve centred as the level drops: level 0.5 gives 0.25, so the curve spans
    // 0.25 to 0.75 without offset.
    const float c = s.bipolar ? (1.0f - s.level) * 0.5f : 0.0f;
    const float p = std::fmod (s.phase + u, 1.0f);
    float v = table->lookup (s.wave, p);
    // The order matters: 0.2 inverted is 0.8 and then squared 0.64, while squaring first would
    // give 0.96.
    if (s.inv)
        v = 1.0f - v;
    if (s.squ)
        v = v * v;
    if (s.sat)
        v = saturation.processSample (juce::jlimit (-1.0f, 1.0f, v));
    // The offset is added before scaling, so it shrinks with the level.
    return juce::jlimit (0.0f, 1.0f, (v + o) * s.level + c);
}

void LfoWaveDispPanel::drawWavePath()
{
    // Without a drawable width the previous path is kept.
    if (w <= 0.0f)
        return;

    const auto s = owner.getPramStatesForDrawPath();
    juce::Path path;
    path.preallocateSpace (3 * numCurvePoints + 4);
    for (int j = 0; j < numCurvePoints; ++j)
    {
        const float u = juce::jmin ((float) j * pointStep, 1.0f);
        // Screen y grows downwards, so value 1 lies at y0.
        const juce::Point<float> pt { x0 + u * w, y0 + h * (1.0f - curveValue (s, u)) };
        if (j == 0)
            path.startNewSubPath (pt);
        else
            path.lineTo (pt);
    }
    wavePath.swapWithPath (path);
}

void LfoWaveDispPanel::updateDrawable()
{
    // While disabled, the last stroked curve stays and just the frame is renewed.
    if (isEnabled() && ! wavePath.isEmpty())
    {
        juce::Path stroked;
        juce::PathStrokeType (curveThickness).createStrokedPath (stroked, wavePath);
        curve.setPath (stroked);
        curve.setFill (curveColour);
    }

    juce::Path outline, rect;
    rect.addRectangle (getLocalBounds().toFloat());
    juce::PathStrokeType (1.0f).createStrokedPath (outline, rect);
    frame.setPath (outline);
    frame.setFill (baseColor.withAlpha (0.5f));
}

void LfoWaveDispPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    // Margins scale with the size but stay at least one pixel: width 200 gives 4.
    const float mx = juce::jmax (1.0f, marginXFactor * b.getWidth());
    const float my = juce::jmax (1.0f, marginYFactor * b.getHeight());
    x0 = b.getX() + mx;
    y0 = b.getY() + my;
    w = juce::jmax (0.0f, b.getWidth() - 2.0f * mx);
    h = juce::jmax (0.0f, b.getHeight() - 2.0f * my);
    drawWavePath();
    updateDrawable();
    // The overlay shares the curve's horizontal span, rounded to pixels, but takes the full
    // height.
    overlay.setBounds (juce::roundToInt (x0), getLocalBounds().getY(), juce::roundToInt (w), juce::jmax (0, getHeight()));
    updateDrawable();
}

void LfoWaveDispPanel::enablementChanged()
{
    overlay.setEnabled (isEnabled());
    overlay.setVisible (isEnabled());
    updateDrawable();
}

void LfoWaveDispPanel::updateCompColor()
{
    overlay.setBaseColor (baseColor);
}
