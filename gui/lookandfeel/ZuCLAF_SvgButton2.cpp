/*
 * Draws a framed icon button from paths loaded once in the constructor. Each paint reads the
 * icon's name and scale from the button, picks the stored path, fills it and then draws the frame
 * over it. The layout starts from frameArea, and iconBox is derived from it, so changing the
 * frame's inset also moves the icon.
 */
#include "gui/lookandfeel/ZuCLAF_SvgButton2.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float frameInset = 1.0f;
constexpr float iconInsetFactor = 0.01f;
// A stroke lies half on each side of its edge, so this width reaches 1 pixel outwards, exactly the
// frameInset. A wider stroke would be clipped by the button's bounds.
constexpr float hoveredFrameWidth = 2.0f;
constexpr float frameWidth = 1.0f;
} // namespace

ZuCLAF_SvgButton2::ZuCLAF_SvgButton2()
    : powerPath (IconLookFrame::load (ZuIconData::onoffSvgData)),
      hidePath (IconLookFrame::load (ZuIconData::panelHideSvgData)),
      showPath (IconLookFrame::load (ZuIconData::panelShowSvgData)),
      menuPath (IconLookFrame::load (ZuIconData::menuSvgData)),
      editPath (IconLookFrame::load (ZuIconData::editSvgData)),
      reloadPath (IconLookFrame::load (ZuIconData::reloadSvgData)),
      trashPath (IconLookFrame::load (ZuIconData::trashSvgData))
{
}

juce::Rectangle<float> ZuCLAF_SvgButton2::frameArea (float width, float height)
{
    return juce::Rectangle<float> (juce::jmax (0.0f, width), juce::jmax (0.0f, height)).reduced (frameInset);
}

juce::Rectangle<float> ZuCLAF_SvgButton2::iconBox (float width, float height)
{
    // A 22 x 22 button has a 20 x 20 frame, and its icon box is a further 0.2 in, 19.6 on a side.
    const auto frame = frameArea (width, height);
    return frame.reduced (iconInsetFactor * frame.getHeight());
}

// The result points into this object's members: the caller does not own it, and it is valid only
// while the look lives. An unknown name gives nullptr, and the button then shows its frame alone.
const juce::Path* ZuCLAF_SvgButton2::iconFor (const juce::String& name, bool on) const
{
    if (name == "power") return &powerPath;
    if (name == "minimize") return on ? &showPath : &hidePath;
    if (name == "menu") return &menuPath;
    if (name == "edit") return &editPath;
    if (name == "reload") return &reloadPath;
    if (name == "trash") return &trashPath;
    return nullptr;
}

void ZuCLAF_SvgButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool down)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto on = b.getToggleState();

    if (const auto* icon = iconFor (WidgetLookFrame::readText (b, "svgname", {}), on))
        IconLookFrame::fill (g, IconLookFrame::fittedAndScaled (*icon, iconBox (w, h),
                                                                WidgetLookFrame::readFloat (b, "scale", 1.0f)),
                             b.findColour (ButtonLookFrame::captionColourId (on)));

    const auto frame = frameArea (w, h);

    // Reached when a side of the button is 2 pixels or less, since the inset then uses up the
    // whole side.
    if (frame.isEmpty())
        return;

    const auto offColour = b.findColour (juce::TextButton::textColourOffId);
    // The colour set here also serves the pressed fill below, so it must stay current until then.
    g.setColour (highlighted ? offColour : offColour.darker (frameDarkening));
    g.drawRoundedRectangle (frame, frameCornerSize, highlighted ? hoveredFrameWidth : frameWidth);

    // Pressing covers the icon, so the click reads as a flash of the frame colour.
    if (down)
        g.fillRoundedRectangle (frame, frameCornerSize);
}
