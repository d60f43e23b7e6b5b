/*
 * Sets up a four-way radio column through its base strip's constructor and colours it from the
 * theme, once at construction and again whenever colorMapping is called.
 */
#include "gui/osc/OscTuneRngButton.h"

#include "gui/foundation/ReadableText.h"
#include "gui/lookandfeel/ZuCLAF_DispFlatButton.h"

namespace
{
constexpr juce::uint32 litText = 0xff202020;
} // namespace

OscTuneRngButton::OscTuneRngButton()
    : SelectorButtonStrip (shared<ZuCLAF_DispFlatButton>(), { "+/- 12", "+/- 24", "+/- 36", "+/- 48" }, Kind::radio,
                           { Arrangement::column, 2, 0.23f })
{
    setButtonProperty ("fontsize", 0.63);
    setTooltips ({ "Sets the modulation range of oscillator tune value" });
    colorMapping();
}

OscTuneRngButton::~OscTuneRngButton() = default;

void OscTuneRngButton::colorMapping()
{
    const auto control = themeColour (Theme::controlBg);
    const auto accent = themeColour (Theme::accent);
    panelBgColor = control;
    // Skin 4 bases the unlit text on a darkened accent, the others on a lightened background;
    // ReadableText::on then receives that colour together with the background it is drawn on.
    const auto unlit = skinMode == 4 ? accent.darker (0.5f) : control.brighter (0.4f);
    setButtonColours ({ control, control, accent.brighter (0.1f), ReadableText::on (control, unlit), juce::Colour (litText) });
    setButtonProperty ("outlinecolor", control.toString());
    setButtonProperty ("focuscolor", accent.toString());
    repaint();
}
