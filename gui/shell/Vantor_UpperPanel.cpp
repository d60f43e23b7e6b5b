#include "gui/shell/Vantor_UpperPanel.h"

namespace
{
// Proportions of the layout; every product is truncated toward zero.
constexpr float headerFactor = 0.022f;      // title band of the sections, of the full width
constexpr float gapFactor = 0.003f;         // gap between the columns, of the inner width
constexpr int minGap = 2, maxGap = 10;
constexpr float oscillatorFactor = 0.363f;  // oscillator column, of the inner width
constexpr float mixerFactor = 0.172f;       // mixer, of what the oscillator column leaves
constexpr float filterFactor = 0.49f;       // filters, of what the mixer leaves
constexpr float vibratoFactor = 0.125f;     // vibrato strip, of the inner height
constexpr int inset = 1;
} // namespace

Vantor_UpperPanel::Vantor_UpperPanel (juce::AudioProcessorValueTreeState& state, SynthGlobalData& global,
                                      OscData& oscData, FilterData& filterData,
                                      juce::ValueTree uiStateTree, juce::ValueTree vecBookmarks)
    : background (themeColour (Vantor_ColorTheme::frameBg)),
      oscillatorPanel (global, oscData, uiStateTree, vecBookmarks),
      filterPanel (global, filterData),
      ampPanel (uiStateTree),
      envPanel (state)
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    background.setOpaque (true);
    background.setBufferedToImage (true);
    addAndMakeVisible (background);
    background.toBack();

    // The oscillator section binds last among its own controls and then asks this panel for
    // its enablement and layout, so it must already be a child here.
    addAndMakeVisible (oscillatorPanel);
    oscillatorPanel.setAttachments (state);
    addAndMakeVisible (vibratoPanel);
    vibratoPanel.setAttachment (state);
    addAndMakeVisible (mixerPanel);
    mixerPanel.setAttachments (state);
    addAndMakeVisible (filterPanel);
    filterPanel.setAttachments (state);
    addAndMakeVisible (ampPanel);
    ampPanel.setAttachments (state);
    addAndMakeVisible (envPanel);

    updateMixPanelEnableState();
}

Vantor_UpperPanel::~Vantor_UpperPanel() = default;

void Vantor_UpperPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    background.setBounds (getLocalBounds());

    const int x0 = inset, y0 = inset;
    const int W = juce::jmax (0, w - 2 * inset), H = juce::jmax (0, h - 2 * inset);

    const int header = (int) ((float) w * headerFactor);
    oscillatorPanel.headerHeight = header;
    oscillatorPanel.background.headerHeight = header;
    mixerPanel.headerHeight = header;
    filterPanel.headerHeight = header;
    envPanel.headerHeight = header;

    const int g = juce::jlimit (minGap, maxGap, (int) ((float) W * gapFactor));
    const auto gapOf = [g] (int width) { return juce::jmin (g, width); };

    const int O = juce::jmin ((int) ((float) W * oscillatorFactor), W);
    const int R1 = W - O;
    const int M = juce::jmin ((int) ((float) R1 * mixerFactor), R1);
    const int R2 = R1 - M;
    const int F = juce::jmin ((int) ((float) R2 * filterFactor), R2);
    const int E = R2 - F;
    const int V = juce::jmin ((int) ((float) H * vibratoFactor), H);

    const bool vector = oscillatorPanel.getOscMode() == vectorSection;
    mixerPanel.setVisible (! vector);

    // With the vector section the oscillator column spans the mixer's column too.
    const int oscWidth = vector ? O + M - gapOf (M) : O - gapOf (O);
    oscillatorPanel.setBounds (x0, y0, oscWidth, H - V);
    vibratoPanel.setBounds (x0, y0 + H - V + gapOf (V), oscWidth, V - gapOf (V));

    if (! vector)
        mixerPanel.setBounds (x0 + O, y0, M - gapOf (M), H);

    filterPanel.setBounds (x0 + O + M, y0, F - gapOf (F), H);
    envPanel.setBounds (x0 + O + M + F, y0, E, H);
}

void Vantor_UpperPanel::updateMixPanelEnableState()
{
    const int mode = oscillatorPanel.getOscMode();
    mixerPanel.setEnabled (mode != vectorSection);
    filterPanel.filterInput1.setOscMode (mode);
    filterPanel.filterInput2.setOscMode (mode);
    vibratoPanel.setEnabled (mode != pluckSection);
}

void Vantor_UpperPanel::presetChanged()
{
    oscillatorPanel.presetChanged();
    filterPanel.presetChanged();
    envPanel.presetChanged();
    ampPanel.presetChanged();
}

void Vantor_UpperPanel::reset()
{
    filterPanel.reset();
}

void Vantor_UpperPanel::setPopupValDispState (bool on)
{
    oscillatorPanel.setPopupValDispState (on);
    mixerPanel.setPopupValDispState (on);
    filterPanel.setPopupValDispState (on);
    ampPanel.setPopupValDispState (on);
    envPanel.setPopupValDispState (on);
}

void Vantor_UpperPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    background.setColour (baseColor);
    background.repaint();

    for (auto* child : std::initializer_list<ZuGuiBase*> { &oscillatorPanel, &vibratoPanel, &mixerPanel,
                                                           &filterPanel, &ampPanel, &envPanel })
    {
        child->skinMode = skinMode;
        child->colorMapping();
    }
}
