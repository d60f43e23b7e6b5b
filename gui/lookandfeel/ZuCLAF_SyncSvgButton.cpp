/*
 * Draws a metronome toggle whose icon inset can be set per button through "reducefactor". Each
 * paint fills the bounds and fits the stored path into iconBox, then divides: a disabled button
 * gets a thin outline of the icon and nothing more, an enabled one the filled icon and, under the
 * mouse, a frame.
 */
#include "gui/lookandfeel/ZuCLAF_SyncSvgButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float hoverFrameAlpha = 0.9f;
constexpr float disabledStroke = 0.5f;
constexpr float disabledAlpha = 0.5f;
} // namespace

ZuCLAF_SyncSvgButton::ZuCLAF_SyncSvgButton()
    : iconPath (IconLookFrame::load (ZuIconData::svgMetronome))
{
}

juce::Rectangle<float> ZuCLAF_SyncSvgButton::iconBox (float width, float height, float reduceFactor)
{
    // The limited height serves both the box and its inset, so the two agree even for a negative
    // height.
    const auto h = juce::jmax (0.0f, height);
    return IconLookFrame::insetBox (juce::jmax (0.0f, width), h, IconLookFrame::insetFromHeight (reduceFactor, h));
}

void ZuCLAF_SyncSvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    const auto icon = IconLookFrame::fitted (iconPath, iconBox ((float) b.getWidth(), (float) b.getHeight(),
                                                                WidgetLookFrame::readFloat (b, "reducefactor",
                                                                                            defaultReduceFactor)));

    // Leaving here also keeps the hover frame off a disabled button. The outline uses the text-on
    // colour whatever the toggle state, so on and off look the same while disabled.
    if (! b.isEnabled())
    {
        IconLookFrame::stroke (g, icon, disabledStroke,
                               b.findColour (juce::TextButton::textColourOnId).withAlpha (disabledAlpha));
        return;
    }

    IconLookFrame::fill (g, icon, ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));

    if (highlighted)
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId).withAlpha (hoverFrameAlpha));
        g.drawRect (b.getLocalBounds().toFloat(), 1.0f);
    }
}
