/*
 * Draws a titled panel background into an image once, and places and styles the menu button that
 * sits in its strip. render() multiplies every length by the scale, for which displayScale()
 * supplies a value, and gives the drawable the inverse transform, so the picture covers the
 * panel's logical size at pixel resolution. Colours are read from the panel's theme while drawing,
 * so a new size, scale or skin mode shows only after another render() call.
 */
#include "gui/foundation/ZuHeaderPanelBg.h"

#include "gui/foundation/ZuCLAF_Base.h"

namespace
{
constexpr float titleHeightFactor = 0.6f;
constexpr float menuMarginFactor = 0.18f, menuAspect = 1.2f, menuLeftFactor = 0.38f;
constexpr float firstTextBrightness = 0.6f;
constexpr float corner = 0.0f;   // the theme's panel corner size: square as built
} // namespace

float ZuHeaderPanelBg::displayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) juce::jmax (1.0, display->scale);
    return 1.0f;
}

void ZuHeaderPanelBg::render (juce::DrawableImage& target, const ZuGuiBase& panel, const juce::String& title,
                              int w, int h, int headerHeight, float scale)
{
    // A zero or negative scale becomes 1, which also keeps the 1 / s transform below finite.
    const auto s = scale > 0.0f ? scale : 1.0f;
    const auto W = (float) juce::jmax (0, w) * s, H = (float) juce::jmax (0, h) * s;
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (W)), juce::jmax (1, juce::roundToInt (H)), true);
    {
        juce::Graphics g (image);
        g.fillAll (panel.themeColour (Theme::frameBg));
        g.setColour (panel.themeColour (Theme::sectionBg));
        g.fillRoundedRectangle (0.0f, 0.0f, W, H, corner);

        const auto t = juce::jmax (0.0f, (float) headerHeight * s);
        juce::Path strip;
        strip.addRoundedRectangle (0.0f, 0.0f, W, t, corner, corner, true, true, false, false);
        g.setColour (panel.themeColour (Theme::sectionButton));
        g.fillPath (strip);

        // Holding the pointer here keeps the shared look alive for the drawText() call even if
        // nothing else holds it.
        juce::SharedResourcePointer<ZuCLAF_Base> look;
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, W, t).toNearestInt().toFloat();
        look->drawText (g, title, "SemiBold", area, titleHeightFactor, panel.themeColour (Theme::sectionLine),
                        juce::Justification::centred);
    }
    target.setImage (image);
    target.setTransform (juce::AffineTransform::scale (1.0f / s));
}

juce::Rectangle<int> ZuHeaderPanelBg::menuButtonBounds (int headerHeight, int top)
{
    const auto H = juce::jmax (headerHeight, 0);
    // A strip 30 high gives a margin of 5, a height of 30 - 10 - 1 = 19, a width of 22 and an x of
    // 8.
    const auto e = (int) (menuMarginFactor * (float) H);
    auto hb = juce::jmax (H - 2 * e, 0);
    if (hb > 0)
        --hb;
    const auto bw = (int) (menuAspect * (float) hb);
    return { (int) (menuLeftFactor * (float) bw), top + e, bw, hb };
}

void ZuHeaderPanelBg::styleMenuButton (juce::TextButton& button, juce::LookAndFeel& svgLook, const ZuGuiBase& panel, bool firstColours)
{
    const auto section = panel.themeColour (Theme::sectionButton);
    // The button does not own the look, so its owner must keep svgLook alive or detach it first.
    button.setLookAndFeel (&svgLook);
    button.setTooltip ("Menu: ");
    button.getProperties().set ("svgname", "menu");
    button.getProperties().set ("scale", 0.8);
    button.setColour (juce::TextButton::buttonOnColourId, section);
    button.setColour (juce::TextButton::buttonColourId, section);
    // Before the first colour mapping the text is derived from the strip; afterwards the theme has its own role.
    button.setColour (juce::TextButton::textColourOffId,
                      firstColours ? section.brighter (firstTextBrightness) : panel.themeColour (Theme::sectionButtonText));
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
}
