/*
 * Renders an effect's header into an image at display scale: body, title, values, then frame. The
 * caller's drawValues is called during render(), so what it captures need only live that long. A
 * unit that is off gets the bare body, with no callback and no frame.
 */
#include "gui/fx/RackFxHeaderImage.h"
#include "gui/foundation/ZuCLAF_Base.h"

namespace RackFxHeaderImage
{
juce::Image render (juce::Rectangle<float> area, float s, bool on, const Style& style, const Colours& colours,
                    ZuCLAF_Base& look, const juce::String& title,
                    const std::function<void (juce::Graphics&, const ValueBand&)>& drawValues)
{
    const int sc = (int) s;
    const float W = juce::jmax (0.0f, area.getWidth() * s), H = juce::jmax (0.0f, area.getHeight() * s);
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (W)), juce::jmax (1, juce::roundToInt (H)), true);
    juce::Graphics g (image);   // drawing on a software image is done when each call returns
    g.fillAll (colours.panel);
    g.setColour (colours.body.brighter (0.05f));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, style.corner);
    if (! on)
        return image;

    // Whole pixels: the title band on top, the value band under it, one display pixel apart.
    const int pad = juce::roundToInt (style.pad * W);
    // Rounded from the exact pads, not from pad, so the sum can be a pixel off: W 93 with pad
    // share 0.05 gives 5 and 84.
    const int inner = juce::roundToInt (juce::jmax (0.0f, W - 2.0f * (style.pad * W)));
    const int total = juce::roundToInt (H);
    // The title takes what the value band leaves, so both add up to total: 41 at a share of 0.5
    // splits into 20 and 21.
    const int valueH = juce::jmin ((int) (style.valueShare * (float) total), total), titleH = total - valueH;

    const int inset = juce::jmin ((int) (style.titleInset * (float) inner), inner);
    const int ty = juce::jmin (sc, titleH);
    look.drawText (g, title, "Medium", { (float) (pad + inset), (float) ty, (float) (inner - inset), (float) (titleH - ty) },
                   style.titleFont, colours.title.withAlpha (0.8f), juce::Justification::centredLeft);

    drawValues (g, { pad, inner, (float) (titleH + sc), (float) juce::jmax (0, valueH - 2 * sc) });

    // Drawn last, so the frame lies over values that reach the edge.
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.0f, 0.0f, W, H, style.corner, s);
    return image;
}
}
