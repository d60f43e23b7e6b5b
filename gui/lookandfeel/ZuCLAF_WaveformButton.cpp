/*
 * Draws a wave button in two passes: drawButtonBackground() paints the body and drawButtonText()
 * strokes an icon in place of the text. The button's text is only a key: waveIndex() turns it into
 * an index, and the path for that index, taken from the shared LfoWavePath, is fitted into
 * iconBox().
 */
#include "gui/lookandfeel/ZuCLAF_WaveformButton.h"

#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float strokeFactor = 0.06f;
constexpr float minimumStroke = 1.0f;
constexpr float iconInsetFactor = 0.2f;
} // namespace

ZuCLAF_WaveformButton::ZuCLAF_WaveformButton() = default;

// A height of 26 gives 1.5; below a height of about 17.7 the minimum of 1 applies.
float ZuCLAF_WaveformButton::strokeWidth (float height)
{
    return juce::jmax (strokeFactor * (height - 1.0f), minimumStroke);
}

// The height sets the inset on both axes: 40 by 28 gives 5.6, cut to 5, and so a box of 30 by 18
// at (5, 5).
juce::Rectangle<int> ZuCLAF_WaveformButton::iconBox (int width, int height)
{
    return juce::Rectangle<int> (juce::jmax (0, width), juce::jmax (0, height))
        .reduced ((int) (iconInsetFactor * (float) juce::jmax (0, height)));
}

// indexOf() gives -1 for an unknown name, which becomes 0. The result goes straight to
// getWavePath(), so the order of waveNames must match the numbering there.
int ZuCLAF_WaveformButton::waveIndex (const juce::String& text) const
{
    return juce::jmax (0, waveNames.indexOf (text));
}

void ZuCLAF_WaveformButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                  bool highlighted, bool)
{
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();

    if (! b.isEnabled() || w <= 1.0f || h <= 1.0f)
        return;

    // The half-pixel inset keeps the 1-pixel outline inside the button: at a width of 40 its
    // centre runs from 0.5 to 39.5.
    const auto shape = IconLookFrame::connectedBody ({ 0.5f, 0.5f, w - 1.0f, h - 1.0f }, cornerSize, b);
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (b.getToggleState())
        IconLookFrame::fill (g, shape, onColour);

    if (highlighted)
        IconLookFrame::stroke (g, shape, 1.0f, onColour);
}

void ZuCLAF_WaveformButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    if (! b.isEnabled())
        return;

    const auto offColour = b.findColour (juce::TextButton::textColourOffId);
    // The toggle state is tested first, so a toggled button keeps its colour under the mouse.
    const auto colour = b.getToggleState() ? b.findColour (juce::TextButton::textColourOnId)
                      : WidgetLookFrame::isHovered (b) ? offColour.brighter (hoverBrightening)
                                                       : offColour;

    IconLookFrame::stroke (g, IconLookFrame::fitted (wavePaths->getWavePath (waveIndex (b.getButtonText())),
                                                     iconBox (b.getWidth(), b.getHeight()).toFloat()),
                           strokeWidth ((float) b.getHeight()), colour);
}
