/*
 * A row of three radio buttons that picks the page of the amp section. The chosen value goes from
 * the strip's slider to selectedValueChanged(), which looks up the enclosing amp panel and passes
 * the value to its pages. The strip must therefore already sit inside that panel when it is bound,
 * or the stored page is not shown.
 */
#include "gui/voice/MasterMathMacroButton.h"

#include "gui/voice/EnvDispButton.h"
#include "gui/voice/Vantor_AmpPanel.h"
#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"

namespace
{
constexpr float sideMarginFactor = 0.2f;
constexpr float cellFactor = 0.33f;
constexpr float bottomGapFactor = 0.15f;
constexpr int top = 2;
} // namespace

MasterMathMacroButton::MasterMathMacroButton()
    : SelectorButtonStrip (shared<ZuCLAF_OscWaveButton>(), { "MASTER", "MATH", "MACRO" }, Kind::radioPlain, { Arrangement::row, 0, cellFactor })
{
    // The lit page differs only by its text: no on fill.
    setButtonProperty ("oncoloralpha", 0.0);
    setButtonProperty ("fontsize", 0.8);
    setButtonProperty ("fontface", "SemiBold");
    setButtonProperty ("istextdisp", 1);
    for (auto& b : buttons)
        b->setConnectedEdges (0);
    setTooltips ({ "Selects Master panel", "Selects Math panel", "Selects Macro panel" });
    colorMapping();
}

MasterMathMacroButton::~MasterMathMacroButton() = default;

void MasterMathMacroButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    SelectorButtonStrip::setAttachment (state, paramId);
    // A slider set to the value it already holds sends no change, so the page is chosen explicitly
    // once after binding.
    selectedValueChanged ((int) valueSlider.getValue());
}

void MasterMathMacroButton::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionButton);
    const auto accent = themeColour (Theme::accent);
    setButtonColours ({ panelBgColor, panelBgColor, themeColour (Theme::sectionLine),
                        EnvDispButton::unlitTextColour (*this, skinMode),
                        skinMode == 7 || skinMode == 8 ? accent.brighter (0.7f) : accent });
    repaint();
}

void MasterMathMacroButton::paint (juce::Graphics& g)
{
    g.fillAll (panelBgColor);
}

// The cells are centred between side margins. At 300 x 30, m = 60, inner = 180 and c = 59, so x0 =
// 60 + 1 = 61; hh = 26 loses a gap of 3, giving buttons 23 high.
void MasterMathMacroButton::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto m = (int) (sideMarginFactor * (float) w);
    const auto inner = juce::jmax (0, w - 2 * m);
    const auto c = (int) (cellFactor * (float) inner);
    const auto hh = juce::jmax (0, h - 4);
    const auto bh = hh - juce::jmin (hh, (int) (bottomGapFactor * (float) hh));
    const auto x0 = m + (int) ((float) (inner - 3 * c) * 0.5f);

    for (int k = 0; k < getNumButtons(); ++k)
        buttons[(size_t) k]->setBounds (x0 + k * c, top, c, bh);
}

void MasterMathMacroButton::selectedValueChanged (int value)
{
    // Without an enclosing amp panel, as during construction, the change has no effect on any
    // page.
    if (auto* amp = findParentComponentOfClass<Vantor_AmpPanel>())
        amp->getMasterMathMacroPanel().panelButtonIsChanged (value);
}
