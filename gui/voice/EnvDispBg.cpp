/*
 * Draws a rounded plate, its face, an outline and a number as four filled paths. setColorMode
 * changes only the fills and resized only the shapes, so the two can run in either order, but
 * there is nothing to see until resized has run.
 */
#include "gui/voice/EnvDispBg.h"

#include "gui/foundation/ZuCLAF_Base.h"

namespace
{
constexpr float corner = 2.0f, outlineWidth = 0.5f;
constexpr float numberX = 0.74f, numberY = 0.11f, numberW = 0.24f, numberH = 0.30f, numberHeight = 0.99f;
constexpr juce::uint32 plateColour = 0xff000000, outlineColour = 0xff161616;
constexpr float numberBrightness = 0.3f, numberAlpha = 0.85f;
} // namespace

EnvDispBg::EnvDispBg (int index)
    : unitIndex (index)
{
    addAndMakeVisible (composite);
    composite.setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
    composite.setInterceptsMouseClicks (false, false);
    setColorMode (0);
}

EnvDispBg::~EnvDispBg() = default;

void EnvDispBg::setUnitIndex (int index)
{
    unitIndex = index;
    // The number is stored as a path, so a new index shows only after the shapes are rebuilt.
    resized();
}

void EnvDispBg::setColorMode (int skinMode)
{
    plate.setFill (juce::Colour (plateColour));
    face.setFill (theme->getColour (Vantor_ColorTheme::controlBg, skinMode));
    outline.setFill (juce::Colour (outlineColour));
    number.setFill (theme->getColour (Vantor_ColorTheme::accent, skinMode).brighter (numberBrightness).withAlpha (numberAlpha));
    composite.repaint();
}

void EnvDispBg::resized()
{
    // The half-pixel inset leaves room for the outline: at width 100 the plate spans 0.5 to 99.5
    // and its stroke reaches from 0.25 to 99.75.
    const auto w = juce::jmax ((float) getWidth() - 1.0f, 0.0f), h = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);

    juce::Path rounded;
    rounded.addRoundedRectangle (r, corner);
    plate.setPath (rounded);
    face.setPath (rounded);

    juce::Path stroke;
    juce::PathStrokeType (outlineWidth).createStrokedPath (stroke, rounded, {}, 1.0f);
    outline.setPath (stroke);

    juce::Path digits;
    juce::SharedResourcePointer<ZuCLAF_Base> look;
    look->createTextPath (digits, juce::String (unitIndex + 1), "SemiBold",
                          { numberX * w, numberY * h, numberW * w, numberH * h }, numberHeight,
                          juce::Justification::centredRight);
    number.setPath (digits);

    composite.removeAllChildren();
    // Back to front: the number comes last so that the face does not cover it.
    for (auto* d : { &plate, &face, &outline, &number })
        composite.addAndMakeVisible (d);
    composite.setContentArea (getLocalBounds().toFloat());
    composite.setBoundingBox (getLocalBounds().toFloat());
}
