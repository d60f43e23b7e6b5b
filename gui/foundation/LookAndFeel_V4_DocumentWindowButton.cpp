/*
 * Paints a title-bar button in layers: the bar's background, a centred disc, and on hover a glyph
 * over the disc. All sizes derive from the button's height, so a wider button only gains empty
 * space at its sides. Each later layer is skipped when its area is empty.
 */
#include "gui/foundation/LookAndFeel_V4_DocumentWindowButton.h"

namespace
{
// Disc diameter 0.62 and glyph box 0.3 of the button height, both centred in an h x h square.
constexpr float discInsetFactor = 0.19f;
constexpr float glyphInsetFactor = 0.35f;
constexpr float pressedOrDisabledAlpha = 0.6f;
constexpr float glyphDarkening = 1.5f;
} // namespace

LookAndFeel_V4_DocumentWindowButton::LookAndFeel_V4_DocumentWindowButton (
    const juce::String& name, juce::Colour c, const juce::Path& normal, const juce::Path& toggled)
    : juce::Button (name), colour (c), normalShape (normal), toggledShape (toggled)
{
}

void LookAndFeel_V4_DocumentWindowButton::paintButton (juce::Graphics& g,
                                                       bool shouldDrawButtonAsHighlighted,
                                                       bool shouldDrawButtonAsDown)
{
    // The button sits on the title bar, so it clears to the bar's colour.
    auto background = juce::Colours::grey;

    // Grey remains when no resizable window is found above the button or its look is not a V4 one.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* lf = dynamic_cast<juce::LookAndFeel_V4*> (&window->getLookAndFeel()))
            background = lf->getCurrentColourScheme().getUIColour (
                juce::LookAndFeel_V4::ColourScheme::widgetBackground);

    g.fillAll (background);

    const auto h = (float) getHeight();
    // A button of 46 x 30 gets a 30 x 30 square starting at x = 8; the disc inside it is then 18.6
    // across.
    const auto square = juce::Justification (juce::Justification::centred)
                            .appliedToRectangle (juce::Rectangle<int> (getHeight(), getHeight()),
                                                 getLocalBounds())
                            .toFloat();

    const auto disc = square.reduced (discInsetFactor * h);

    if (disc.isEmpty())
        return;

    const bool dimmed = ! isEnabled() || shouldDrawButtonAsDown;
    g.setColour (dimmed ? colour.withAlpha (pressedOrDisabledAlpha) : colour);
    g.fillEllipse (disc);

    if (! shouldDrawButtonAsHighlighted)
        return;

    const auto& shape = getToggleState() ? toggledShape : normalShape;
    const auto glyphArea = square.reduced (glyphInsetFactor * h);

    // A shape without extent gives the scale-to-fit transform nothing to scale from.
    if (glyphArea.isEmpty() || shape.getBounds().isEmpty())
        return;

    g.setColour (colour.darker (glyphDarkening));
    // The true keeps the glyph's proportions, so it may not fill the whole box.
    g.fillPath (shape, shape.getTransformToScaleToFit (glyphArea, true));
}
