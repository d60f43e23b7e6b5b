/*
 * Runs the four input toggles of one filter, each with its own attachment instead of one shared
 * value. Labels, buttons and parameter suffixes are matched by position, so their order must stay
 * the same. setAttachment chooses the filter and recolours the strip for it.
 */
#include "gui/voice/FiltInputButton.h"

#include "gui/voice/FiltTypeButton.h"
#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"

namespace
{
constexpr float litTextBrighten = 0.2f;
constexpr float onFillAlpha = 0.2f;
// Indexed by button, so there must be one entry for each label and in the same order.
const char* const suffixes[] = { "_osc1in", "_osc2in", "_osc3in", "_noizin" };
} // namespace

FiltInputButton::FiltInputButton ()
    : SelectorButtonStrip (shared<ZuCLAF_OscWaveButton>(), { "OSC1", "OSC2", "OSC3", "NOIZ" }, Kind::independent, { Arrangement::row, 3, 0.25f })
{
    setButtonProperty ("fontsize", 0.63);
    setButtonProperty ("istextdisp", 1);
    setTooltips ({ "Selects the input signals" });
    colorMapping();
}

FiltInputButton::~FiltInputButton() = default;

void FiltInputButton::setAttachment (juce::AudioProcessorValueTreeState& state, int index)
{
    filterIndex = index;
    buttonAttachments.clear();

    for (size_t k = 0; k < buttons.size(); ++k)
    {
        // Filter index 1 and button 3 give "synth_filter2_noizin".
        const auto id = "synth_filter" + juce::String (filterIndex + 1) + suffixes[k];
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, *buttons[k]));
        if (auto* learnable = dynamic_cast<MappableButton*> (buttons[k].get()))
            learnable->paramID = id;
    }
    // The filter index may have changed, and the lit colour depends on it.
    colorMapping();
}

void FiltInputButton::setOscMode (int mode)
{
    oscMode = mode;
    // Only the caption changes; the button stays bound to the "_noizin" parameter.
    buttons[3]->setButtonText (mode == vectorSection ? "OSC4" : "NOIZ");
}

void FiltInputButton::init()
{
    // The notification counts as a click, which makes the attachment write the parameter. Toggles
    // that are already on send nothing.
    for (auto& b : buttons)
        b->setToggleState (true, juce::sendNotification);
}

void FiltInputButton::colorMapping()
{
    const auto f = FiltTypeButton::filterColour (*this, filterIndex);
    panelBgColor = themeColour (Theme::filterRouteControl);
    setButtonColours ({ panelBgColor, panelBgColor, f, FiltTypeButton::unlitTextColour (skinMode), f.brighter (litTextBrighten) });
    setButtonProperty ("oncoloralpha", onFillAlpha);
    updateDrawable();
    repaint();
}

void FiltInputButton::updateDrawable()
{
    background = { { FiltTypeButton::stripBackground (getLocalBounds()), themeColour (Theme::filterRouteControl) } };
}
