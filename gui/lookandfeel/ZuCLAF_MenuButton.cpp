/*
 * The background hook fills and frames the button and leaves iconArea behind for the text hook,
 * which draws the bars. The two must therefore run in that order for the same button, or the bars
 * take the size of whichever button was painted before.
 */
#include "gui/lookandfeel/ZuCLAF_MenuButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/MidiFxButtonPainting.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr float secondInset = 0.06f;
const juce::Colour hoverFrame { 0xffaaaaaa };
} // namespace

ZuCLAF_MenuButton::ZuCLAF_MenuButton() : bars (IconLookFrame::load (ZuIconData::menuSvgData)) {}

void ZuCLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    if (highlighted)
    {
        g.setColour (hoverFrame);
        g.drawRect (b.getLocalBounds().toFloat(), 1.0f);
    }

    buttonBounds = b.getLocalBounds().toFloat();
    workingBounds = buttonBounds;
    // Set outside the hover branch, so the text hook finds a current area either way.
    iconArea = MidiFxButtonPainting::marginIconArea (b);
}

void ZuCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The second inset scales with the icon area: 1.2 pixels for an area 20 high.
    const auto area = MidiFxButtonPainting::reducedBy (iconArea, secondInset * iconArea.getHeight());
    IconLookFrame::fill (g, IconLookFrame::fitted (bars, area),
                         b.findColour (b.isDown() ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId));
}
