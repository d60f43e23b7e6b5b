/*
 * Edits a curve through draggable control points and turns it into a table of sampled levels for
 * the onTable callback. The value tree holds the lasting curve, with one child per point in
 * left-to-right order, and the point components mirror it by list position. Edits change both
 * sides and mark a table as owed; painting then sorts the points, draws the curve and restarts a
 * timer that samples it once drawing has gone quiet. Resets, and undo steps that change the
 * points, sample at once. Heights run downwards in the tree and on screen, but upwards in the
 * table.
 */
#include "gui/midifx/ZuEnvPointsControlField.h"

#include <cmath>

namespace
{
const juce::Identifier xId { "xfactor" }, yId { "yfactor" }, breakId { "breakflag" };
constexpr int curveRole = 24;
constexpr float cornerRadius = 4.0f;
constexpr float unlaidSize = 1029.0f;   // the field size a table is taken at before any layout

float readFactor (const juce::ValueTree& child, const juce::Identifier& id)
{
    // Reading through text accepts numbers and strings alike. A missing property gives 0, and 1.7
    // is held to 1.
    const auto v = child[id].toString().getFloatValue();
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

juce::ValueTree makePointChild (const juce::String& type, float x, float y, bool isBreak)
{
    juce::ValueTree child (type);
    // The child belongs to no tree yet, so nothing is recorded here; the undoable step is adding
    // it.
    child.setProperty (xId, (double) x, nullptr);
    child.setProperty (yId, (double) y, nullptr);
    child.setProperty (breakId, isBreak, nullptr);
    return child;
}
} // namespace

ZuEnvPointsControlField::ZuEnvPointsControlField (juce::ValueTree curveTree, juce::UndoManager& um)
    : tree (curveTree), undo (um)
{
    // Gives the table its full length before any curve has been sampled.
    table.insertMultiple (0, 0.0f, tableSize);
    drawPath.preallocateSpace (2000);
    setTooltip ("Right-click a blank space, adding a control point.  Right-click a control point, break > curve > delete");

    // Defaults are written only into an empty tree; the call below then rebuilds the points from
    // whatever the tree holds.
    if (tree.isValid() && tree.getNumChildren() == 0)
        createInitialPoints();
    if (tree.isValid())
        updateControlPointsWithTree (tree);
}

ZuEnvPointsControlField::~ZuEnvPointsControlField()
{
    // The timer and the point listeners go first, so no callback arrives while the members are
    // being destroyed.
    stopTimer (0);
    for (auto* p : points)
        p->removeComponentListener (this);
}

// A tenth of the height, truncated: 205 gives 20. Placing a point and reading its centre back both
// use this size, so they must change together.
int ZuEnvPointsControlField::pointSize() const noexcept
{
    return (int) (0.1f * (float) getHeight());
}

// Appends the point without bounds or sorting. The caller sets its bounds, and sortControlPoints()
// brings it into order later.
ControlPoint* ZuEnvPointsControlField::addPoint (bool isBreak, float x, float y)
{
    auto* p = points.add (new ControlPoint());
    addAndMakeVisible (p);
    p->setBreakPointFlag (isBreak);
    p->baseColour = baseColor;
    p->xFactor = x;
    p->yFactor = y;
    p->addComponentListener (this);
    return p;
}

void ZuEnvPointsControlField::createInitialPoints()
{
    // The left end sits at the bottom and the right end at the top, so the default table rises
    // from about 0 to about 1.
    addPoint (true, 0.0f, 1.0f)->edgeMode = 0;
    addPoint (true, 1.0f, 0.0f)->edgeMode = 1;

    juce::ValueTree defaults ("wsshape");
    defaults.appendChild (makePointChild ("point1", 0.0f, 1.0f, true), nullptr);
    defaults.appendChild (makePointChild ("point2", 1.0f, 0.0f, true), nullptr);

    undo.beginNewTransaction();
    tree.removeAllChildren (&undo);
    // Copies properties as well as children. The defaults have no properties, so those on the
    // tree's root are removed; its type stays.
    tree.copyPropertiesAndChildrenFrom (defaults, &undo);
}

void ZuEnvPointsControlField::updateControlPointsWithTree (const juce::ValueTree&)
{
    rebuildPoints();
    computeTableNow();
}

// A state that brings its own table keeps it: nothing is sampled and onTable isn't called. The
// tree is still copied, so that a later undoRedo() can tell whether the points differ from the
// loaded ones.
void ZuEnvPointsControlField::showLoadedTree()
{
    rebuildPoints();
    if (tree.isValid() && tree["tablestr"].toString().isEmpty())
        computeTableNow();
    else
        curveOfTable = tree.createCopy();   // the state's table came with these points
}

void ZuEnvPointsControlField::rebuildPoints()
{
    {
        const juce::ScopedLock sl (lock);
        const auto copy = tree.createCopy();
        const auto n = copy.getNumChildren();
        // The list owns the points, so the drag pointer is dropped before clear() deletes its
        // target.
        dragged = nullptr;
        dragIndex = -1;
        points.clear();

        for (int i = 0; i < n; ++i)
        {
            const auto child = copy.getChild (i);
            // A live bool and the text "1" from a saved state both read as 1 this way.
            auto* p = addPoint (child[breakId].toString().getIntValue() != 0, readFactor (child, xId),
                                readFactor (child, yId));
            // The outer points are always breaks, whatever the tree says, which anchors the curve
            // at both ends. A lone point counts as the left end.
            if (i == 0)
            {
                p->edgeMode = 0;
                p->setBreakPointFlag (true);
            }
            else if (i == n - 1)
            {
                p->edgeMode = 1;
                p->setBreakPointFlag (true);
            }
        }
        // Places the new points from their factors; until then they have no bounds from which
        // centres could be read.
        resized();
    }
    // The points now show the tree: an edit of the points before it is gone with them.
    tableOwed = false;
    stopTimer (0);
    repaint();
}

void ZuEnvPointsControlField::undoRedo (bool)
{
    if (tree.getNumChildren() == 0)
        return;

    // An undo or redo of something else (a knob, a rack) leaves the curve as it is: the table
    // that plays stays, which may be a loaded preset's own rather than this editor's sampling.
    const bool curveChanged = ! samePoints (tree, curveOfTable);
    rebuildPoints();
    if (curveChanged)
        computeTableNow();
}

// Compares the children in order, with their properties, but not the properties of the root. A
// changed table text alone therefore doesn't count as a changed curve.
bool ZuEnvPointsControlField::samePoints (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! a.getChild (i).isEquivalentTo (b.getChild (i)))
            return false;
    return true;
}

void ZuEnvPointsControlField::reset()
{
    {
        const juce::ScopedLock sl (lock);
        dragged = nullptr;
        dragIndex = -1;
        points.clear();
        createInitialPoints();
        resize_guiBounds();
    }
    repaint();
    // Sampling comes after the scope above has ended, so reset() itself no longer holds the lock
    // when onTable runs.
    computeTableNow();
}

void ZuEnvPointsControlField::resized()
{
    resize_guiBounds();
}

// Bounds are centred on the point's factors. In a 400 by 200 field a point is 20 wide, so factors
// (0.5, 0.25) put its corner at (190, 40), and the bottom-left end at (-10, 190) hangs half
// outside.
void ZuEnvPointsControlField::resize_guiBounds()
{
    const auto w = getWidth(), h = getHeight();
    const auto s = pointSize();
    lineThickness = juce::jmax (1.0f, 0.017f * (float) h);

    for (auto* p : points)
        p->setBounds ((int) ((float) w * p->xFactor) - s / 2, (int) ((float) h * p->yFactor) - s / 2, s, s);
}

// Where points overlap, the first in list order wins.
ControlPoint* ZuEnvPointsControlField::pointAt (juce::Point<int> pos) const
{
    for (auto* p : points)
        if (p->getBounds().contains (pos))
            return p;
    return nullptr;
}

void ZuEnvPointsControlField::mouseDown (const juce::MouseEvent& e)
{
    // Entries are addressed by list position, so the list must be in centre order now even when
    // no paint has sorted it since the last edit.
    sortControlPoints();
    const auto pos = e.getEventRelativeTo (this).getPosition();
    auto* hit = pointAt (pos);
    const auto right = e.mods.isRightButtonDown() || juce::ModifierKeys::currentModifiers.isRightButtonDown();

    // A right click on a point steps it from break to curve to deleted, and on blank space it adds
    // a break point. It returns before any drag is set up.
    if (right)
    {
        if (hit != nullptr)
        {
            if (points.size() > 1)
                changeBreakCurvePointAtLocation (pos);
        }
        else
            addingControlCurvePoint (e, true);
        return;
    }

    dragged = hit;
    // This index also names the point's child in the tree. It is kept for the whole drag, because
    // repaints may re-sort the list while the tree stays put until the mouse is released.
    dragIndex = hit != nullptr ? points.indexOf (hit) : -1;
    if (hit != nullptr)
    {
        constrainer.edgeMode = hit->edgeMode;
        dragger.startDraggingComponent (hit, e.getEventRelativeTo (hit));
    }
}

void ZuEnvPointsControlField::mouseDrag (const juce::MouseEvent& e)
{
    // A point just added by a right click is held in `dragged` but has no index, so moving the
    // mouse before release doesn't drag it.
    if (dragged != nullptr && dragIndex >= 0)
    {
        // Marks the edit so that the repaint caused by the move starts the table timer.
        tableOwed = true;
        dragger.dragComponent (dragged, e.getEventRelativeTo (dragged), &constrainer);
    }
}

void ZuEnvPointsControlField::mouseUp (const juce::MouseEvent&)
{
    updateControlPointAtLocation();
    dragged = nullptr;
    dragIndex = -1;
}

void ZuEnvPointsControlField::updateControlPointAtLocation()
{
    if (dragged == nullptr || dragIndex < 0)
        return;

    const auto s = (float) pointSize();
    // A drag moves only the component; here its pixel centre becomes factors again, ready for the
    // tree.
    dragged->updatePosFactor (juce::Point<float> ((float) dragged->getX() + s * 0.5f, (float) dragged->getY() + s * 0.5f));
    const auto x = dragged->xFactor;

    if (dragIndex < tree.getNumChildren())
    {
        // The property changes and the move further down share this transaction, so one undo takes
        // back the whole drag.
        undo.beginNewTransaction();
        auto child = tree.getChild (dragIndex);
        child.setProperty (xId, (double) x, &undo);
        child.setProperty (yId, (double) dragged->yFactor, &undo);
        child.setProperty (breakId, dragged->breakFlag, &undo);
    }

    // The list is in centre order again after the repaints of the drag; the tree follows it.
    sortControlPoints();
    auto target = -1;
    // Finds the first point at or right of the dragged one. If child 1 of five has passed two
    // neighbours, the target is 3 and the child moves from 1 to 3.
    for (int i = 0; i < points.size() && target < 0; ++i)
        if (points[i]->xFactor >= x)
            target = i;
    if (target < 0)
        return;
    // Inner points never take the places of the two ends: one dropped at the same x as the left
    // end goes to 1 instead of 0, and one that would land last goes just before the last.
    if (target == 0 && dragged->edgeMode != 0)
        target = 1;
    else if (target == 0 && points.size() == 1)
        return;
    if (target == points.size() - 1 && dragged->edgeMode != 1)
        target = points.size() - 2;

    if (dragIndex < tree.getNumChildren() && target >= 0 && target < tree.getNumChildren())
        tree.moveChild (dragIndex, target, &undo);
}

void ZuEnvPointsControlField::addingControlCurvePoint (const juce::MouseEvent& e, bool isBreak)
{
    // A tree emptied from outside gets its two end points back first, as a new editor does, so
    // the new point always has its own child.
    if (tree.isValid() && tree.getNumChildren() == 0)
    {
        points.clear();
        createInitialPoints();
        resize_guiBounds();
    }

    tableOwed = true;
    auto* p = addPoint (isBreak, 0.0f, 1.0f);
    p->updatePosFactor (e.getEventRelativeTo (this).position);
    dragged = p;

    // The new point is last in the list, so the loop looks at the others, which mouseDown() has
    // sorted. With points at 0, 0.4 and 1, a new one at 0.6 stops at index 2 and its child is
    // inserted there.
    const auto n = points.size();
    const auto f = p->xFactor;
    auto l = 0;
    for (int i = 0; i < n - 1; ++i)
        if (f < points[i]->xFactor)
        {
            l = i == 0 ? 1 : (i == n - 1 ? n - 2 : i);
            break;
        }

    // A point is added by a click of its own: its own undo step, as every other edit here, so
    // one undo never also takes back the edit before it.
    if (0 < l && l < n - 1)
    {
        undo.beginNewTransaction();
        // The type name may repeat among the children, since they are found by position.
        tree.addChild (makePointChild ("point1", f, p->yFactor, isBreak), l, &undo);
    }

    const auto s = pointSize();
    p->setBounds (proportionOfWidth (f) - s / 2, proportionOfHeight (p->yFactor) - s / 2, s, s);
    dragIndex = -1;
    repaint();
}

void ZuEnvPointsControlField::changeBreakCurvePointAtLocation (juce::Point<int> pos)
{
    auto* hit = pointAt (pos);
    if (hit == nullptr || hit->edgeMode != 2)
        return;

    // Taken before the point is removed, as its index can't be looked up afterwards.
    const auto a = points.indexOf (hit);
    tableOwed = true;
    if (hit->breakFlag)
    {
        hit->setBreakPointFlag (false);
        undo.beginNewTransaction();
        if (a < tree.getNumChildren())
            tree.getChild (a).setProperty (breakId, false, &undo);
    }
    else
    {
        if (dragged == hit)
            dragged = nullptr;
        // removeObject() deletes the point, so the listener and the drag pointer are let go
        // beforehand.
        hit->removeComponentListener (this);
        points.removeObject (hit);
        undo.beginNewTransaction();
        if (a < tree.getNumChildren())
            tree.removeChild (a, &undo);
    }
    repaint();
}

// Keeps points that compare equal in their present order, then forces the two ends to the outside.
// Without that last step an inner point at the same x as an end could take its place, and list
// positions would no longer match the tree's children.
void ZuEnvPointsControlField::sortControlPoints()
{
    if (points.size() > 1)
        points.sort (comparator, true);

    if (points.size() > 0 && points.getFirst()->edgeMode != 0)
        for (int i = 0; i < points.size(); ++i)
            if (points[i]->edgeMode == 0)
            {
                points.move (i, 0);
                break;
            }
    if (points.size() > 0 && points.getLast()->edgeMode != 1)
        for (int i = 0; i < points.size(); ++i)
            if (points[i]->edgeMode == 1)
            {
                points.move (i, points.size() - 1);
                break;
            }
}

std::vector<std::tuple<bool, float, float>> ZuEnvPointsControlField::pointCentres() const
{
    std::vector<std::tuple<bool, float, float>> centres;
    const auto s = (float) pointSize();
    for (auto* p : points)
        centres.emplace_back (p->breakFlag, (float) p->getX() + s * 0.5f, (float) p->getY() + s * 0.5f);
    return centres;
}

// A break point is reached by a straight line; any other point bends the curve towards itself
// without lying on it. Between two curve points at (50, 0) and (80, 40) the first arc ends at
// their midpoint, (65, 20), where the next begins in the same direction, so no kink appears. The
// last point is always reached exactly.
juce::Path ZuEnvPointsControlField::buildCurve (const std::vector<std::tuple<bool, float, float>>& centres)
{
    juce::Path path;
    if (centres.empty())
        return path;

    path.startNewSubPath (std::get<1> (centres.front()), std::get<2> (centres.front()));
    for (size_t i = 0; i < centres.size(); ++i)
    {
        const auto [isBreak, x, y] = centres[i];
        if (isBreak || i + 1 == centres.size())
        {
            path.lineTo (x, y);
            continue;
        }
        const auto [nextBreak, nx, ny] = centres[i + 1];
        if (nextBreak)
            path.quadraticTo (x, y, nx, ny);
        else
            path.quadraticTo (x, y, (x + nx) * 0.5f, (y + ny) * 0.5f);
    }
    return path.createPathWithRoundedCorners (cornerRadius);
}

juce::Array<float> ZuEnvPointsControlField::sampleTable (const juce::Path& curve, float width, float height)
{
    juce::Array<float> values;
    // A column the curve doesn't cross keeps the value 1.
    values.insertMultiple (0, 1.0f, tableSize);
    // Written this way round, the test also turns away sizes that are not numbers.
    if (! (width > 0.0f) || ! (height > 0.0f))
        return values;

    std::vector<juce::Line<float>> segments;
    for (juce::PathFlatteningIterator it (curve, {}, juce::Path::defaultToleranceForTesting); it.next();)
        segments.emplace_back (it.x1, it.y1, it.x2, it.y2);

    // The samples start two steps in from the left and end four steps before the right, so no
    // probe falls exactly on an end point.
    const auto step = width / (float) (tableSize + 5);
    for (int j = 0; j < tableSize; ++j)
    {
        const auto x = (float) (j + 2) * step;
        const juce::Line<float> probe (x, 0.0f, x, height);
        for (const auto& segment : segments)
        {
            juce::Point<float> hit;
            if (segment.intersects (probe, hit))
            {
                // Screen height is turned over here: a hit a quarter of the way down gives 0.75.
                // The first segment hit along the path decides, even if the curve crosses the
                // column again.
                const auto ratio = hit.y / height;
                values.set (j, ratio > 1.0f ? 0.0f : juce::jmin (1.0f, 1.0f - ratio));
                break;
            }
        }
    }
    return values;
}

void ZuEnvPointsControlField::drawEnvLine (juce::Graphics& g)
{
    const auto centres = pointCentres();
    if (centres.empty())
        return;

    drawPath = buildCurve (centres);
    g.setColour (themeColour (curveRole).brighter (0.1f));
    g.strokePath (drawPath, juce::PathStrokeType (lineThickness));
    tablePath = drawPath;
    // A repaint for another reason, such as new colours, stops here, so it can't replace a table
    // that came with a preset.
    if (! tableOwed)
        return;
    lastCurveDrawMs = juce::Time::getMillisecondCounter();
    // Each repaint during an edit starts the wait afresh, so a continuous drag doesn't sample on
    // every frame.
    startTimer (0, tableDelayMs);
}

void ZuEnvPointsControlField::paint (juce::Graphics& g)
{
    sortControlPoints();
    drawEnvLine (g);
}

void ZuEnvPointsControlField::timerCallback (int timerID)
{
    if (timerID != 0)
        return;

    // The framework's timer thread can fire a restarted timer early (it counts time from its own
    // last wake-up), so the quiet time since the last drawn curve is checked here.
    const auto quietMs = (int) (juce::Time::getMillisecondCounter() - lastCurveDrawMs);
    if (quietMs < tableDelayMs)
    {
        startTimer (0, tableDelayMs - quietMs);
        return;
    }
    handPendingTableOver();
}

void ZuEnvPointsControlField::handPendingTableOver()
{
    stopTimer (0);
    handTableOver (sampleTable (tablePath, (float) getWidth(), (float) getHeight()));
}

void ZuEnvPointsControlField::computeTableNow()
{
    // Taken from the points as they stand, without waiting for a paint: an editor that has never
    // been laid out samples a field of its own size.
    const auto laidOut = getWidth() > 0 && getHeight() > 0;
    std::vector<std::tuple<bool, float, float>> centres;
    if (laidOut)
    {
        sortControlPoints();
        centres = pointCentres();
    }
    else
        for (auto* p : points)
            centres.emplace_back (p->breakFlag, p->xFactor * unlaidSize, p->yFactor * unlaidSize);

    // Without points the previous table stays in place.
    if (centres.empty())
        return;

    stopTimer (0);
    tablePath = buildCurve (centres);
    handTableOver (sampleTable (tablePath, laidOut ? (float) getWidth() : unlaidSize,
                                laidOut ? (float) getHeight() : unlaidSize));
}

// All members are up to date before onTable runs, so a callback that calls back into the editor
// finds no table owed. The values are stored first because the callback receives them by move.
void ZuEnvPointsControlField::handTableOver (juce::Array<float> values)
{
    tableOwed = false;
    table = values;
    curveOfTable = tree.createCopy();
    if (onTable)
        onTable (std::move (values));
}

void ZuEnvPointsControlField::visibilityChanged()
{
    // A table still waiting when the editor is hidden goes out now rather than never.
    if (! isVisible() && isTimerRunning (0))
        handPendingTableOver();
}

void ZuEnvPointsControlField::colorMapping()
{
    repaint();
}

void ZuEnvPointsControlField::updateCompColor()
{
    // Each point holds its own copy of the colour from addPoint(), so a new one must be pushed to
    // them.
    for (auto* p : points)
    {
        p->baseColour = baseColor;
        p->repaint();
    }
    repaint();
}

// This is what makes the curve follow a drag: moving a point repaints the field, which sorts the
// points and draws the line again.
void ZuEnvPointsControlField::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (wasMoved)
        repaint();
}
