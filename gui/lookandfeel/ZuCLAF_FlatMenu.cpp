/*
 * Draws a combo box as a flat filled rectangle with a frame and two triangles, and sets up the
 * label that shows its text. JUCE passes drawComboBox the strip right of the label as the button
 * area, so the bounds set in positionComboBoxText also decide where the arrows land. The geometry
 * and font helpers are static and hold no state; settings are read from the box's properties on
 * each call.
 */
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"

#include "gui/lookandfeel/WidgetLookFrame.h"

#include <cmath>

namespace
{
constexpr int labelX = 1;
constexpr float labelMinimumScale = 0.7f;
constexpr float itemFitScale = 0.85f;   // squeeze an item may need before the font shrinks for it

// Arrow corners as fractions of the arrow area; the apex and right edge sit one float step under
// a quarter and 0.67, which keeps their edges on the pixels the boxes were drawn on.
constexpr float leftX = 0.33f;
constexpr float middleX = 0.5f;
constexpr float rightX = 0.66999996f;
constexpr float upperApexY = 0.24999999f;
constexpr float upperBaseY = 0.45f;
constexpr float lowerBaseY = 0.55f;
constexpr float lowerApexY = 0.75f;
} // namespace

// A 120-pixel box at 0.25 gives 30 pixels to the arrows and 90 to the label. A factor above 1
// counts as 1 and leaves a label of width 0. The x shifts the label without narrowing it.
juce::Rectangle<int> ZuCLAF_FlatMenu::labelBounds (int width, int height, float arrowSizeFactor,
                                                   int x)
{
    const auto arrowWidth = juce::roundToInt (juce::jlimit (0.0f, 1.0f, arrowSizeFactor) * (float) width);
    return { x, 0, juce::jmax (0, width - arrowWidth), juce::jmax (0, height) };
}

int ZuCLAF_FlatMenu::fontPointHeight (float fontSizeFactor, int height)
{
    // Height 24 at 0.6 is 14.4, rounded to 14. The limit comes before the rounding so that a huge
    // factor can't overflow the int; a NaN or infinite product gives 0.
    const auto h = fontSizeFactor * (float) height;
    return std::isfinite (h) ? juce::roundToInt (juce::jlimit (0.0f, 10000.0f, h)) : 0;
}

juce::Font ZuCLAF_FlatMenu::boxFont (juce::LookAndFeel& look, juce::ComboBox& box,
                                     const juce::String& defaultFace)
{
    const auto points = fontPointHeight (
        WidgetLookFrame::readFloat (box, "fontsize", defaultFontSizeFactor), box.getHeight());
    return WidgetLookFrame::fontWithPointHeight (
        look, WidgetLookFrame::readText (box, "fontface", defaultFace), (float) points);
}

juce::Rectangle<int> ZuCLAF_FlatMenu::innerBox (int width, int height)
{
    return { 1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2) };
}

ZuCLAF_FlatMenu::Arrows ZuCLAF_FlatMenu::arrows (juce::Rectangle<float> a)
{
    const auto at = [a] (float fx, float fy)
    { return juce::Point<float> (a.getX() + fx * a.getWidth(), a.getY() + fy * a.getHeight()); };

    // For an area 30 wide and 20 high at (100, 0), the apexes are (115, 5) and (115, 15), the
    // bases lie at y 9 and 11, and their ends at about x 109.9 and 120.1.
    return { at (middleX, upperApexY), at (rightX, upperBaseY), at (leftX, upperBaseY),
             at (middleX, lowerApexY), at (rightX, lowerBaseY), at (leftX, lowerBaseY) };
}

void ZuCLAF_FlatMenu::drawOutlineAndArrows (juce::Graphics& g, int width, int height,
                                            juce::Rectangle<int> arrowArea, juce::ComboBox& box)
{
    const auto inner = innerBox (width, height);

    if (! inner.isEmpty())
    {
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));
        g.drawRect (inner, 1);
    }

    // With no arrow area (an "arrowsize" of 0) the arrows would lie outside the box.
    if (arrowArea.getWidth() <= 0 || arrowArea.getHeight() <= 0)
        return;

    const auto a = arrows (arrowArea.toFloat());
    juce::Path path;
    path.addTriangle (a.upperApex, a.upperRight, a.upperLeft);
    path.addTriangle (a.lowerApex, a.lowerRight, a.lowerLeft);

    // The alpha is multiplied, not set, so an arrow colour that is already translucent still dims
    // in proportion.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId)
                     .withMultipliedAlpha (box.isEnabled() ? 1.0f : disabledArrowAlpha));
    g.fillPath (path);
}

void ZuCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX,
                                    int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto inner = innerBox (width, height);

    if (! inner.isEmpty())
    {
        g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
        g.fillRect (inner);
    }

    // The fill must come before this call, or it would cover the frame and the arrows.
    drawOutlineAndArrows (g, width, height, { buttonX, buttonY, buttonW, buttonH }, box);
}

juce::Font ZuCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    return boxFont (*this, box, "SemiBold");
}

void ZuCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto bounds = labelBounds (box.getWidth(), box.getHeight(),
                                     WidgetLookFrame::readFloat (box, "arrowsize", defaultArrowSizeFactor), labelX);
    label.setBounds (bounds);
    // Every item must read in full once chosen, so the font fits the widest of them.
    juce::StringArray items (box.getText());
    // The current text is already in the list, as it need not match an item. Items added to the
    // box later count only when this method runs again.
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i));
    // The width that counts is the label's inside its border. With 0.85 here and 0.7 as the
    // label's own minimum, the label can still squeeze a little further before it cuts text short.
    label.setFont (WidgetLookFrame::shrunkToFit (getComboBoxFont (box), items,
                                                 (float) getLabelBorderSize (label).subtractedFrom (bounds).getWidth(),
                                                 itemFitScale));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (labelMinimumScale);
}
