/*
 * Lays an icon label and a text label side by side and colours both from the theme. A resize first
 * has resize_guiBounds() work out the two rectangles, which then go to the labels. The constructor
 * and updateCompColor() each push a background into both labels, since a label keeps the colour it
 * was given.
 */
#include "gui/shell/Vantor_TooltipPanel.h"

namespace
{
constexpr float insetFactor = 0.13f;        // of the height, around the icon and the text
constexpr float iconGapFactor = 0.7f;       // gap between icon and text, of the icon size
constexpr float textWidthFactor = 0.68f;    // of the strip's width
} // namespace

Vantor_TooltipPanel::Vantor_TooltipPanel()
{
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);

    const juce::Colour background = themeColour (Vantor_ColorTheme::menuBarBg);

    addAndMakeVisible (iconLabel);
    iconLabel.setLookAndFeel (&iconLook.get());
    iconLabel.setEditable (false);
    iconLabel.setColour (juce::Label::backgroundColourId, background);
    iconLabel.setColour (juce::Label::textColourId, juce::Colour (labelTextColour));

    addAndMakeVisible (tooltipText);
    tooltipText.setLookAndFeel (&textLook.get());
    tooltipText.setJustificationType (juce::Justification::centredLeft);
    tooltipText.setColour (juce::Label::backgroundColourId, background);
    tooltipText.setColour (juce::Label::textColourId, juce::Colour (labelTextColour));
}

Vantor_TooltipPanel::~Vantor_TooltipPanel()
{
    // The labels do not own the shared looks, so they let go of them before the members are
    // destroyed.
    iconLabel.setLookAndFeel (nullptr);
    tooltipText.setLookAndFeel (nullptr);
}

void Vantor_TooltipPanel::resized()
{
    resize_guiBounds();
    iconLabel.setBounds (iconRect);
    tooltipText.setBounds (textRect);
}

void Vantor_TooltipPanel::resize_guiBounds()
{
    const auto bounds = getLocalBounds();
    const auto inset = (int) ((float) bounds.getHeight() * insetFactor);
    const auto size = juce::jmax (0, bounds.getHeight() - 2 * inset);

    // At 1204 x 50 the inset is 6 (6.5 cut) and the icon 38 square; the gap is 26, so the text
    // starts at x = 70 and is 818 wide.
    iconRect = { bounds.getX() + inset, bounds.getY() + inset, size, size };
    textRect = { bounds.getX() + inset + size + (int) ((float) size * iconGapFactor), bounds.getY() + inset,
                 juce::jmax (0, (int) ((float) bounds.getWidth() * textWidthFactor)), size };
}

void Vantor_TooltipPanel::updateCompColor()
{
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
    // Until this first runs, the labels keep the menu bar colour from the constructor.
    labelBgColour = themeColour (Vantor_ColorTheme::tooltipLabelBg);
    tooltipText.setColour (juce::Label::backgroundColourId, labelBgColour);
    iconLabel.setColour (juce::Label::backgroundColourId, labelBgColour);
    repaint();
}
