/*
 * Supplies the rows of one browser list, paints them and reports the row a user picks. The kind
 * given at construction stays constant and decides which vector is read: presetRows for the preset
 * list, itemTexts for the other kinds. The vectors are public and never filled here; no count is
 * cached, yet a JUCE list needs updateContent() to notice added or removed rows. Clicks and
 * selection keys both end in onRowChosen, which may be left empty.
 */
#include "gui/browser/ZuListBoxModel.h"

#include "model/ZuPresetDataBaseRow.h"
#include "model/ZuTextGuard.h"
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"

namespace
{
constexpr int textInset = 5;
constexpr float textHeightFactor = 0.7f, minTextScale = 0.5f;
constexpr float unselectedTextAlpha = 0.5f;

// Rating rows: stars sit in a band inset from top and bottom, one slot each across the row.
constexpr float starInsetFactor = 0.22f, starStepFactor = 0.163f;
constexpr int minStarInset = 2, starsPerRow = 5, firstStarRow = 1, lastStarRow = 6;
constexpr float starOutline = 0.8f;

void drawStars (juce::Graphics& g, int row, int width, int height)
{
    static const juce::Path star = ZuCLAF_StarFlatMenu::loadStar();

    // A row 20 high and 200 wide gives inset 4, star height 12 and step 32, so the slots start at
    // x = 5, 37, 69, 101 and 133.
    const int inset = juce::jmax (minStarInset, (int) (starInsetFactor * (float) height));
    const int starHeight = juce::jmax (0, height - 2 * inset);
    const int step = (int) (starStepFactor * (float) juce::jmax (0, width));
    // Row 1 fills all five stars, row 2 four, and row 6 none.
    const int filled = lastStarRow - row;

    int x = textInset, remaining = juce::jmax (0, width);
    for (int k = 0; k < starsPerRow; ++k)
    {
        const int slot = juce::jmin (step, remaining);
        const auto area = juce::Rectangle<int> (x, inset, slot, starHeight).toFloat();
        x += slot;
        remaining -= slot;

        if (area.isEmpty())
            continue;

        // The static path is shared by all paints, so a copy is scaled to the slot.
        auto shape = star;
        shape.applyTransform (shape.getTransformToScaleToFit (area, true));
        if (k < filled)
            g.fillPath (shape);
        else
            g.strokePath (shape, juce::PathStrokeType (starOutline));
    }
}
} // namespace

ZuListBoxModel::ZuListBoxModel (int listKind) : kind (listKind) {}

int ZuListBoxModel::getNumRows()
{
    return (int) (kind == presetList ? presetRows.size() : itemTexts.size());
}

void ZuListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (selectedRowColour).withAlpha (selectedRowAlpha));

    const auto text = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::Label::textColourId);
    g.setColour (text.withAlpha (selected ? 1.0f : unselectedTextAlpha));

    const int numRows = getNumRows();
    if (numRows == 0)
        return;

    // Keeps the index inside the vector if the list paints a row that no longer exists: row 9 of 4
    // rows draws row 3.
    row = juce::jlimit (0, numRows - 1, row);

    // Row 0 of the rating list, and a row past 6, is drawn as text below.
    if (kind == ratingList && row >= firstStarRow && row <= lastStarRow)
    {
        drawStars (g, row, width, height);
        return;
    }

    // Laying out a text costs time and memory by its length, whatever fits into the row.
    const auto label = vantor::boundedPresetText (kind == presetList ? std::get<0> (presetRows[(size_t) row])
                                                                     : itemTexts[(size_t) row]);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font ("Medium", textHeightFactor * (float) height, juce::Font::bold), label,
                          (float) textInset, 0.0f, (float) width, (float) height,
                          juce::Justification::centredLeft, 1, minTextScale);
    glyphs.draw (g);
}

void ZuListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (onRowChosen)
        onRowChosen (kind, row);
}

void ZuListBoxModel::selectionChangedByKey (juce::ListBox& list)
{
    // A key brings no row number, so it is read back from the list; with several rows selected
    // this is the first.
    if (onRowChosen)
        onRowChosen (kind, list.getSelectedRow());
}

juce::var ZuListBoxModel::getDragSourceDescription (const juce::SparseSet<int>&)
{
    return juce::String();
}
