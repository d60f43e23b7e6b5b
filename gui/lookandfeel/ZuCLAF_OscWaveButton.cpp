/*
 * Paints a selector button in two passes: the background with its state fill and outline, then a
 * stroked wave or the button's text. The four wave paths are built once in the constructor and
 * picked at paint time by the button text. Colours, font and the choice between wave and text are
 * read from the button on each paint, so one look can serve differently set up buttons.
 */
#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WaveIconPaths.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float waveInsetFactor = 0.25f;
constexpr float defaultFontFactor = 0.7f;
} // namespace

ZuCLAF_OscWaveButton::ZuCLAF_OscWaveButton()
    : waves { WaveIconPaths::make (WaveIconPaths::Wave::risingSaw),
              WaveIconPaths::make (WaveIconPaths::Wave::pulse),
              WaveIconPaths::make (WaveIconPaths::Wave::triangle),
              WaveIconPaths::make (WaveIconPaths::Wave::sine) }
{
}

// Negative sizes count as zero. An 80 x 30 button gives 0.25 x 30 = 7.5, cut to 7, so the box is
// 66 x 16 at (7, 7).
juce::Rectangle<int> ZuCLAF_OscWaveButton::waveBox (int width, int height)
{
    return juce::Rectangle<int> (juce::jmax (0, width), juce::jmax (0, height))
        .reduced ((int) (waveInsetFactor * (float) juce::jmax (0, height)));
}

// The numbers index the waves array, so they must keep the order of the constructor's list. The
// match is case-sensitive, and unknown or empty text falls back to 0.
int ZuCLAF_OscWaveButton::waveIndex (const juce::String& text)
{
    if (text == "Pulse") return 1;
    if (text == "Tri") return 2;
    if (text == "Sin") return 3;
    return 0;
}

void ZuCLAF_OscWaveButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));

    const auto area = b.getLocalBounds().reduced (1);
    const auto onColour = b.findColour (juce::TextButton::buttonOnColourId);

    if (area.isEmpty())
        return;

    if (b.getToggleState())
    {
        // The outline below needs an enabled button too, so leaving here skips nothing else.
        if (! b.isEnabled())
            return;

        // withAlpha holds the factor to 0 .. 1, so any stored number is safe here.
        g.setColour (onColour.withAlpha (WidgetLookFrame::readFloatDirect (b, "oncoloralpha", defaultOnAlpha)));
        g.fillRect (area);
    }

    if (b.isEnabled() && highlighted)
    {
        g.setColour (onColour.withAlpha (hoverOutlineAlpha));
        g.drawRect (area, 1);
    }
}

void ZuCLAF_OscWaveButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto box = waveBox (b.getWidth(), b.getHeight());
    const auto colour = ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggledAndEnabled);

    // A missing property reads as 0 and selects the wave.
    if (WidgetLookFrame::readInt (b, "istextdisp", 0) <= 0)
    {
        IconLookFrame::stroke (g, IconLookFrame::stretched (waves[(size_t) waveIndex (b.getButtonText())],
                                                            box.toFloat()),
                               waveStroke, colour);
        return;
    }

    // The text is sized from the whole button height, not from its box.
    const auto font = ButtonLookFrame::captionFont (*this, WidgetLookFrame::readText (b, "fontface", "Medium"),
                                                    (float) b.getHeight(),
                                                    WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
                                                    ButtonLookFrame::HeightIs::pointHeight);
    ButtonLookFrame::drawCaption (g, b.getButtonText(), box, font, colour);
}
