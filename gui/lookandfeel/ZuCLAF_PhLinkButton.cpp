/*
 * Paints a link icon and a fixed caption over a toggle body borrowed from ZuCLAF_SoloButton. Both
 * shapes are paths made once in the constructor, and each paint fits them into the two regions
 * computed from the button size.
 */
#include "gui/lookandfeel/ZuCLAF_PhLinkButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_SoloButton.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float insetFactor = 0.13f;
constexpr float linkWidthFactor = 1.1f;    // of the inner height
constexpr float textShare = 0.85f;         // of the width the link leaves
constexpr float textHeightFactor = 0.5f;
} // namespace

ZuCLAF_PhLinkButton::ZuCLAF_PhLinkButton()
{
    // The 200 x 100 box is only a working size, as drawButtonText fits the path to its region
    // later.
    createTextPath (textPath, "OSC1", "SemiBold", { 0.0f, 0.0f, 200.0f, 100.0f }, textHeightFactor,
                    juce::Justification::centred);
    linkPath = IconLookFrame::load (ZuIconData::svgLinkData);
}

// For 60 x 20 the margin is 2.6 and the inner box 54.8 x 14.8. The link is 16.28 wide, and the
// text takes 85 % of the remaining 38.52, about 32.74, flush right. The rest is the gap between
// them. If the link fills the inner width, the text width is zero.
ZuCLAF_PhLinkButton::Regions ZuCLAF_PhLinkButton::regions (float width, float height)
{
    const auto m = insetFactor * juce::jmax (0.0f, height);
    const auto iw = juce::jmax (0.0f, width - 2.0f * m);
    const auto ih = juce::jmax (0.0f, height - 2.0f * m);
    const auto lw = juce::jmin (linkWidthFactor * ih, iw);
    const auto tw = textShare * (iw - lw);

    return { { m, m, lw, ih }, { m + iw - tw, m, tw, ih } };
}

void ZuCLAF_PhLinkButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                bool highlighted, bool)
{
    ZuCLAF_SoloButton::drawToggleBody (g, b, highlighted);
}

void ZuCLAF_PhLinkButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto r = regions ((float) b.getWidth(), (float) b.getHeight());
    const auto colour = ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled);

    IconLookFrame::fill (g, IconLookFrame::fitted (linkPath, r.link), colour);
    IconLookFrame::fill (g, IconLookFrame::fitted (textPath, r.text), colour);
}
