/*
 * Paints a button as a tab whose outline depends on which edges join a neighbour.
 * drawButtonBackground builds one path with tabPath and uses it for fill, hover frame and closing
 * outline, while the caption is left to the routine of ZuCLAF_DispFlatButton.
 */
#include "gui/lookandfeel/ZuCLAF_FlatTabButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_DispFlatButton.h"

namespace
{
constexpr auto defaultFill = "0xff202020";
// The 1-pixel line laid over the middle of this stroke leaves 0.25 pixel of it visible on either
// side.
constexpr float hoverThickness = 1.5f;
constexpr float lineThickness = 1.0f;
constexpr float hoverBrightening = 0.1f;
constexpr float disabledDarkening = 0.7f;
} // namespace

juce::Path ZuCLAF_FlatTabButton::tabPath (int w, int h, int connectedEdges)
{
    // An empty path is the signal for drawButtonBackground to stop, so a button this small shows
    // just its surround colour.
    if (w <= 1 || h <= 1)
        return {};

    return TextButtonShapes::connectedBody (TextButtonShapes::halfPixelBody (w, h), cornerSize,
                                            connectedEdges);
}

void ZuCLAF_FlatTabButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                 const juce::Colour&, bool highlighted, bool)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", defaultFill));

    auto path = tabPath (b.getWidth(), b.getHeight(), b.getConnectedEdgeFlags());

    if (path.isEmpty())
        return;

    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (b.isEnabled())
    {
        g.setColour (ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggled));
        g.fillPath (path);

        if (highlighted)
        {
            // The dark line below runs along the middle of this shrunken bright frame, leaving a
            // thin bright rim on both of its sides.
            const auto centre = path.getBounds().getCentre();
            // This changes the shared path, so the closing outline below shrinks as well. The fill
            // has to come first to keep its full size. At 0.93 a path 100 wide moves in by 3.5
            // pixels on each side.
            path.applyTransform (juce::AffineTransform::scale (hoverScale, hoverScale, centre.x, centre.y));
            g.setColour (onColour.brighter (hoverBrightening));
            g.strokePath (path, juce::PathStrokeType (hoverThickness));
        }
    }
    else
    {
        g.setColour (onColour.darker (disabledDarkening));
        g.strokePath (path, juce::PathStrokeType (lineThickness));
    }

    g.setColour (juce::Colour (outlineColour));
    g.strokePath (path, juce::PathStrokeType (lineThickness));
}

void ZuCLAF_FlatTabButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    ZuCLAF_DispFlatButton::drawSelectorCaption (*this, g, b, ButtonLookFrame::OnWhen::toggled);
}
