/*
 * Shows the curve of one chosen oscillator and keeps that choice in step between the selector, the
 * display and the state tree. A choice made in the selector goes through oscDispSelButtonClicked
 * to the display and then the tree; a change in the tree comes back through
 * valueTreePropertyChanged to the selector and display. A file-wide pointer marks the panel that
 * is following the tree, so that its selector's reports are ignored meanwhile.
 */
#include "gui/osc/Vantor_PdDispPanel.h"

namespace
{
constexpr float topShare = 0.03f, sideShare = 0.065f, titleShare = 0.11f, gapShare = 0.045f, selectorShare = 0.9f;
constexpr int minMargin = 2, maxMargin = 8;

// The panel whose selector is being set from the tree right now (message thread only).
Vantor_PdDispPanel* panelFollowingTree = nullptr;
} // namespace

Vantor_PdDispPanel::Vantor_PdDispPanel (OscData& oscData, juce::ValueTree uiStateTree)
    : display (oscData, uiStateTree), uiState (uiStateTree)
{
    addAndMakeVisible (display);
    addAndMakeVisible (selector);

    selector.setValue ((float) storedIndex (uiState.getProperty (propertyName)));

    addAndMakeVisible (title);
    title.setLookAndFeel (&labelLook.get());
    title.setText ("Osc Disp", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false, false, false);
    title.getProperties().set ("fontsize", 1.05);
    title.getProperties().set ("fontface", "Medium");
    title.setColour (juce::Label::textColourId, themeColour (Theme::sectionBg).darker (3.0f));

    // Brings the display in line with the restored choice and writes the limited index back. The
    // listener is added afterwards, so this write does not call back into the panel.
    oscDispSelButtonClicked();
    uiState.addListener (this);
}

Vantor_PdDispPanel::~Vantor_PdDispPanel()
{
    uiState.removeListener (this);
    title.setLookAndFeel (nullptr);
}

int Vantor_PdDispPanel::storedIndex (const juce::var& stored)
{
    // Going through text accepts numbers and strings alike: 1.0 and "1" both give 1, 7 is limited
    // to 1, and -3 or a missing property gives 0.
    const int v = stored.toString().getIntValue();
    return v < 0 ? 0 : juce::jmin (v, PdDispSelectButton::buttonCount - 1);
}

void Vantor_PdDispPanel::oscDispSelButtonClicked()
{
    if (panelFollowingTree == this)
        return;
    const int index = selector.getChoice();
    // The display is set before the tree because the property change calls the listener
    // synchronously, which then finds both indexes equal and returns.
    display.setDispOscIndex (index);
    if (uiState.isValid())
        uiState.setProperty (propertyName, (double) index, nullptr);
}

void Vantor_PdDispPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A state or preset load rewrites the tree in place; the selector's own writes come back
    // here with the index it already shows and change nothing.
    if (tree != uiState || property != juce::Identifier (propertyName))
        return;
    const int stored = storedIndex (tree.getProperty (property));
    if (stored == selector.getChoice() && stored == display.getDispOscIndex())
        return;
    // While the buttons switch over they report the choice they are leaving; written back, it
    // would undo the load (and start two displays on one tree bouncing it between them).
    const juce::ScopedValueSetter<Vantor_PdDispPanel*> following (panelFollowingTree, this);
    selector.setValue ((float) stored);
    // Must be set directly, since oscDispSelButtonClicked returns early while this panel follows
    // the tree.
    display.setDispOscIndex (stored);
}

void Vantor_PdDispPanel::resized()
{
    const auto b = getLocalBounds();
    const int H = b.getHeight() - 4;
    const int top = juce::jmin (juce::jmax (0, H), juce::jlimit (minMargin, maxMargin, (int) (topShare * (float) H)));
    const int side = juce::jlimit (minMargin, maxMargin, (int) (sideShare * (float) b.getWidth()));
    const int c = juce::jmax (0, b.getWidth() - 2 * side);
    // From here each part takes its height out of what is left, so a short panel squeezes the
    // selector to 0, not below. At 160 by 404, top and side are capped at 8, inner is 392, the
    // title gets 43, each gap 17 and the square display 144; of the remaining 171 the selector
    // takes 153.
    const int inner = juce::jmax (0, H - top);

    int y = b.getY() + 2 + top;
    int left = inner;
    const int titleH = juce::jmin (left, (int) (titleShare * (float) inner));
    title.setBounds (b.getX() + side, y, c, titleH);
    y += titleH; left -= titleH;

    const int gap = juce::jmax (2, (int) (gapShare * (float) inner));
    const int gap1 = juce::jmin (left, gap);
    y += gap1; left -= gap1;

    const int dispH = juce::jmin (left, c);
    display.setBounds (b.getX() + side, y, c, dispH);
    y += dispH; left -= dispH;

    const int gap2 = juce::jmin (left, gap);
    y += gap2; left -= gap2;
    selector.setBounds (b.getX() + side, y, c, (int) (selectorShare * (float) left));
}

void Vantor_PdDispPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::sectionBg);
    title.setColour (juce::Label::backgroundColourId, themeColour (Theme::sectionBg));
    title.setColour (juce::Label::textColourId, themeColour (Theme::displayText));
    display.skinMode = skinMode;
    display.colorMapping();
    selector.skinMode = skinMode;
    selector.colorMapping();
    repaint();
}
