/*
 * Turns the text of a menu item or of the closed box's label into a number and draws it as a row
 * of stars. Both routes end in drawStarRow, which takes its layout from starCells and paints in
 * whatever colour the caller has already set. The box's outline, arrows, font and label bounds
 * come from ZuCLAF_FlatMenu. The star's path is loaded once at construction and copied before each
 * scaling.
 */
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"

#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "resources/icons/ZuIconData.h"

namespace
{
constexpr int labelX = 2;
constexpr float labelMinimumScale = 0.1f;
constexpr int minimumRowPad = 2;
constexpr float rowPadFactor = 0.22f;    // of the height, above and below the stars
constexpr float cellFactor = 0.163f;     // of the width, per star
constexpr int separatorSideInset = 5;
} // namespace

ZuCLAF_StarFlatMenu::ZuCLAF_StarFlatMenu()
    : star (loadStar())
{
}

juce::Path ZuCLAF_StarFlatMenu::loadStar()
{
    juce::Path p;
    // sizeof gives the byte count only for a true array; for a pointer it would give the pointer's
    // size and cut the data short.
    p.loadPathFromData (ZuIconData::starSvgData, sizeof (ZuIconData::starSvgData));
    return p;
}

std::array<juce::Rectangle<int>, 5> ZuCLAF_StarFlatMenu::starCells (juce::Rectangle<int> area)
{
    const auto w = juce::jmax (0, area.getWidth());
    const auto h = area.getHeight();
    // At height 20 the pad is (int) 4.4 = 4, which leaves a row 12 high. Below height 10 the
    // 2-pixel minimum takes over, and a height of 4 or less leaves empty cells.
    const auto pad = juce::jmax (minimumRowPad, (int) (rowPadFactor * (float) h));
    auto row = juce::Rectangle<int> (area.getX(), area.getY() + pad, w, juce::jmax (0, h - 2 * pad));
    // The cells are packed from the left and the rest of the width stays free: at width 100 a cell
    // is 16 wide and the five end at 80.
    const auto cell = (int) (cellFactor * (float) w);

    std::array<juce::Rectangle<int>, 5> cells;
    // removeFromLeft also shrinks the row, so each call returns the cell next to the previous one.
    for (auto& c : cells)
        c = row.removeFromLeft (cell);
    return cells;
}

juce::Rectangle<int> ZuCLAF_StarFlatMenu::separatorLine (juce::Rectangle<int> area)
{
    auto r = juce::Rectangle<int> (area.getX() + separatorSideInset, area.getY(),
                                   juce::jmax (0, area.getWidth() - 2 * separatorSideInset),
                                   juce::jmax (0, area.getHeight()));
    // Removes the part above the line: a height of 9 drops 4 rows and leaves the fifth as the
    // line. With no height the result is empty.
    r.removeFromTop (juce::jmax (0, juce::roundToInt ((float) (r.getHeight() - 1) * 0.5f)));
    return r.removeFromTop (1);
}

juce::Rectangle<int> ZuCLAF_StarFlatMenu::highlightArea (juce::Rectangle<int> area)
{
    return { area.getX() + 1, area.getY() + 1, juce::jmax (0, area.getWidth() - 2),
             juce::jmax (0, area.getHeight() - 2) };
}

void ZuCLAF_StarFlatMenu::drawStarRow (juce::Graphics& g, const juce::Path& starPath,
                                       juce::Rectangle<int> area, int filled)
{
    auto i = 0;

    for (const auto& cell : starCells (area))
    {
        // Counted before the skip below, so a star's number follows its cell. With filled = 3,
        // stars 0 to 2 are filled and 3 and 4 outlined.
        const auto isFilled = i++ < filled;

        if (cell.isEmpty() || starPath.isEmpty())
            continue;

        // scaleToFit changes the path in place, so each cell works on its own copy of the unscaled
        // star.
        auto p = starPath;
        p.scaleToFit ((float) cell.getX(), (float) cell.getY(), (float) cell.getWidth(),
                      (float) cell.getHeight(), true);

        if (isFilled)
            g.fillPath (p);
        else
            g.strokePath (p, juce::PathStrokeType (outlineThickness));
    }
}

void ZuCLAF_StarFlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                             bool isSeparator, bool isActive, bool isHighlighted,
                                             bool, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable*,
                                             const juce::Colour* textColour)
{
    const auto plain = findColour (juce::PopupMenu::textColourId);

    // Handled first, because text without a number would otherwise be drawn as five outlined
    // stars.
    if (isSeparator)
    {
        g.setColour (plain.withAlpha (separatorAlpha));
        g.fillRect (separatorLine (area));
        return;
    }

    const auto colour = textColour != nullptr ? *textColour : plain;

    // An inactive item under the mouse gets no highlight and stays dimmed. While highlighted, an
    // item's own textColour is not used.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (highlightArea (area));
        // Must follow the fill, as drawStarRow paints in the current colour and the stars would
        // otherwise vanish into the highlight.
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : inactiveAlpha));
    }

    drawStarRow (g, star, area, text.getIntValue());
}

void ZuCLAF_StarFlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX,
                                        int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    ZuCLAF_FlatMenu::drawOutlineAndArrows (g, width, height, { buttonX, buttonY, buttonW, buttonH },
                                           box);
}

juce::Font ZuCLAF_StarFlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    return ZuCLAF_FlatMenu::boxFont (*this, box, "SemiBold");
}

void ZuCLAF_StarFlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // drawLabel takes its star row from the label's bounds, so changing them here also moves and
    // resizes the stars.
    label.setBounds (ZuCLAF_FlatMenu::labelBounds (
        box.getWidth(), box.getHeight(),
        WidgetLookFrame::readFloat (box, "arrowsize", ZuCLAF_FlatMenu::defaultArrowSizeFactor), labelX));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (labelMinimumScale);
}

void ZuCLAF_StarFlatMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::ComboBox::textColourId));

    // The label's own position in the box is used as the row's origin inside the label, so the
    // first star keeps 2 pixels clear of the box's outline.
    drawStarRow (g, star, label.getBounds(), label.getText (false).getIntValue());
}
