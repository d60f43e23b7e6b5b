/*
 * Builds a shifter panel's header picture off screen and shows the stored copy on paint. render
 * draws into a local image with no lock held, then swaps it in together with its text; paint holds
 * the same lock while it draws. Sizes in render are physical pixels, whereas paint works in the
 * coordinates of the area it is given.
 */
#include "gui/fx/RackFxShifterHeader.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/foundation/ZuGuiBase.h"

RackFxShifterHeader::RackFxShifterHeader (juce::String t, float factor) : title (std::move (t)), titleFontFactor (factor) {}

void RackFxShifterHeader::render (const ZuGuiBase& panel, ZuCLAF_Base& look, juce::Rectangle<float> area, float s,
                                bool powerOn, const juce::String& valueText)
{
    using namespace RackFxPanelSetup;
    const int sc = (int) s;
    const float W = juce::jmax (0.0f, area.getWidth() * s), H = juce::jmax (0.0f, area.getHeight() * s);
    juce::Image next (juce::Image::RGB, juce::jmax (1, juce::roundToInt (W)), juce::jmax (1, juce::roundToInt (H)), true);
    {
        // The inner scope destroys the Graphics, and so finishes the drawing, before the image is
        // swapped in.
        juce::Graphics g (next);
        g.fillAll (panel.themeColour (RackFxPanelSetup::panelBg));
        g.setColour (panel.themeColour (RackFxPanelSetup::displayBody).brighter (0.05f));
        g.fillRoundedRectangle (0.0f, 0.0f, W, H, corner);

        if (powerOn)
        {
            const int m = juce::roundToInt (pad * W);
            const int U = juce::jmax (0, juce::roundToInt (W - 2.0f * pad * W));
            const int T = juce::roundToInt (H);
            // The title strip A takes what the value strip L leaves, so the two add up to T. At W
            // 200, H 50 and scale 1: m 6, U 188, L 30, A 20, and the value box is 131 wide
            // starting at x 63.
            const int L = juce::jmin (T, (int) (valueShare * (float) T)), A = T - L;

            const int a = juce::jmin (U, (int) (titleInset * (float) U));
            const int ty = juce::jmin (A, sc);
            look.drawText (g, title, "Medium", { (float) (m + a), (float) ty, (float) (U - a), (float) (A - ty) },
                           titleFontFactor, panel.themeColour (RackFxPanelSetup::title).withAlpha (titleAlpha),
                           juce::Justification::centredLeft);

            const int V = juce::jmin (U, (int) (valueWidth * (float) U));
            const float vH = (float) juce::jmax (0, L - 2 * sc);
            look.drawText (g, valueText, "Medium", { (float) (m + U - V), (float) (A + sc), (float) V, vH }, valueFont,
                           juce::Colour (valueColour), juce::Justification::centred);

            g.setColour (juce::Colours::black);
            g.drawRoundedRectangle (0.0f, 0.0f, W, H, corner, s);
        }
    }
    ++renders;
    const juce::ScopedLock sl (lock);
    // The old image leaves in next, which is destroyed after the lock is released because it was
    // declared earlier.
    std::swap (image, next);
    text = valueText;
}

void RackFxShifterHeader::paint (juce::Graphics& g, juce::Rectangle<float> area, bool enabled, juce::Colour bodyColour)
{
    const juce::ScopedLock sl (lock);
    RackFxPanelSetup::paintHeaderImage (g, image, area, enabled, bodyColour, paintCorner);
}
