#include "gui/fx/StereoMeter.h"

namespace
{
constexpr float backgroundDarkening = 0.3f;
constexpr float restingBarAlpha = 0.8f;
// The bar is faint at a small spread and fully opaque at the widest.
constexpr float minBarAlpha = 0.13f, barAlphaRange = 0.87f;
constexpr float centreGap = 0.5f;   // each half starts this far from the centre
} // namespace

StereoMeter::StereoMeter()
{
    setColorMode (0);
}

StereoMeter::~StereoMeter() = default;

void StereoMeter::setColorMode (int scheme)
{
    skinMode = scheme;
    backgroundColour = theme->getColour (Vantor_ColorTheme::fxDisplayInk, skinMode).darker (backgroundDarkening);
    barColour = theme->getColour (Vantor_ColorTheme::fxDisplayAccent, skinMode).withAlpha (restingBarAlpha);
    repaint();
}

void StereoMeter::setStereoVal (float v)
{
    // A bad value from a caller must not draw outside the bar or leave non-finite geometry.
    value = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
    barColour = theme->getColour (Vantor_ColorTheme::fxDisplayAccent, skinMode)
                    .withAlpha (minBarAlpha + barAlphaRange * value);

    barPath.clear();
    if (value != 0.0f)
    {
        const auto half = value * 0.5f * barWidth;
        barPath.addRectangle (centreX + centreGap, barTop, half, barHeight);
        barPath.addRectangle (centreX - centreGap - half, barTop, half, barHeight);
    }

    repaint();
}

void StereoMeter::resized()
{
    barLeft = 1.0f;
    barTop = 1.0f;
    barWidth = (float) juce::jmax (0, getWidth() - 2);
    barHeight = (float) juce::jmax (0, getHeight() - 2);
    centreX = barLeft + barWidth / 2.0f;
    setStereoVal (value);
}

void StereoMeter::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (! barPath.isEmpty() && isEnabled())
    {
        g.setColour (barColour);
        g.fillPath (barPath);
    }
}

void StereoMeter::enablementChanged()
{
    repaint();
}
