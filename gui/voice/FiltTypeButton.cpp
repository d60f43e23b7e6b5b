/*
 * Sets up the radio row that picks a filter's type and reports each change to the enclosing filter
 * panel. It also holds the static colour and shape helpers that the other filter strips use, so a
 * change to those shows up there too. The stored filter index picks the accent colour and tells
 * the panel which curve to redraw.
 */
#include "gui/voice/FiltTypeButton.h"

#include "gui/foundation/ReadableText.h"
#include "gui/voice/Vantor_FilterPanel.h"
#include "gui/lookandfeel/ZuCLAF_OscWaveButton.h"

namespace
{
constexpr float litTextBrighten = 0.2f;
constexpr float onFillAlpha = 0.2f;
constexpr float backgroundCorner = 2.0f;
} // namespace

FiltTypeButton::FiltTypeButton()
    : SelectorButtonStrip (shared<ZuCLAF_OscWaveButton>(), { "--", "LP", "BP", "HP" }, Kind::radio, { Arrangement::row, 3, 0.25f })
{
    setButtonProperty ("fontsize", 0.8);
    setButtonProperty ("istextdisp", 1);
    setTooltips ({ "Selects the filter type" });
    colorMapping();
}

FiltTypeButton::~FiltTypeButton() = default;

// The index is stored before the binding, so a selectedValueChanged raised while binding names the
// right filter.
void FiltTypeButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int index)
{
    filterIndex = index;
    SelectorButtonStrip::setAttachment (state, paramId);
}

juce::Colour FiltTypeButton::filterColour (const ZuGuiBase& panel, int index)
{
    return panel.themeColour (index == 0 ? Theme::accent : Theme::accent2);
}

juce::Colour FiltTypeButton::unlitTextColour (int skin)
{
    switch (skin)
    {
        case 1: case 2: case 3: case 5: return juce::Colour (0xff616161);
        case 4: return juce::Colour (0xff656565);
        default: return juce::Colour (0xff6c6c6c);
    }
}

// Bounds of 60 by 20 give a shape of 58 by 18 at (1, 1). Bounds of two pixels or less in either
// direction give an empty path.
juce::Path FiltTypeButton::stripBackground (juce::Rectangle<int> bounds)
{
    const auto w = (float) juce::jmax (0, bounds.getWidth() - 2), h = (float) juce::jmax (0, bounds.getHeight() - 2);
    juce::Path p;
    if (w > 0.0f && h > 0.0f)
        p.addRoundedRectangle (1.0f, 1.0f, w, h, backgroundCorner);
    return p;
}

void FiltTypeButton::colorMapping()
{
    const auto f = filterColour (*this, filterIndex);
    // Assigned first because the button fills and the readability check below both use it.
    panelBgColor = themeColour (Theme::filterRouteControl);
    setButtonColours ({ panelBgColor, panelBgColor, f, ReadableText::on (panelBgColor, unlitTextColour (skinMode)),
                        f.brighter (litTextBrighten) });
    setButtonProperty ("oncoloralpha", onFillAlpha);
    updateDrawable();
    repaint();
}

void FiltTypeButton::updateDrawable()
{
    background = { { stripBackground (getLocalBounds()), themeColour (Theme::filterRouteControl) } };
}

// The new value is not passed on; the panel gets only the filter index. Without an enclosing panel
// the change is ignored here.
void FiltTypeButton::selectedValueChanged (int)
{
    if (auto* panel = findParentComponentOfClass<Vantor_FilterPanel>())
    {
        panel->updateFiltGraph (filterIndex);
        panel->filtTypeChanged();
    }
}
