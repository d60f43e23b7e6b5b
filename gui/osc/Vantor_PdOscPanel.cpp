/*
 * Arranges two oscillator units at the sides and, in a middle column, the curve display above the
 * sub oscillator. The layout builds the divider path and keeps it, so updateDrawable can recolour
 * the lines on a theme change without a new layout. Attachments go to the units and the sub panel,
 * while the display panel keeps its choice in the state tree given to the constructor.
 */
#include "gui/osc/Vantor_PdOscPanel.h"

#include "model/SynthGlobalData.h"

namespace
{
constexpr float unitShare = 0.38f, usableShare = 0.99f, gapShare = 0.035f, lowerShare = 0.55f, subGapShare = 0.07f;
constexpr float dividerDarken = 0.5f;
} // namespace

Vantor_PdOscPanel::Vantor_PdOscPanel (SynthGlobalData& global, OscData& oscData, juce::ValueTree uiStateTree)
    : synthData (global), displayPanel (oscData, uiStateTree)
{
    panelBgColor = themeColour (Theme::sectionBg);
    background.setColour (themeColour (Theme::sectionBg));
    background.setOpaque (true);
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, false);
    dividers.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (dividers);
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    addAndMakeVisible (displayPanel);
    addAndMakeVisible (subPanel);
    addAndMakeVisible (background);
    dividers.toBack();
    // The background goes back after the dividers, so they stay visible on top of it.
    background.toBack();
}

Vantor_PdOscPanel::~Vantor_PdOscPanel() = default;

void Vantor_PdOscPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    unit1.setAttachment (state);
    unit2.setAttachment (state);
    subPanel.setAttachment (state);
}

void Vantor_PdOscPanel::initialize()
{
    unit1.initialize();
    unit2.initialize();
    subPanel.initialize();
    // The display's choice is not bound to a parameter here, so it is put back to the first
    // oscillator through its selector.
    displayPanel.selector.setValue (0.0f);
}

void Vantor_PdOscPanel::setPopupValDispState (bool on)
{
    unit1.setPopupValDispState (on);
    unit2.setPopupValDispState (on);
}

void Vantor_PdOscPanel::setXyVal (juce::Point<float> breakpoint, int unitIndex)
{
    // The breakpoint reaches the display only while the voice index is -1; at other times it is
    // dropped, not kept for later.
    if (synthData.currentVoiceIndex.load() == -1)
        displayPanel.display.setXyVal (breakpoint, unitIndex);
}

void Vantor_PdOscPanel::resized()
{
    const auto b = getLocalBounds();
    background.setBounds (b);

    const int W = juce::jmax (0, b.getWidth() - 4);
    const int U = (int) (usableShare * (float) juce::jmax (0, b.getHeight() - 2));
    const int top = b.getY() + 1;
    const int unitW = (int) (unitShare * (float) W);
    unit1.setBounds (b.getX() + 2, top, unitW, U);
    const int unit2W = juce::jmin (unitW, W - unitW);
    unit2.setBounds (b.getX() + 2 + W - unit2W, top, unit2W, U);

    // The middle column takes what the units leave, rounding included. At width 514, W is 510 and
    // each unit 193, so rest is 124, gap 4 and midW 116; the column runs from 199 to 315 and the
    // second unit starts at 319.
    const int rest = juce::jmax (0, W - unitW - unit2W);
    const int gap = juce::jmax (2, (int) (gapShare * (float) rest));
    const int midX = b.getX() + 2 + unitW + gap;
    const int midW = juce::jmax (0, rest - 2 * gap);
    const int lower = (int) (lowerShare * (float) U);
    const int upper = U - lower;

    dividerPath.clear();
    dividerPath.addRectangle ((float) (midX - 1), (float) top, 1.0f, (float) U);
    dividerPath.addRectangle ((float) (midX + midW), (float) top, 1.0f, (float) U);
    dividerPath.addRectangle ((float) midX, (float) (top + upper), (float) midW, 1.0f);

    displayPanel.setBounds (midX + 2, b.getY() + 3, juce::jmax (0, midW - 4), juce::jmax (0, upper - 4));
    const int subW = juce::jmax (0, midW - 6);
    // The gap keeps the sub panel clear of the horizontal divider, yet never exceeds the lower
    // part: a subW of 110 gives 7.
    const int subGap = juce::jmin (lower, juce::jlimit (2, 8, (int) (subGapShare * (float) subW)));
    subPanel.setBounds (midX + 3, top + upper + subGap, subW, juce::jmax (0, lower - subGap));

    updateDrawable();
}

void Vantor_PdOscPanel::updateDrawable()
{
    dividers.setFill (themeColour (Theme::sectionShade).darker (dividerDarken));
    dividers.setPath (dividerPath);
}

void Vantor_PdOscPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    background.setColour (themeColour (Theme::sectionBg));
    // The background is cached as an image, which a repaint renews.
    background.repaint();
    for (auto* child : std::initializer_list<ZuGuiBase*> { &unit1, &unit2, &displayPanel, &subPanel })
    {
        child->skinMode = skinMode;
        child->colorMapping();
    }
    updateDrawable();
    repaint();
}
