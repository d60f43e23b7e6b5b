/*
 * Paints a toggle as two stacked boxes and fills nothing behind them, so whatever lies under the
 * button shows through the outlined choice. The background pass does all the work, with each
 * caption drawn over its box; the text pass is empty.
 */
#include "gui/lookandfeel/ZuCLAF_ChoiseButton3.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr auto defaultChoice = "----";
constexpr float outlineThickness = 1.0f;
} // namespace

ZuCLAF_ChoiseButton3::Choices ZuCLAF_ChoiseButton3::choices (int w, int h)
{
    // A 60 x 50 button gives an area of 54 x 43 starting at (3, 3.5); the top choice ends and the
    // bottom one starts at y = 25.
    const auto area = TextButtonShapes::inset (juce::Rectangle<int> (w, h).toFloat(), 3.0f,
                                               verticalInsetFactor * (float) h);
    const auto t = juce::jmin (0.5f * area.getHeight(), area.getHeight());

    return { area.withHeight (t), area.withTrimmedTop (t) };
}

void ZuCLAF_ChoiseButton3::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                 const juce::Colour&, bool, bool)
{
    const auto [top, bottom] = choices (b.getWidth(), b.getHeight());
    const auto secondActive = b.getToggleState();
    const auto factor = WidgetLookFrame::readFloatDirect (b, "fontsize", defaultFontFactor);

    const auto drawChoice = [&] (const juce::Identifier& key, juce::Rectangle<float> area, bool active)
    {
        juce::Path box;
        box.addRectangle (area);

        if (active)
        {
            g.setColour (b.findColour (juce::TextButton::buttonOnColourId));
            g.fillPath (box);
        }
        else
        {
            g.setColour (b.findColour (juce::TextButton::buttonColourId));
            g.strokePath (box, juce::PathStrokeType (outlineThickness));
        }

        drawText (g, WidgetLookFrame::readText (b, key, defaultChoice), "Medium", area, factor,
                  b.findColour (ButtonLookFrame::captionColourId (active)), juce::Justification::centred);
    };

    // The order matters at the shared edge: the bottom choice, drawn second, covers half of the
    // top's outline there when it is filled.
    drawChoice ("choice1", top, ! secondActive);
    drawChoice ("choice2", bottom, secondActive);
}

void ZuCLAF_ChoiseButton3::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
