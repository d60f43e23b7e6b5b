/*
 * Paints a direction button from one icon, loaded once and mirrored on demand.
 * drawButtonBackground lays down the fill and the body, then drawButtonText puts the arrow on top,
 * with body, icon box and icon colour all coming from SelectorSegmentLook.
 */
#include "gui/lookandfeel/ZuCLAF_RotDirButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/SelectorSegmentLook.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

ZuCLAF_RotDirButton::ZuCLAF_RotDirButton()
    : iconPath (IconLookFrame::load (ZuIconData::svgRotData))
{
}

juce::Path ZuCLAF_RotDirButton::arrowFor (const juce::String& text, juce::Rectangle<float> box) const
{
    if (text == "2")
        return IconLookFrame::fitted (iconPath, box);

    if (text == "1")
    {
        auto mirrored = IconLookFrame::fitted (iconPath, box);
        // The flip is about x = 0, so an arrow spanning 10 to 30 lands at -30 to -10; the second
        // fit brings it back into the box.
        mirrored.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
        return IconLookFrame::fitted (mirrored, box);
    }

    return {};
}

void ZuCLAF_RotDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool down)
{
    // Covers the corners that the rounded body leaves open.
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));
    SelectorSegmentLook::drawBody (g, b, cornerSize, highlighted, down);
}

void ZuCLAF_RotDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;

    IconLookFrame::fill (g, arrowFor (b.getButtonText(), SelectorSegmentLook::iconBox (b.getWidth(), b.getHeight())),
                         SelectorSegmentLook::iconColour (b));
}
