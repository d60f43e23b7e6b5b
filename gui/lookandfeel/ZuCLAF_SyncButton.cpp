/*
 * Paints a metronome toggle entirely in the background callback, from a path loaded once at
 * construction. The fill, the icon and the hover frame go down in that order, so the frame stays
 * visible over the icon.
 */
#include "gui/lookandfeel/ZuCLAF_SyncButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float secondInset = 0.01f;
const juce::Colour hoverFrame { 0xffaaaaaa };
} // namespace

ZuCLAF_SyncButton::ZuCLAF_SyncButton() : metronome (IconLookFrame::load (ZuIconData::svgMetronome)) {}

void ZuCLAF_SyncButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    auto area = MidiFxButtonPainting::marginIconArea (b);
    // The second inset is taken from the height left after the margin, not from the button's: 20
    // left gives 0.2 a side.
    area = MidiFxButtonPainting::reducedBy (area, secondInset * area.getHeight());

    g.fillAll (b.findColour (juce::TextButton::buttonColourId));
    IconLookFrame::fill (g, IconLookFrame::fitted (metronome, area),
                         ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));

    if (highlighted)
    {
        g.setColour (hoverFrame);
        g.drawRect (b.getLocalBounds().toFloat(), 1.0f);
    }
}
