/*
 * Shows and edits a map with one entry per column, a row number or -1 for none. Loading runs from
 * text to map, and editing from map to text; either way the text ends up in both the tree and the
 * data model. Layout fills the cell rectangles, and the grid, black-key and active paths are
 * cached from them. Since paint only draws those paths, code that changes the map, the root or the
 * size must rebuild the matching path before it repaints.
 */
#include "gui/midifx/MapEditor.h"

#include "midifx/MidiFxScaleData.h"

namespace
{
const juce::Identifier scaleMapId { "scale_map" };
constexpr std::array<bool, 12> blackPitchClass { false, true, false, true, false, false,
                                                 true, false, true, false, true, false };
constexpr int bodyRole = 32, accentRole = 24;

// The second modulo brings negative input into range: -1 becomes 11, and 13 becomes 1.
bool isBlack (int pitchClass) { return blackPitchClass[(size_t) (((pitchClass % 12) + 12) % 12)]; }
} // namespace

MapEditor::MapEditor (juce::ValueTree scaleTree, MidiFxScaleData& d) : tree (scaleTree), data (d)
{
    // There are no cells yet, so the path rebuilds inside this call return early and the first
    // layout with room makes the paths.
    loadScaleMapFromString (tree.hasProperty (scaleMapId) ? tree[scaleMapId].toString()
                                                          : ScaleMapString::format (ScaleMapString::identity()));
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

MapEditor::~MapEditor()
{
    stopTimer (0);
    // The last write goes through the data reference, so the data model has to outlive this
    // editor.
    updateValueTree();
}

juce::Rectangle<double> MapEditor::cellBounds (int column, int row) const
{
    if (! hasCells() || column < 0 || column >= columns || row < 0 || row >= rows)
        return {};
    // Cells are stored column by column, 13 to a column: column 2, row 5 is index 31.
    return cells[(size_t) (rows * column + row)];
}

void MapEditor::loadScaleMapFromString (const juce::String& text)
{
    if (text.isNotEmpty())
    {
        ScaleMapString::parseInto (text, map);
        data.setNewScaleWithString (text);
        rebuildBlackKeyPath();
        rebuildActivePath();
        if (tree.isValid())
            tree.setProperty (scaleMapId, text, nullptr);
    }
    repaint();
}

void MapEditor::updateValueTree()
{
    const auto text = ScaleMapString::format (map);
    // An invalid tree cannot hold properties; the data model still gets the text.
    if (tree.isValid())
        tree.setProperty (scaleMapId, text, nullptr);
    data.setNewScaleWithString (text);
}

void MapEditor::setCurRoot (int root)
{
    // Map entries are relative to the root, so a new root moves only the shading and leaves map,
    // tree and data model alone.
    curRoot = juce::jlimit (0, 11, root);
    rebuildBlackKeyPath();
    repaint();
}

void MapEditor::initialize()
{
    map = ScaleMapString::identity();
    rebuildActivePath();
    updateValueTree();
    repaint();
}

void MapEditor::presetChanged()
{
    loadScaleMapFromString (tree.getProperty (scaleMapId, ScaleMapString::format (ScaleMapString::identity()))
                                .toString());
}

void MapEditor::mouseDown (const juce::MouseEvent& e)
{
    if (! hasCells())
        return;

    const auto px = e.getPosition().x, py = e.getPosition().y;
    auto column = -1;
    // Only right edges are compared, so a press in the margin left of the grid yields column 0 and
    // is then turned away by the row test.
    for (int c = 0; c < columns && column < 0; ++c)
        if ((double) px <= columnRight[(size_t) c])
            column = c;

    auto row = -1;
    if (column >= 0)
        for (int k = rows - 1; k >= 0 && row < 0; --k)
        {
            const auto& r = cells[(size_t) (rows * column + k)];
            if (r.getX() <= px && px < r.getRight() && r.getY() <= py && py < r.getBottom())
                row = k;
        }

    if (row >= 0)
    {
        auto& entry = map[(size_t) column];
        // With a column at 4, a press on row 7 makes it 7, and a second press there makes it -1.
        // Overwriting the single entry is what keeps a column to one lit cell.
        entry = entry == row ? -1 : row;
        rebuildActivePath();
        repaint();
    }
    // This also runs when the press hit no cell, writing the unchanged map again.
    updateValueTree();
}

void MapEditor::paint (juce::Graphics& g)
{
    const auto body = themeColour (bodyRole);
    g.fillAll (body);

    if (! gridPath.isEmpty())
    {
        g.setColour (gridColour);
        g.strokePath (gridPath, juce::PathStrokeType (0.7f));
    }
    // Drawing order matters: the shading covers grid lines, and the lit cells go on top of both.
    if (! blackKeyPath.isEmpty())
    {
        g.setColour (body.darker (0.8f));
        g.fillPath (blackKeyPath);
    }
    if (! activePath.isEmpty())
    {
        auto lit = skinMode == 0 ? body.brighter (3.5f)
                                 : skinMode == 11 ? themeColour (accentRole).brighter (0.1f) : body.brighter (2.5f);
        g.setColour (isEnabled() ? lit : lit.darker (0.43f));
        g.fillPath (activePath);
    }
}

void MapEditor::resized()
{
    calcGuiBaseStuff();
}

void MapEditor::timerCallback (int timerID)
{
    if (timerID != 0)
        return;
    // Timer 0 works as a one-shot: it stops itself, then writes the map.
    stopTimer (0);
    updateValueTree();
}

void MapEditor::colorMapping()
{
    // The grid colour is cached while paint reads the body colour afresh, so a theme change must
    // come through here.
    gridColour = themeColour (bodyRole).darker (0.5f);
    repaint();
}

void MapEditor::calcGuiBaseStuff()
{
    cells.clear();
    const auto bounds = getLocalBounds().toDouble();
    // The factors are 1/12 and 1/13, applied inside a one-pixel margin. A 242 x 262 area gives
    // cells of about 20 x 20.
    const auto cw = juce::jmax (bounds.getWidth() - 2.0, 0.0) * 0.0833333333;
    const auto ch = juce::jmax (bounds.getHeight() - 2.0, 0.0) * 0.07692307692;

    if (cw > 0.0 && ch > 0.0)
        for (int c = 0; c < columns; ++c)
            for (int k = 0; k < rows; ++k)
                cells.emplace_back (bounds.getX() + 1.0 + c * cw, bounds.getY() + 1.0 + (rows - 1 - k) * ch, cw, ch);

    // Without room the column edges and the cached paths keep the last layout that had cells.
    if (hasCells())
        for (int c = 0; c < columns; ++c)
            columnRight[(size_t) c] = cells[(size_t) (rows * c)].getRight();

    if (bounds.getWidth() > 0.0 && bounds.getHeight() > 0.0)
    {
        rebuildGridPath();
        rebuildBlackKeyPath();
        rebuildActivePath();
    }
}

void MapEditor::rebuildGridPath()
{
    const auto b = getLocalBounds().toFloat();
    gridPath.clear();
    gridPath.addRectangle (b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f),
                           juce::jmax (b.getHeight() - 2.0f, 0.0f));
    if (! hasCells())
        return;

    // The frame supplies the outer edges, so only the 12 inner horizontal and 11 inner vertical
    // lines are added, each running from the first cell to the last.
    for (int k = 0; k < rows - 1; ++k)
    {
        const auto from = cells[(size_t) k].toFloat(), to = cells[(size_t) (rows * (columns - 1) + k)].toFloat();
        gridPath.addLineSegment ({ from.getTopLeft(), to.getTopRight() }, 0.5f);
    }
    for (int c = 0; c < columns - 1; ++c)
    {
        const auto bottom = cells[(size_t) (rows * c)].toFloat(), top = cells[(size_t) (rows * c + rows - 1)].toFloat();
        gridPath.addLineSegment ({ bottom.getBottomRight(), top.getTopRight() }, 0.5f);
    }
}

void MapEditor::rebuildBlackKeyPath()
{
    if (! hasCells())
        return;
    blackKeyPath.clear();
    for (int c = 0; c < columns; ++c)
        for (int k = 0; k < rows; ++k)
            if (isBlack (c + curRoot) && isBlack (curRoot + k))
                blackKeyPath.addRectangle (cells[(size_t) (rows * c + k)].toFloat());
}

void MapEditor::rebuildActivePath()
{
    if (! hasCells())
        return;
    activePath.clear();
    for (int c = 0; c < columns; ++c)
        if (map[(size_t) c] >= 0)
        {
            // An entry above 12 is drawn in the top row, while the map keeps its value. The
            // one-pixel inset leaves the grid lines visible around a lit cell.
            const auto r = cells[(size_t) (rows * c + juce::jmin (map[(size_t) c], rows - 1))].toFloat();
            activePath.addRectangle (r.getX() + 1.0f, r.getY() + 1.0f, juce::jmax (r.getWidth() - 2.0f, 0.0f),
                                     juce::jmax (r.getHeight() - 2.0f, 0.0f));
        }
}
