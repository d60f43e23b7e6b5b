// The velocity curve editor: its points in the curve tree, right-click editing with undo, pinned
// end points, the sampled table and when it is handed over.

#include "../GuiTestFixture.h"
#include "gui/EditorFixture.h"

#include "gui/midifx/ZuEnvPointsControlField.h"

namespace
{
struct CurveFixture
{
    juce::UndoManager undo;
    juce::ValueTree curve { "velocurve" };
    std::unique_ptr<ZuEnvPointsControlField> editor;
    int tables = 0;

    explicit CurveFixture (int size = 400)
    {
        editor = std::make_unique<ZuEnvPointsControlField> (curve, undo);
        editor->onTable = [this] (juce::Array<float>) { ++tables; };
        editor->setSize (size, size);
    }

    juce::MouseEvent event (juce::Point<float> p, juce::ModifierKeys mods) const
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 editor.get(), editor.get(), juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false };
    }
    void rightClick (juce::Point<float> p)
    {
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
        editor->mouseDown (event (p, mods));
        editor->mouseUp (event (p, {}));
    }
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        editor->mouseDown (event (from, mods));
        editor->mouseDrag (event (to, mods));
        editor->mouseUp (event (to, {}));
    }
    float child (int i, const char* id) const { return (float) curve.getChild (i)[id]; }
};

/** Long enough to see a hand-over that should not come: one falls due a delay after the last
    paint, and a timer the framework fires early is started again for the rest of it, so a wait
    of just one delay can end before it. */
bool pumpWellPastAHandOver()
{
    return EditorFixture::pumpPastTimers (3 * ZuEnvPointsControlField::tableDelayMs);
}
} // namespace

TEST (CurveEditor, NewEditorWritesTheIdentityInOneStepAndSamplesIt)
{
    CurveFixture f;
    ASSERT_EQ (f.curve.getNumChildren(), 2);
    EXPECT_EQ (f.curve.getChild (0).getType().toString(), "point1");
    EXPECT_FLOAT_EQ (f.child (0, "yfactor"), 1.0f);
    EXPECT_FLOAT_EQ (f.child (1, "xfactor"), 1.0f);
    EXPECT_EQ (f.undo.getNumActionsInCurrentTransaction() > 0 || f.undo.canUndo(), true);

    f.editor->updateControlPointsWithTree();
    const auto& table = f.editor->getTable();
    ASSERT_EQ (table.size(), 1024);
    for (int j = 0; j < 1024; j += 37)
        EXPECT_NEAR (table[j], (float) (j + 2) / 1029.0f, 0.01f) << j;
}

TEST (CurveEditor, DragsAndRightClicksAddTurnAndDeleteEachAsItsOwnUndoStep)
{
    CurveFixture f;
    f.undo.clearUndoHistory();

    f.drag ({ 400.0f, 0.0f }, { 400.0f, 100.0f });   // the right end down a quarter
    ASSERT_NEAR (f.child (1, "yfactor"), 0.25f, 0.01f);

    f.rightClick ({ 200.0f, 100.0f });
    ASSERT_EQ (f.curve.getNumChildren(), 3);
    EXPECT_NEAR (f.child (1, "xfactor"), 0.5f, 1.0e-4f);
    EXPECT_TRUE ((bool) f.curve.getChild (1)["breakflag"]);

    f.rightClick ({ 200.0f, 100.0f });
    EXPECT_FALSE ((bool) f.curve.getChild (1)["breakflag"]);
    EXPECT_EQ (f.editor->getPoint (1)->getTooltip(), "Curve point, right-click > delete");

    f.rightClick ({ 200.0f, 100.0f });
    EXPECT_EQ (f.curve.getNumChildren(), 2);
    EXPECT_EQ (f.editor->getNumPoints(), 2);

    const auto undoOnce = [&f]
    {
        ASSERT_TRUE (f.undo.undo());
        f.editor->undoRedo (true);
    };
    undoOnce();
    ASSERT_EQ (f.curve.getNumChildren(), 3) << "undo brings back the deleted curve point";
    EXPECT_FALSE ((bool) f.curve.getChild (1)["breakflag"]);
    undoOnce();
    EXPECT_TRUE ((bool) f.curve.getChild (1)["breakflag"]) << "and then its break flag";
    undoOnce();
    ASSERT_EQ (f.curve.getNumChildren(), 2) << "then takes the added point away";
    EXPECT_NEAR (f.child (1, "yfactor"), 0.25f, 0.01f) << "and that alone: the drag before it stays";
    undoOnce();
    EXPECT_NEAR (f.child (1, "yfactor"), 0.0f, 0.01f) << "until its own undo";
    f.rightClick ({ 200.0f, 100.0f });   // three points again for the end-point checks
    ASSERT_EQ (f.curve.getNumChildren(), 3);

    // End points are never turned or deleted.
    f.rightClick ({ 0.0f, 400.0f });
    f.rightClick ({ 400.0f, 0.0f });
    EXPECT_EQ (f.curve.getNumChildren(), 3);
    EXPECT_TRUE ((bool) f.curve.getChild (0)["breakflag"]);
}

TEST (CurveEditor, EndPointsStayOnTheirEdgesAndDraggedPointsMoveTheirEntries)
{
    CurveFixture f;
    f.drag ({ 0.0f, 400.0f }, { 150.0f, 200.0f });
    EXPECT_FLOAT_EQ (f.child (0, "xfactor"), 0.0f);
    EXPECT_NEAR (f.child (0, "yfactor"), 0.5f, 0.01f);

    f.drag ({ 400.0f, 0.0f }, { 250.0f, 100.0f });
    EXPECT_FLOAT_EQ (f.child (1, "xfactor"), 1.0f);
    EXPECT_NEAR (f.child (1, "yfactor"), 0.25f, 0.01f);

    f.rightClick ({ 100.0f, 300.0f });
    f.rightClick ({ 300.0f, 300.0f });
    ASSERT_EQ (f.curve.getNumChildren(), 4);
    f.drag ({ 100.0f, 300.0f }, { 350.0f, 350.0f });   // past its neighbour at 300
    EXPECT_NEAR (f.child (2, "xfactor"), 0.875f, 0.01f) << "the dragged entry moved behind its neighbour";
    EXPECT_NEAR (f.child (1, "xfactor"), 0.75f, 0.01f);

    f.drag ({ 350.0f, 350.0f }, { 900.0f, 900.0f });   // a free point's centre cannot leave the field
    EXPECT_LE (f.child (2, "xfactor"), 1.0f);
    EXPECT_LE (f.child (2, "yfactor"), 1.0f);
    EXPECT_FLOAT_EQ (f.child (3, "xfactor"), 1.0f) << "the right end point stays last";
}

TEST (CurveEditor, RebuildsClampFactorsHandTheTableOverAtOnceAndKeepTreeAndListTogether)
{
    CurveFixture f;
    juce::ValueTree loaded ("velocurve");
    for (auto [x, y] : { std::pair { -0.5, 2.0 }, std::pair { 0.5, 0.5 }, std::pair { 1.5, -1.0 } })
    {
        juce::ValueTree p ("point1");
        p.setProperty ("xfactor", x, nullptr);
        p.setProperty ("yfactor", y, nullptr);
        p.setProperty ("breakflag", 1, nullptr);
        loaded.appendChild (p, nullptr);
    }
    f.curve.copyPropertiesAndChildrenFrom (loaded, nullptr);

    const auto before = f.tables;
    f.editor->setVisible (false);   // a hidden or minimised unit still follows a load
    f.editor->updateControlPointsWithTree();
    EXPECT_EQ (f.tables, before + 1) << "the table goes out without waiting for a paint";
    EXPECT_FLOAT_EQ (f.editor->getPoint (0)->xFactor, 0.0f);
    EXPECT_FLOAT_EQ (f.editor->getPoint (0)->yFactor, 1.0f);
    EXPECT_FLOAT_EQ (f.editor->getPoint (2)->xFactor, 1.0f);
    EXPECT_FLOAT_EQ (f.editor->getPoint (2)->yFactor, 0.0f);

    // Emptied from outside, the tree gets its end points back before a right click adds a point,
    // so the new point has an entry of its own.
    f.curve.removeAllChildren (nullptr);
    f.editor->updateControlPointsWithTree();
    EXPECT_EQ (f.editor->getNumPoints(), 0);
    f.rightClick ({ 200.0f, 200.0f });
    EXPECT_EQ (f.curve.getNumChildren(), 3);
    EXPECT_EQ (f.editor->getNumPoints(), 3);

    f.editor->reset();
    EXPECT_EQ (f.curve.getNumChildren(), 2);
    EXPECT_EQ (f.curve.getNumProperties(), 0);
}

TEST (CurveEditor, RepaintsOfAnEditHandOverOneTableAndRepaintsAloneNone)
{
    CurveFixture f;
    f.editor->setVisible (true);
    f.tables = 0;
    double handedOverAt = 0.0, lastPaintAt = 0.0;
    f.editor->onTable = [&] (juce::Array<float>)
    {
        ++f.tables;
        handedOverAt = juce::Time::getMillisecondCounterHiRes();
    };

    // Drawn again and again (a window opened, scaled, uncovered), the curve is no new curve: the
    // table the unit plays stays the one it has.
    for (int i = 0; i < 3; ++i)
        guitest::snapshot (*f.editor);
    EXPECT_TRUE (pumpWellPastAHandOver());
    EXPECT_EQ (f.tables, 0);

    // An edit: repaints 50 ms apart with no message pumped between them, so no timer can run
    // early: on a loaded machine a pump could outlast the delay itself and make two hand-overs
    // legitimate, while the spacing still tells a delay counted from the first repaint from one
    // counted from the last.
    f.rightClick ({ 200.0f, 100.0f });
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
            juce::Thread::sleep (50);
        guitest::snapshot (*f.editor);
        lastPaintAt = juce::Time::getMillisecondCounterHiRes();
    }
    EXPECT_TRUE (EditorFixture::pumpUntil ([&f] { return f.tables > 0; }));
    // A second hand-over would fall due one delay after the first.
    EXPECT_TRUE (pumpWellPastAHandOver());
    EXPECT_EQ (f.tables, 1);
    EXPECT_GE (handedOverAt - lastPaintAt, ZuEnvPointsControlField::tableDelayMs - 10)
        << "the table follows the last repaint, not the first";
}

TEST (CurveEditor, AStateLoadedWithItsTableKeepsItAndOneWithoutGetsThePointsTable)
{
    CurveFixture f;
    f.rightClick ({ 200.0f, 100.0f });   // an edit still waiting for its hand-over
    f.tables = 0;

    f.curve.setProperty ("tablestr", "4096.abc", nullptr);
    f.editor->showLoadedTree();
    guitest::snapshot (*f.editor);
    EXPECT_EQ (f.editor->getNumPoints(), 3);
    EXPECT_TRUE (pumpWellPastAHandOver());
    EXPECT_EQ (f.tables, 0) << "the state's own table stays, and the edit before the load is gone with its points";

    f.curve.removeProperty ("tablestr", nullptr);
    f.editor->showLoadedTree();
    EXPECT_EQ (f.tables, 1) << "a state without a table gets the one its points draw";
}

TEST (CurveEditor, SampledTableFollowsTheDrawnCurve)
{
    // A sample left of the first centre crosses nothing and reads 1; a flat line at a quarter
    // from the top reads 0.75.
    const auto curve = ZuEnvPointsControlField::buildCurve ({ { true, 100.0f, 100.0f }, { true, 400.0f, 100.0f } });
    const auto table = ZuEnvPointsControlField::sampleTable (curve, 400.0f, 400.0f);
    EXPECT_FLOAT_EQ (table[0], 1.0f);
    EXPECT_NEAR (table[600], 0.75f, 1.0e-3f);
    const auto none = ZuEnvPointsControlField::sampleTable ({}, 0.0f, 0.0f);
    EXPECT_EQ (none.size(), 1024);
}

TEST (CurveEditor, AnUndoStepHandsATableOverOnlyWhenItChangedTheCurve)
{
    CurveFixture f;
    f.rightClick ({ 200.0f, 100.0f });
    ASSERT_EQ (f.curve.getNumChildren(), 3);
    f.undo.beginNewTransaction();

    // A state brings these points with its own table, which plays.
    f.curve.setProperty ("tablestr", "the state's own table", nullptr);
    f.editor->showLoadedTree();
    const int before = f.tables;

    // A step of something else (a knob, a rack) leaves that table: this editor's sampling of
    // the same points is only a near copy of it.
    juce::ValueTree knob ("knob");
    knob.setProperty ("value", 0.5, &f.undo);
    f.undo.beginNewTransaction();
    ASSERT_TRUE (f.undo.undo());
    f.editor->undoRedo (false);
    EXPECT_EQ (f.tables, before);
    ASSERT_TRUE (f.undo.redo());
    f.editor->undoRedo (true);
    EXPECT_EQ (f.tables, before);

    ASSERT_TRUE (f.undo.undo());   // the knob again
    ASSERT_TRUE (f.undo.undo());   // the added point
    f.editor->undoRedo (false);
    ASSERT_EQ (f.curve.getNumChildren(), 2);
    EXPECT_EQ (f.tables, before + 1) << "the curve's own step brings its table";
}
