/*
 * Coordinates the step columns of the note grid with the engine and the project tree. Mouse events
 * arrive here and are forwarded to the column under the pointer, which changes its cells and later
 * calls setMode2StepState(). That method updates the engine first and then the tree, where the
 * change becomes undoable. Loading, undo and shifting work the other way: they set column states,
 * and the columns write them back after their own short delay. Timer 0 closes the undo transaction
 * once writing has stopped.
 */
#include "gui/midifx/arp/GridPanel.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxArpData.h"

namespace
{
constexpr int roleLane = 42, roleUnit1 = 24, roleUnit2 = 25;
constexpr float fillAlpha = 0.6f;
} // namespace

GridPanel::GridPanel (MidiFxArpData& model, juce::ValueTree tree, juce::UndoManager& um, int unit)
    : unitIndex (unit), gridTree (tree), data (model), undo (um)
{
    for (int s = 0; s < numSteps; ++s)
    {
        columns[(size_t) s] = std::make_unique<GridUnit> (unitIndex, s);
        addAndMakeVisible (*columns[(size_t) s]);
    }
    colorMapping();
    readColumns();
    setStepSize (stepCount);
}

GridPanel::~GridPanel()
{
    stopTimer (0);
}

void GridPanel::readColumns()
{
    // A missing unit or step yields an invalid tree, whose properties read as empty, so those
    // columns become blank. setState() also schedules a write-back, which is how values read from
    // the tree reach the engine.
    const auto unitTree = gridTree.getChildWithName ("arp_unit" + juce::String (unitIndex + 1));
    for (int s = 0; s < numSteps; ++s)
    {
        std::array<bool, 4> cells {};
        // Steps are read by position but written by name, so the children must stand in step
        // order, with "step1" first.
        const auto step = unitTree.getChild (s);
        // Cells count from the top and notes from the bottom: cell 0 reads "note4" and cell 3
        // reads "note1".
        for (int c = 0; c < 4; ++c)
            cells[(size_t) c] = step.getProperty ("note" + juce::String (4 - c)).toString().getIntValue() > 0;
        columns[(size_t) s]->setState (cells);
    }
}

void GridPanel::setMode2StepState (int stepIndex, std::array<bool, 4>& noteFlags)
{
    if (stepIndex < 0 || stepIndex >= numSteps)
        return;
    // This comes before the tree checks, so the engine receives the flags even when the tree has
    // no entry for the step.
    data.setGridStep (unitIndex, stepIndex, noteFlags);   // takes the model's grid lock
    auto unitTree = gridTree.getChildWithName ("arp_unit" + juce::String (unitIndex + 1));
    if (! unitTree.isValid())
        return;
    auto step = unitTree.getChildWithName ("step" + juce::String (stepIndex + 1));
    if (! step.isValid())
        return;
    for (int j = 1; j <= 4; ++j)
    {
        const juce::Identifier key ("note" + juce::String (j));
        const bool on = noteFlags[(size_t) j - 1];
        // Equal values record nothing, so a column that only re-reads the tree adds no undo step.
        if (step.hasProperty (key) && (step.getProperty (key).toString().getIntValue() > 0) == on)
            continue;
        step.setProperty (key, on, &undo);
        lastWriteMs = juce::Time::getMillisecondCounter();
        startTimer (0, undoGapMs);
    }
}

void GridPanel::timerCallback (int id)
{
    if (id != 0)
        return;
    // A restarted framework timer can fire early: the gesture ends only after a quiet gap.
    const auto quiet = (int) (juce::Time::getMillisecondCounter() - lastWriteMs);
    if (quiet < undoGapMs)
    {
        startTimer (0, undoGapMs - quiet);
        return;
    }
    stopTimer (0);
    // Edits after this point belong to a new undo step; those made before it are undone together.
    undo.beginNewTransaction();
}

void GridPanel::presetChanged()
{
    readColumns();
}

// The undo manager has already restored the tree, so the columns need only be read again. Their
// write-back then updates the engine and finds the tree equal.
void GridPanel::undoRedoTriggered()
{
    readColumns();
}

void GridPanel::updateFxStateFromVt (const juce::ValueTree& tree, int sourceUnit)
{
    // The layer number enters the key unchanged: 2 with step 5 and cell 1 reads
    // "fx_arpunit2_mode2note5_1".
    const auto prefix = "fx_arpunit" + juce::String (sourceUnit) + "_mode2note";
    for (int n = 1; n <= numSteps; ++n)
    {
        // Starting from the present cells means that missing keys leave their cells unchanged.
        auto cells = columns[(size_t) n - 1]->getState();
        for (int k = 1; k <= 4; ++k)
        {
            const juce::Identifier key (prefix + juce::String (n) + "_" + juce::String (k));
            // Here 1 is the top cell, whereas "note1" in the project tree is the bottom one.
            if (tree.hasProperty (key))
                cells[(size_t) k - 1] = MidiFxUnitState::number (tree, key) > 0.5f;
        }
        columns[(size_t) n - 1]->setState (cells);
    }
}

void GridPanel::initialize()
{
    for (auto& c : columns)
        c->setState ({});
}

void GridPanel::setStepSize (int n)
{
    // Hidden columns keep their cells, so lowering and then raising the count brings the pattern
    // back.
    stepCount = juce::jlimit (1, numSteps, n);
    for (int j = 0; j < numSteps; ++j)
        columns[(size_t) j]->setVisible (j < stepCount);
}

void GridPanel::setStepOnOffList (std::vector<bool> stepsOn)
{
    for (size_t j = 0; j < stepsOn.size() && j < (size_t) numSteps; ++j)
        columns[j]->setEnabled (stepsOn[j]);
}

void GridPanel::stepShift (int direction, juce::Range<int> steps)
{
    const auto start = juce::jmax (0, steps.getStart()), end = juce::jmin (numSteps, steps.getEnd());
    if (end - start <= 1)
        return;
    // The columns are copied before any is overwritten. getState() returns the cells as displayed,
    // so edits still waiting to be written are shifted too.
    std::vector<std::array<bool, 4>> states;
    for (int j = start; j < end; ++j)
        states.push_back (columns[(size_t) j]->getState());
    if (direction == 0)
        std::rotate (states.begin(), states.begin() + 1, states.end());
    else
        std::rotate (states.rbegin(), states.rbegin() + 1, states.rend());
    for (int j = start; j < end; ++j)
        columns[(size_t) j]->setState (states[(size_t) (j - start)]);
}

void GridPanel::setStepRects (const juce::RectangleList<int>& rects)
{
    stepRects = rects;
}

void GridPanel::flushColumns()
{
    // Flushing also stops a column's timer, so the pending write does not run a second time.
    for (auto& c : columns)
        c->flush();
}

int GridPanel::stepAt (juce::Point<int> p) const
{
    for (int j = 0; j < stepRects.getNumRectangles() && j < numSteps; ++j)
        if (stepRects.getRectangle (j).contains (p))
            return j;
    return -1;
}

juce::MouseEvent GridPanel::forwarded (const juce::MouseEvent& e, GridUnit& target) const
{
    // Only the pointer's height picks a cell; the x is moved to the column's middle.
    const auto local = e.getEventRelativeTo (&target);
    return local.withNewPosition (juce::Point<float> ((float) target.getWidth() * 0.5f, local.position.y));
}

void GridPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto j = stepAt (e.getPosition());
    if (j < 0)
        return;
    activeStep = j;
    columns[(size_t) j]->mouseDown (forwarded (e, *columns[(size_t) j]));
}

void GridPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (activeStep < 0)
        return;
    const auto j = stepAt (e.getPosition());
    // Between columns the active step is kept, so the drag continues when the pointer meets a
    // column again.
    if (j < 0)
        return;
    auto& target = *columns[(size_t) j];
    if (j == activeStep)
    {
        target.mouseDrag (forwarded (e, target));
        return;
    }
    auto& from = *columns[(size_t) juce::jlimit (0, numSteps - 1, activeStep)];
    // The value to paint is the state of the cell last touched in the column being left. If that
    // cell was switched on, the cell entered is switched on as well. The clamp covers a last cell
    // of -1.
    const auto paint = from.getState()[(size_t) juce::jlimit (0, 3, from.getLastCell())];
    target.mouseDown2 (forwarded (e, target), paint);
    activeStep = j;
}

void GridPanel::mouseExit (const juce::MouseEvent&)
{
    activeStep = -1;
}

void GridPanel::enablementChanged()
{
    for (auto& c : columns)
        c->setEnabled (isEnabled());
}

void GridPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void GridPanel::resized()
{
    // Until the rectangles match the step count the columns keep their bounds, and no index runs
    // past the list.
    if (stepRects.getNumRectangles() != stepCount)
        return;
    juce::RectangleList<int> placed;
    for (int j = 0; j < stepCount; ++j)
    {
        const auto r = stepRects.getRectangle (j);
        const juce::Rectangle<int> col (r.getX(), 1, r.getWidth(), juce::jmax (0, getHeight() - 2));
        // Merging would fuse neighbouring columns and break the link between list index and step.
        placed.addWithoutMerging (col);
        columns[(size_t) j]->setBounds (col);
    }
    // Hit testing then uses the real column bounds. Empty rectangles are not added, so at zero
    // width the count falls short and the former list stays.
    if (placed.getNumRectangles() == stepCount)
        stepRects = placed;
}

void GridPanel::colorMapping()
{
    const auto fill = themeColour (unitIndex == 0 ? roleUnit1 : roleUnit2).withAlpha (fillAlpha);
    for (auto& c : columns)
        c->setSkin (skinMode, fill);
    repaint();
}
