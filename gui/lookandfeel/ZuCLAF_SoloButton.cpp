/*
 * Draws a letter toggle in two passes: the background callback fills the bounds and adds the
 * rounded body, and the text callback lays a ready-made letter outline over it. The letter's path
 * is built once in the constructor and only refitted to the button at each paint. The body is a
 * static function, so another look can draw it without an instance of this one.
 */
#include "gui/lookandfeel/ZuCLAF_SoloButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"

namespace
{
constexpr float letterInsetFactor = 0.2f;
constexpr float letterHeightFactor = 0.99f;
} // namespace

ZuCLAF_SoloButton::ZuCLAF_SoloButton()
{
    // The 100 x 100 box is only a working size, as drawButtonText refits the path to letterBox.
    createTextPath (textPath, "S", "Medium", { 0.0f, 0.0f, 100.0f, 100.0f }, letterHeightFactor,
                    juce::Justification::centred);
}

juce::Rectangle<float> ZuCLAF_SoloButton::letterBox (float width, float height)
{
    const auto h = juce::jmax (0.0f, height);
    return IconLookFrame::insetBox (juce::jmax (0.0f, width), h, letterInsetFactor * h);
}

void ZuCLAF_SoloButton::drawToggleBody (juce::Graphics& g, const juce::Button& b, bool highlighted)
{
    g.fillAll (b.findColour (juce::TextButton::buttonColourId));

    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it stays sharp and inside
    // the bounds: a 20-pixel side runs from 0.5 to 19.5.
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) b.getWidth() - 1.0f, (float) b.getHeight() - 1.0f);

    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto brightening = highlighted ? hoverBrightening : 0.0f;

    if (b.getToggleState())
    {
        g.setColour (b.findColour (juce::TextButton::buttonOnColourId).brighter (brightening));
        g.fillRoundedRectangle (area, cornerSize);
    }
    else
    {
        // Off and away from the mouse, the outline matches the letter.
        g.setColour (b.findColour (juce::TextButton::textColourOffId).brighter (brightening));
        g.drawRoundedRectangle (area, cornerSize, 1.0f);
    }
}

void ZuCLAF_SoloButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                              bool highlighted, bool)
{
    drawToggleBody (g, b, highlighted);
}

void ZuCLAF_SoloButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    IconLookFrame::fill (g, IconLookFrame::fitted (textPath, letterBox ((float) b.getWidth(), (float) b.getHeight())),
                         ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled));
}
