/*
 * Paints a button whose face is a wave icon, a rising curve or plain text. drawButtonBackground
 * lays down surround, body and outline; drawButtonText then picks one of the three kinds from the
 * "iswavebutton" property and the button's text. The wave paths are built once in the constructor
 * and fitted to the button's box on each paint.
 */
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/IconLookFrame.h"
#include "gui/lookandfeel/WaveIconPaths.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
constexpr float waveInsetFactor = 0.23f;
constexpr float curveInsetFactor = 0.26f;
constexpr float textInsetFactor = 0.1f;
constexpr float defaultFontFactor = 0.7f;

// The inset on all four sides is a share of the height, cut to whole pixels. A 40 x 30 button at
// 0.23 loses 6 pixels per side, leaving 28 x 18 at (6, 6). On a button too narrow for that, JUCE's
// reduced() stops at width 0.
juce::Rectangle<int> insetByShareOfHeight (int width, int height, float factor)
{
    return juce::Rectangle<int> (juce::jmax (0, width), juce::jmax (0, height))
        .reduced ((int) (factor * (float) juce::jmax (0, height)));
}
} // namespace

ZuCLAF_FtypeButton::ZuCLAF_FtypeButton()
    : sinePath (WaveIconPaths::make (WaveIconPaths::Wave::sine)),
      trianglePath (WaveIconPaths::make (WaveIconPaths::Wave::triangle)),
      sawPath (WaveIconPaths::make (WaveIconPaths::Wave::fallingRamp))
{
}

juce::Rectangle<int> ZuCLAF_FtypeButton::waveBox (int width, int height)
{
    return insetByShareOfHeight (width, height, waveInsetFactor);
}

juce::Rectangle<int> ZuCLAF_FtypeButton::curveBox (int width, int height)
{
    return insetByShareOfHeight (width, height, curveInsetFactor);
}

juce::Rectangle<int> ZuCLAF_FtypeButton::textBox (int width, int height)
{
    return insetByShareOfHeight (width, height, textInsetFactor);
}

// Text that doesn't start with a number reads as 0 and picks the first wave; "7" is held to 2. The
// limits match the three-entry array in drawButtonText, so both must change together.
int ZuCLAF_FtypeButton::waveIndex (const juce::String& text)
{
    return juce::jlimit (0, 2, text.getIntValue());
}

juce::Path ZuCLAF_FtypeButton::expCurve (juce::Rectangle<float> box)
{
    // The control point's x is a share of the width alone, not offset by the box's x: that keeps
    // the bend close to the right side on the narrow boxes these buttons have.
    juce::Path p;
    // For a box of 26 x 16 at (7, 7) the curve starts at (7, 23), bends towards (28.6, 27) and
    // ends at (33, 7). As the control point lies below the box, the curve first dips slightly
    // under the bottom edge before it climbs.
    p.startNewSubPath (box.getX(), box.getBottom());
    p.quadraticTo (1.1f * box.getWidth(), box.getBottom() + 0.25f * box.getHeight(), box.getRight(),
                   box.getY());
    return p;
}

void ZuCLAF_FtypeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                               bool highlighted, bool)
{
    g.fillAll (WidgetLookFrame::readColour (b, "bgcolor", "0xff202020"));

    const auto body = b.getLocalBounds().reduced (1);

    if (body.isEmpty())
        return;

    const auto colour = ButtonLookFrame::bodyColour (b, ButtonLookFrame::OnWhen::toggledAndEnabled);
    // The hover state brightens the fill itself, and the outline drawn afterwards keeps its
    // colour.
    g.setColour (highlighted ? colour.brighter (hoverBrightening) : colour);
    g.fillRect (body);
    g.setColour (juce::Colour (outlineColour));
    g.drawRect (body, 1);
}

void ZuCLAF_FtypeButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // A disabled button keeps its caption, dimmed, so it still says what it does.
    const ButtonLookFrame::DimmedWhenDisabled dim (g, b);

    const auto w = b.getWidth(), h = b.getHeight();
    const auto colour = ButtonLookFrame::captionColour (b, ButtonLookFrame::OnWhen::toggled);
    const auto text = b.getButtonText();

    if (WidgetLookFrame::readInt (b, "iswavebutton", 0) == 1)
    {
        // The order of this array gives the numbers their meaning: 0 is sine, 1 triangle and 2 the
        // falling ramp.
        const juce::Path* waves[] = { &sinePath, &trianglePath, &sawPath };
        IconLookFrame::stroke (g, IconLookFrame::stretched (*waves[waveIndex (text)], waveBox (w, h).toFloat()),
                               waveStroke, colour);
        return;
    }

    // The wave test comes first, so a button with "iswavebutton" 1 and the text "expcurve" shows
    // the sine, not this curve.
    if (text == "expcurve")
    {
        const auto box = curveBox (w, h).toFloat();

        if (! box.isEmpty())
            IconLookFrame::stroke (g, expCurve (box), curveStroke, colour);
        return;
    }

    const auto box = textBox (w, h);
    // The font is sized from the inset text box, not the button: 30 pixels of height leave 24, and
    // the default 0.7 makes that 16.8 points.
    const auto font = ButtonLookFrame::captionFont (*this, WidgetLookFrame::readText (b, "fontface", "Medium"),
                                                    (float) box.getHeight(),
                                                    WidgetLookFrame::readFloat (b, "fontsize", defaultFontFactor),
                                                    ButtonLookFrame::HeightIs::pointHeight);
    ButtonLookFrame::drawCaption (g, text, box, font, colour);
}
