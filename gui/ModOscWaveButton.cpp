#include "gui/ModOscWaveButton.h"

#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"

namespace
{
using Theme = Vantor_ColorTheme;
constexpr juce::uint32 unlitIcon = 0xff555555;
} // namespace

ModOscWaveButton::ModOscWaveButton()
    : SelectorButtonStrip (shared<ZuCLAF_OscWaveButton>(), { "Saw", "Pulse", "Tri" }, Kind::radio, { Arrangement::row, 3, 0.33f })
{
    setButtonProperty ("fontsize", 0.65);
    setTooltips ({ "Sets the waveform of the oscillator" });
    colorMapping();
}

ModOscWaveButton::~ModOscWaveButton() = default;

void ModOscWaveButton::colorMapping()
{
    const auto control = themeColour (Theme::controlBg);
    const auto accent = themeColour (Theme::accent);
    panelBgColor = control;
    setButtonColours ({ control, control, accent, juce::Colour (unlitIcon), accent });
    repaint();
}

void ModOscWaveButton::valueChanged (int value)
{
    if (onWaveChanged)
        onWaveChanged (value);
}
