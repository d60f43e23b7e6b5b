/*
 * Stacks the pitch-bend range panel above the portamento panel and passes skin changes to both.
 * Binding to parameters is left to the owner, which reaches the two public children directly.
 */
#include "gui/shell/PbRangePortPanel.h"

namespace
{
constexpr float rangeFactor = 0.33f;   // range panel, of the inner height
constexpr float portFactor = 0.95f;    // portamento panel, of what the range panel leaves
} // namespace

PbRangePortPanel::PbRangePortPanel()
{
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    addAndMakeVisible (rangePanel);
    addAndMakeVisible (portPanel);
}

PbRangePortPanel::~PbRangePortPanel() = default;

void PbRangePortPanel::setPopupValDispState (bool on)
{
    portPanel.setPopupValDispState (on);
}

void PbRangePortPanel::colorMapping()
{
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    for (auto* child : std::initializer_list<ZuGuiBase*> { &rangePanel, &portPanel })
    {
        // The scheme must be in place before the child maps its colours.
        child->skinMode = skinMode;
        child->colorMapping();
    }
    repaint();
}

void PbRangePortPanel::paint (juce::Graphics& g)
{
    g.fillAll (panelBgColor);
}

void PbRangePortPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int c = juce::jmax (0, H - 4), width = juce::jmax (0, W - 4);
    const int e = juce::jmin ((int) std::floor (rangeFactor * (float) c), c);
    // The lower panel takes 95 % of the remaining height and is set against the bottom, so the
    // rest becomes the gap. At a height of 114, e is 36 and f is 70: the range panel ends at y 38
    // and the portamento panel starts at 42.
    const int f = juce::jmin (c - e, (int) std::floor (portFactor * (float) (c - e)));

    rangePanel.setBounds (2, 2, width, e);
    portPanel.setBounds (2, 2 + c - f, width, f);
}
