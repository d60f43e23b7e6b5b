#pragma once

#include "gui/foundation/ZuGuiBase.h"
#include "gui/midifx/CentreXElementComparator.h"
#include "gui/midifx/ControlPoint.h"
#include "gui/midifx/MyConstrainer.h"

#include <functional>
#include <tuple>
#include <vector>

/** The velocity curve editor. The points live in the curve tree (one child per point, in
    left-to-right order, with "xfactor", "yfactor" and "breakflag"); every edit goes through the
    undo manager as an undo step of its own and addresses a point's child by its place in the
    list, so list and tree keep the same order. The first and last points are break points
    pinned to the left and right edges.

    The curve through the points is sampled into 1,024 values in 0..1 and handed to `onTable`:
    300 ms after the last repaint of an edit, and at once after a rebuild that changes the curve
    (an undo or redo, a unit preset, a reset), so the engine follows it even while the editor is
    hidden. A repaint without an edit, and the rebuild after a whole state was loaded, hand
    nothing over: the table the state brought is the sound, and this editor's sampling at its
    own pixel size (from 2/1029 to 1025/1029 of the width) would replace it with a near copy.
    Message thread only. */
class ZuEnvPointsControlField : public ZuGuiBase,
                                public juce::ComponentListener,
                                public juce::SettableTooltipClient
{
public:
    ZuEnvPointsControlField (juce::ValueTree curveTree, juce::UndoManager& undoManager);
    ~ZuEnvPointsControlField() override;

    /** Two end points and the default children (a straight line, bottom-left to top-right) in one
        undo transaction; the curve tree loses all its properties. Callers lay the points out. */
    void createInitialPoints();
    /** Rebuilds every point from the curve tree (factors held to 0..1), lays them out and hands
        the new table over. The argument is ignored: the editor's own tree is always read. */
    void updateControlPointsWithTree (const juce::ValueTree& = {});
    /** After a whole state was loaded: rebuilds every point from the curve tree and lays them
        out. The table the state brought stays; only a tree without one ("tablestr" empty: a
        document from before tables were saved) gets the table of its points handed over. */
    void showLoadedTree();
    /** After an undo or redo: rebuilds when the tree has children, and hands a table over only
        when the step changed the curve. */
    void undoRedo (bool);
    /** The owner's "Initialize": the two default points again, as one undo transaction. */
    void reset();

    void resized() override;
    void resize_guiBounds() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void timerCallback (int timerID) override;
    void colorMapping() override;
    void updateCompColor() override;
    void visibilityChanged() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    /** The curve sampled at x = (j + 2) / 1029 of the width, j = 0..1023: the curve's height there
        (1 = top), 1 where no part of the curve crosses. */
    static juce::Array<float> sampleTable (const juce::Path& curve, float width, float height);

    /** The curve through point centres (break flag, x, y), corners rounded. */
    static juce::Path buildCurve (const std::vector<std::tuple<bool, float, float>>& centres);

    int getNumPoints() const noexcept { return points.size(); }
    ControlPoint* getPoint (int index) const noexcept { return points[index]; }
    const juce::Array<float>& getTable() const noexcept { return table; }

    std::function<void (juce::Array<float>)> onTable;
    juce::CriticalSection lock;

    static constexpr int tableSize = 1024;
    static constexpr int tableDelayMs = 300;

private:
    ControlPoint* addPoint (bool isBreak, float x, float y);
    ControlPoint* pointAt (juce::Point<int>) const;
    void sortControlPoints();
    std::vector<std::tuple<bool, float, float>> pointCentres() const;
    void drawEnvLine (juce::Graphics&);
    void addingControlCurvePoint (const juce::MouseEvent&, bool isBreak);
    void changeBreakCurvePointAtLocation (juce::Point<int>);
    void updateControlPointAtLocation();
    void rebuildPoints();
    static bool samePoints (const juce::ValueTree&, const juce::ValueTree&);
    void handTableOver (juce::Array<float>);
    void handPendingTableOver();
    void computeTableNow();
    int pointSize() const noexcept;

    CentreXElementComparator comparator;
    juce::OwnedArray<ControlPoint> points;
    ControlPoint* dragged = nullptr;
    juce::Path drawPath, tablePath;
    float lineThickness = 1.0f;
    juce::ValueTree tree;
    juce::UndoManager& undo;
    int dragIndex = -1;
    juce::ComponentDragger dragger;
    MyConstrainer constrainer;
    juce::Array<float> table;
    juce::uint32 lastCurveDrawMs = 0;   // when the curve waiting for its hand-over was last drawn
    bool tableOwed = false;             // an edit changed the curve since the last hand-over
    juce::ValueTree curveOfTable;       // the points the table that plays was taken from or came with

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuEnvPointsControlField)
};
