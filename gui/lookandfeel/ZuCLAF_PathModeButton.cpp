/*
 * Paints a mode button as a ground with state frames, then an icon chosen by the button text. The
 * icon paths are loaded once in the constructor and fitted to the button on each paint. Both
 * passes stop early for a disabled button.
 */
#include "gui/lookandfeel/ZuCLAF_PathModeButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/SelectorSegmentLook.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

ZuCLAF_PathModeButton::ZuCLAF_PathModeButton()
    : oncePath (IconLookFrame::load (ZuIconData::svgOnceData)),
      loopPath (IconLookFrame::load (ZuIconData::svgLoopData)),
      backForcePath (IconLookFrame::load (ZuIconData::svgBackForceData))
{
}

// Matches the exact text and returns null for any other, in which case no icon is drawn. The
// pointer refers to a member, so it must not outlive this look.
const juce::Path* ZuCLAF_PathModeButton::iconFor (const juce::String& text) const
{
    if (text == "Once") return &oncePath;
    if (text == "Loop") return &loopPath;
    if (text == "BackForce") return &backForcePath;
    return nullptr;
}

void ZuCLAF_PathModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                  bool highlighted, bool down)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));

    if (! b.isEnabled())
        return;

    const auto bounds = b.getLocalBounds().toFloat();
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (b.getToggleState() || down)
    {
        g.setColour (onColour.withAlpha (onFrameAlpha));
        g.drawRect (bounds, 1.0f);
    }

    // Both frames cover the same pixels, so a toggled button under the mouse blends 0.3 and 0.8 to
    // about 0.86 opacity for an opaque on colour.
    if (highlighted)
    {
        g.setColour (onColour.withAlpha (hoverFrameAlpha));
        g.drawRect (bounds, 1.0f);
    }
}

void ZuCLAF_PathModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;

    if (const auto* icon = iconFor (b.getButtonText()))
        IconLookFrame::fill (g, IconLookFrame::fitted (*icon, SelectorSegmentLook::iconBox (b.getWidth(), b.getHeight())),
                             SelectorSegmentLook::iconColour (b));
}
