/*
 * Builds a page of two math units to the right of a narrow column with the labels 1 and 2. The
 * panel keeps no values of its own: setAttachment hands the parameter state to both units, and
 * colorMapping passes the skin mode on to them before it colours the labels. The layout is worked
 * out anew from the current size on each resize.
 */
#include "gui/modulation/Vantor_MathPanel.h"

namespace
{
constexpr float labelColumnFactor = 0.155f, unitWidthFactor = 0.47f, rowFactor = 0.48f, marginFactor = 0.05f;
constexpr float heightMarginFactor = 0.02f, unitInsetFactor = 0.1f;
} // namespace

Vantor_MathPanel::Vantor_MathPanel()
{
    addAndMakeVisible (unit1);
    addAndMakeVisible (unit2);
    for (auto [label, text] : { std::pair { &row1, "1" }, std::pair { &row2, "2" } })
    {
        addAndMakeVisible (*label);
        label->setLookAndFeel (&labelLook.getObject());
        label->setText (text, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        label->getProperties().set ("fontsize", 0.63);
        label->getProperties().set ("fontface", "Medium");
    }
    colorMapping();
}

Vantor_MathPanel::~Vantor_MathPanel()
{
    // The look is shared and reference counted; no label may still point to it when the last
    // holder lets go.
    row1.setLookAndFeel (nullptr);
    row2.setLookAndFeel (nullptr);
}

void Vantor_MathPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    unit1.setAttachment (state);
    unit2.setAttachment (state);
}

void Vantor_MathPanel::colorMapping()
{
    for (auto* unit : { &unit1, &unit2 })
    {
        unit->skinMode = skinMode;
        unit->colorMapping();
    }
    for (auto* label : { &row1, &row2 })
    {
        label->setColour (juce::Label::backgroundColourId, themeColour (Theme::controlBg));
        label->setColour (juce::Label::textColourId, theme->getEntry (Theme::mathColour));
    }
    repaint();
}

void Vantor_MathPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int labelW = (int) (labelColumnFactor * (float) w);
    const int usableH = h - (int) (heightMarginFactor * (float) h);
    const int margin = (int) (marginFactor * (float) usableH);
    const int rowH = (int) (rowFactor * (float) usableH);
    // The margin lies above the first label and below the second, so the two mirror each other: h
    // = 210 gives usableH 206, margin 10 and rowH 98, with labels from 12 to 96 and 110 to 194.
    row1.setBounds (juce::Rectangle<int> (0, margin, labelW, rowH - margin).reduced (2));
    row2.setBounds (juce::Rectangle<int> (0, usableH - rowH, labelW, rowH - margin).reduced (2));

    const int restW = w - labelW - (int) (heightMarginFactor * (float) w);
    const int unitW = (int) (unitWidthFactor * (float) restW);
    const int inset = (int) (unitInsetFactor * (float) usableH);
    const int unitH = juce::jmax (0, usableH - 2 * inset);
    unit1.setBounds (labelW + 2, inset, juce::jmax (0, unitW - 4), unitH);
    // Placed from the right end of the rest, so rounding losses fall into the middle gap: w = 410
    // puts the units at 65 to 220 and 245 to 400.
    unit2.setBounds (labelW + restW - unitW + 2, inset, juce::jmax (0, unitW - 4), unitH);
}
