/*
 * Builds a radio row of waveform icons and passes a changed value on to the owner's callback, so
 * the owner can react without deriving from the strip.
 */
#include "gui/osc/OscTypeButton.h"

#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"

namespace
{
constexpr juce::uint32 unlitIcon = 0xff555555;
} // namespace

OscTypeButton::OscTypeButton() : OscTypeButton ({ "Saw", "Pulse", "Tri", "Sin" }, 0.25f) {}

OscTypeButton::OscTypeButton (const juce::StringArray& names, float buttonShare)
    : SelectorButtonStrip (shared<ZuCLAF_OscWaveButton>(), names, Kind::radio, { Arrangement::row, 3, buttonShare })
{
    setButtonProperty ("fontsize", 0.65);
    setTooltips ({ "Sets the waveform of the oscillator" });
    colorMapping();
}

OscTypeButton::~OscTypeButton() = default;

void OscTypeButton::colorMapping()
{
    const auto control = themeColour (Theme::controlBg);
    const auto accent = themeColour (Theme::accent);
    panelBgColor = control;
    setButtonColours ({ control, control, accent, juce::Colour (unlitIcon), accent });
    repaint();
}

void OscTypeButton::selectedValueChanged (int value)
{
    // The callback is optional: calling an empty std::function would throw, so a strip without a
    // listener skips it.
    if (onWaveChanged)
        onWaveChanged (value);
}
