/*
 * Joins the range and portamento column and the keyboard area into one page. The constructor hands
 * the parameter state to both sides, binding the two column panels through setAttachment. Later
 * skin changes are passed down to both children, while the popup setting goes to the column alone.
 */
#include "gui/shell/KeyboardPbPortPanel.h"

namespace
{
constexpr float leftFactor = 0.499624f;   // left column width, of the inner height
constexpr float leftInset = 0.1f;         // of the left column
constexpr float columnTop = 0.1f, columnHeight = 0.8f;

juce::Rectangle<int> nearest (float x, float y, float w, float h)
{
    return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (juce::jmax (w, 0.0f)),
             juce::roundToInt (juce::jmax (h, 0.0f)) };
}
} // namespace

KeyboardPbPortPanel::KeyboardPbPortPanel (juce::AudioProcessorValueTreeState& state, VantorKeyboardState& keyboardState)
    : keyboardPanel (state, keyboardState)
{
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    addAndMakeVisible (keyboardPanel);
    addAndMakeVisible (rangePortPanel);
    rangePortPanel.rangePanel.setAttachment (state);
    rangePortPanel.portPanel.setAttachment (state);
}

KeyboardPbPortPanel::~KeyboardPbPortPanel() = default;

void KeyboardPbPortPanel::setPopupValDispState (bool on)
{
    rangePortPanel.setPopupValDispState (on);
}

void KeyboardPbPortPanel::colorMapping()
{
    panelBgColor = themeColour (Vantor_ColorTheme::bottomBg);
    // The scheme is set before colorMapping is called, so the child maps its colours with the new
    // one in place.
    keyboardPanel.skinMode = skinMode;
    keyboardPanel.colorMapping();
    rangePortPanel.skinMode = skinMode;
    rangePortPanel.colorMapping();
    repaint();
}

void KeyboardPbPortPanel::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto c = juce::jmax (H - 4.0f, 0.0f), d = juce::jmax (W - 4.0f, 0.0f);
    // The column's width follows the page height, capped by the width. At 800 x 204, c is 200 and
    // e is 99.92, so the keys start at x 102 and are 696 wide.
    const auto e = juce::jmin (leftFactor * c, d);
    const auto e2 = juce::jmax (e - 4.0f, 0.0f);
    const auto s = juce::jmin (leftInset * e2, e2);

    keyboardPanel.setBounds (nearest (2.0f + e, 2.0f, d - e, c));
    rangePortPanel.setBounds (nearest (4.0f + s, 2.0f + columnTop * c, e2 - s, columnHeight * c));
}
