/*
 * Paints a step tab and, for an enabled "Slide" step, an arrow over it. The constructor prepares
 * both paths once; each paint then rescales the shared tab outline to the current button, but
 * works on a copy of the arrow.
 */
#include "gui/lookandfeel/ZuCLAF_ArpStepButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float outlineWidth = 0.5f;
constexpr float glyphInset = 0.13f;
} // namespace

ZuCLAF_ArpStepButton::ZuCLAF_ArpStepButton() : slideArrow (IconLookFrame::load (ZuIconData::svgSlide))
{
    stepShape.startNewSubPath (0.0f, 0.0f);
    stepShape.lineTo (100.0f, 0.0f);
    stepShape.lineTo (100.0f, 30.000002f);
    stepShape.lineTo (85.0f, 50.0f);
    stepShape.lineTo (0.0f, 50.0f);
    stepShape.closeSubPath();
}

void ZuCLAF_ArpStepButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool, bool)
{
    MidiFxButtonPainting::fillBgColour (g, b);

    // An empty area must return before the outline is fitted to it: once squashed to zero size,
    // the outline could not be scaled back up at a later paint.
    const auto r = b.getLocalBounds().reduced (1).toFloat();
    if (r.isEmpty())
        return;

    // The transform is worked out from the outline's present bounds, whatever size the last paint
    // left. In a 40 x 20 area the cut runs from 12 pixels down the right side to 34 pixels along
    // the bottom.
    stepShape.applyTransform (stepShape.getTransformToScaleToFit (r, false));

    const auto on = b.getToggleState();
    const auto enabled = b.isEnabled();
    g.setColour (b.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));

    if (enabled && on)
        g.fillPath (stepShape);
    else
        g.strokePath (stepShape, juce::PathStrokeType (outlineWidth));

    if (b.getButtonText() != "Slide" || ! enabled)
        return;

    // The inset is cut to whole pixels: an area 20 high gives 2.6, so 2, and a glyph area 16 high.
    const auto i = (float) (int) (glyphInset * r.getHeight());
    const juce::Rectangle<float> glyphArea { r.getX(), r.getY() + i, r.getWidth(),
                                             juce::jmax (0.0f, r.getHeight() - 2.0f * i) };
    // Turning a copy keeps the angle at slideTurn; turning the member would add it again at each
    // paint.
    auto turned = slideArrow;
    turned.applyTransform (juce::AffineTransform::rotation (slideTurn, turned.getBounds().getCentreX(),
                                                            turned.getBounds().getCentreY()));
    IconLookFrame::fill (g, IconLookFrame::fitted (turned, glyphArea),
                         b.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
}
