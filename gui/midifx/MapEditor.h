#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/ScaleMapString.h"

#include <array>
#include <vector>

class MidiFxScaleData;

/** The scaler's 12 x 13 map grid: column c is an incoming note c semitones above the root, row k
    (0 at the bottom) the note it becomes, k semitones above the root; at most one cell per column
    is lit, and a column without one drops its notes. A press on a cell lights it, or clears the
    column when it is lit already. Every change is written at once as the "scale_map" text of the
    scale tree (without undo) and handed to the scaler's data model. The shading of the cells on
    black keys follows the root. Message thread only; the three cached paths are rebuilt in place
    before the call that changed them returns. */
class MapEditor : public ZuGuiBase
{
public:
    MapEditor (juce::ValueTree scaleTree, MidiFxScaleData& data);
    ~MapEditor() override;

    /** Reads a scale text into the map; an empty text only repaints. The text itself is handed to
        the data model and stored as "scale_map". */
    void loadScaleMapFromString (const juce::String& text);

    /** Writes the map as "scale_map" and hands it to the data model. */
    void updateValueTree();

    void setCurRoot (int root);
    void initialize();
    /** Re-reads "scale_map" after a whole state was loaded (the default map when it is missing). */
    void presetChanged();

    const ScaleMapString::Map& getMap() const noexcept { return map; }
    /** The cell of column c and row k (0 = bottom); empty before a layout with room for cells. */
    juce::Rectangle<double> cellBounds (int column, int row) const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;

    static constexpr int columns = 12, rows = 13;

private:
    void calcGuiBaseStuff();
    void rebuildBlackKeyPath();
    void rebuildActivePath();
    void rebuildGridPath();
    bool hasCells() const noexcept { return cells.size() == (size_t) (columns * rows); }

    ScaleMapString::Map map = ScaleMapString::identity();
    int curRoot = 0;
    juce::Colour gridColour { 0xff000000 };
    juce::Path gridPath, blackKeyPath, activePath;
    std::vector<juce::Rectangle<double>> cells;   // 13 x column + row, row 0 at the bottom
    std::array<double, columns> columnRight {};
    juce::ValueTree tree;
    MidiFxScaleData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapEditor)
};
