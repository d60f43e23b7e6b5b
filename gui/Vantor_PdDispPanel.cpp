/*
 * Shows an oscillator display under a title, with a selector below that picks which oscillator it
 * draws. The choice is restored from the UI state tree when the panel is built, then passed to the
 * display and written back by oscDispSelButtonClicked(). Layout runs from top to bottom, each part
 * taking its height from what is left.
 */
#include "gui/Vantor_PdDispPanel.h"

namespace
{
using Theme = Vantor_ColorTheme;
constexpr float topShare = 0.03f, sideShare = 0.065f, titleShare = 0.11f, gapShare = 0.045f, selectorShare = 0.9f;
constexpr int minMargin = 2, maxMargin = 8;
} // namespace

Vantor_PdDispPanel::Vantor_PdDispPanel (OscData& oscData, juce::ValueTree uiStateTree)
    : display (oscData, uiStateTree), uiState (uiStateTree)
{
    addAndMakeVisible (display);
    addAndMakeVisible (selector);

    // Must precede the oscDispSelButtonClicked() call below, which reads the selector and would
    // otherwise store its initial choice over the saved one.
    selector.setValue ((float) storedIndex (uiState.getProperty (propertyName)));

    addAndMakeVisible (title);
    title.setLookAndFeel (&labelLook.get());
    title.setText ("Osc Disp", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false, false, false);
    title.getProperties().set ("fontsize", 1.05);
    title.getProperties().set ("fontface", "Medium");
    title.setColour (juce::Label::textColourId, themeColour (Theme::sectionBg).darker (3.0f));

    oscDispSelButtonClicked();
}

Vantor_PdDispPanel::~Vantor_PdDispPanel()
{
    // Detaches the look before the label is destroyed, since JUCE expects no component to be using
    // a LookAndFeel when that is deleted.
    title.setLookAndFeel (nullptr);
}

int Vantor_PdDispPanel::storedIndex (const juce::var& stored)
{
    // Going through text accepts numbers and strings alike: 2.0 and "2" both give 2, and an absent
    // property gives 0.
    const int v = stored.toString().getIntValue();
    return v < 0 ? 0 : juce::jmin (v, PdDispSelectButton::buttonCount - 1);
}

void Vantor_PdDispPanel::oscDispSelButtonClicked()
{
    const int index = selector.getChoice();
    display.setDispOscIndex (index);
    // The null undo manager keeps display choices out of the undo history.
    if (uiState.isValid())
        uiState.setProperty (propertyName, (double) index, nullptr);
}

void Vantor_PdDispPanel::resized()
{
    const auto b = getLocalBounds();
    const int H = b.getHeight() - 4;
    // Clamped to 2..8 pixels but never more than H, so a very low panel gets no negative heights.
    const int top = juce::jmin (juce::jmax (0, H), juce::jlimit (minMargin, maxMargin, (int) (topShare * (float) H)));
    const int side = juce::jlimit (minMargin, maxMargin, (int) (sideShare * (float) b.getWidth()));
    const int c = juce::jmax (0, b.getWidth() - 2 * side);
    const int inner = juce::jmax (0, H - top);

    int y = b.getY() + 2 + top;
    // Each part is capped by what is left. At 100 x 304, inner is 292 and c is 88: title 32, gap
    // 13, display 88, gap 13, which leaves 146 and a selector of 131.
    int left = inner;
    const int titleH = juce::jmin (left, (int) (titleShare * (float) inner));
    title.setBounds (b.getX() + side, y, c, titleH);
    y += titleH; left -= titleH;

    const int gap = juce::jmax (2, (int) (gapShare * (float) inner));
    const int gap1 = juce::jmin (left, gap);
    y += gap1; left -= gap1;

    // Square while the height allows it, otherwise flatter.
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
    // The children get the skin mode before their own mapping, so they do not map with the
    // previous one.
    display.skinMode = skinMode;
    display.colorMapping();
    selector.skinMode = skinMode;
    selector.colorMapping();
    repaint();
}
