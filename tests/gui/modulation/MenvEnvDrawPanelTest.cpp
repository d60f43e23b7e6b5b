// The drawn envelope editor off screen: the table rendered from the curve, the right-click
// rules, the drag limits, the shapes it can be reset or randomised to, and how it reads and
// writes (possibly damaged) unit trees.
#include "gui/GuiTestFixture.h"
#include "gui/modulation/Vantor_MenvEnvDrawPanel.h"
#include "model/StepSeqData.h"
#include "gui/foundation/WidgetTestKit.h"

#include <cmath>
#include <limits>

namespace
{
using widgettest::leftButton;
using widgettest::rightButton;

// 400 x 200: margin 10, drawing area (10, 24, 380, 166), points 20 x 20, pad 12.
constexpr int W = 400, H = 200, areaTop = 24, areaHeight = 166, half = 10;

// Turns a centre in editor pixels into stored factors. The factors give the top left corner of the
// 20 x 20 point as a share of the editor's size, so half a point comes off first: a centre of
// (200, 100) becomes 190 / 400 = 0.475 and 90 / 200 = 0.45.
MpenvPointState pointCentredAt (float cx, float cy, bool brk, int type)
{
    return { (cx - half) / (float) W, (cy - half) / (float) H, brk, type };
}

// x 10 and 390 are the left and right edges of the drawing area (10 + 380), so the line covers the
// whole width of the table.
std::vector<MpenvPointState> flatLine (float cy)
{
    return { pointCentredAt (10, cy, true, MpenvPointState::startPoint), pointCentredAt (390, cy, true, MpenvPointState::endPoint) };
}

class EnvEditor : public guitest::LookTest
{
protected:
    // The units go into the tree before the panel is built on it. Panel index 0 belongs to
    // mpenv_unit1, the first child, which the tests read back with getChild (0).
    EnvEditor()
    {
        for (int u = 1; u <= 3; ++u)
            master.appendChild (MpenvPointState::writeUnit ("mpenv_unit" + juce::String (u),
                                                            { MpenvPointState::defaultStart(), MpenvPointState::defaultEnd() }), nullptr);
        panel = std::make_unique<Vantor_MenvEnvDrawPanel> (data, master, 0);
        panel->setBounds (0, 0, W, H);
    }

    // Takes the points to a unit tree, then to XML, then into the panel. The tag "anything"
    // matches no unit name, so the tests also rely on the panel taking points from a differently
    // named unit.
    void load (const std::vector<MpenvPointState>& points)
    {
        const auto xml = MpenvPointState::writeUnit ("anything", points).createXml();
        panel->loadStateFromXML (xml.get());
    }

    /** Paints (which fixes the curve the table is scanned from), then renders the table. */
    const juce::Array<float>& rendered()
    {
        guitest::snapshot (*panel);
        panel->renderTable();
        return panel->getEnvTable();
    }

    // A point is a component of its own, so a press on it must arrive in its own coordinates.
    // drag() and release() go to the panel even when the press hit a point, so the panel has to
    // remember the selected point between these calls.
    void press (juce::Component& target, juce::Point<int> inEditor, juce::ModifierKeys mods)
    {
        const auto local = target.getLocalPoint (panel.get(), inEditor).toFloat();
        target.mouseDown (widgettest::mouseEvent (target, local, mods));
    }
    void drag (juce::Point<int> inEditor) { panel->mouseDrag (widgettest::mouseEvent (*panel, inEditor.toFloat(), leftButton)); }
    void release() { panel->mouseUp (widgettest::mouseEvent (*panel, {}, {})); }

    juce::Point<int> centre (int index) const { return panel->getPoint (index)->getBounds().getCentre(); }

    // Members are destroyed in reverse order, so the panel goes first, while the data and the tree
    // it was built with still exist. Keep it declared last.
    StepSeqData data;
    juce::ValueTree master { "mpenv_master" };
    std::unique_ptr<Vantor_MenvEnvDrawPanel> panel;
};

TEST_F (EnvEditor, TableFollowsTheCurveHeight)
{
    // Heights count from 12 px below the drawing area but are scaled by the area's own height.
    // That adds 12 / 166 = 0.072 to a line inside the area: the top edge gives 1.072 and the
    // middle, y 107, gives 0.572.
    const float lift = 12.0f / areaHeight;
    struct Case { const char* name; std::vector<MpenvPointState> shape; float expected; };
    const Case cases[] {
        { "default", { MpenvPointState::defaultStart(), MpenvPointState::defaultEnd() }, 0.0f },
        { "top", flatLine ((float) areaTop), 1.0f + lift },
        { "middle", flatLine (areaTop + areaHeight / 2.0f), 0.5f + lift },
    };

    for (const auto& c : cases)
    {
        load (c.shape);
        const auto& table = rendered();
        ASSERT_EQ (table.size(), 1024);
        // A step of 31 checks 34 entries and lands exactly on the last one, 33 * 31 = 1023.
        for (int j = 0; j < table.size(); j += 31)
            EXPECT_NEAR (table[j], c.expected, 1.0e-3f) << c.name << " entry " << j;
    }
}

// The first right click on an empty spot adds a break point, the second, on that point, makes it a
// curve point, and the third removes it. The count is asserted between clicks because getPoint (1)
// means the new point only while there are three.
TEST_F (EnvEditor, RightClicksAddConvertAndDeleteAPoint)
{
    const juce::Point<int> at { 200, 100 };
    press (*panel, { 200, 5 }, rightButton);   // above the drawing area
    release();
    ASSERT_EQ (panel->getNumPoints(), 2);

    press (*panel, at, rightButton);
    release();
    ASSERT_EQ (panel->getNumPoints(), 3);
    EXPECT_EQ (centre (1), at);
    EXPECT_TRUE (panel->getPoint (1)->state.breakflag);
    // x 200 is halfway between the edges 10 and 390, so entry 511 of 1024 lies next to the new
    // point. Its expected height is 1 - 76 / 166 + 12 / 166 = 0.614.
    const float peak = rendered()[511];
    EXPECT_NEAR (peak, 1.0f - (100.0f - areaTop) / areaHeight + 12.0f / areaHeight, 0.02f);

    press (*panel->getPoint (1), at, rightButton);
    release();
    ASSERT_EQ (panel->getNumPoints(), 3);
    EXPECT_FALSE (panel->getPoint (1)->state.breakflag);
    EXPECT_LT (rendered()[511], peak - 0.1f) << "a curve point bends the line without reaching it";

    press (*panel->getPoint (1), at, rightButton);
    release();
    EXPECT_EQ (panel->getNumPoints(), 2);

    // End points are never converted or deleted.
    press (*panel->getPoint (0), centre (0), rightButton);
    release();
    EXPECT_EQ (panel->getNumPoints(), 2);
    EXPECT_TRUE (panel->getPoint (0)->state.breakflag);
}

TEST_F (EnvEditor, DragsKeepEndsOnTheirEdgesAndMiddlesBetweenNeighbours)
{
    load ({ pointCentredAt (10, 100, true, 0), pointCentredAt (200, 100, true, 2),
            pointCentredAt (300, 60, true, 2), pointCentredAt (390, 100, true, 1) });

    // Dragged to x 360, past the neighbour at 300, the point stops at 299 while its y still
    // follows the mouse to 80. This limit keeps the points in list order.
    press (*panel->getPoint (1), { 200, 100 }, leftButton);
    drag ({ 360, 80 });
    release();
    EXPECT_EQ (centre (1), juce::Point<int> (299, 80)) << "stops one pixel short of its neighbour";

    // An end point moves up and down but not sideways: x stays 10 although the mouse goes to 150.
    press (*panel->getPoint (0), { 10, 100 }, leftButton);
    drag ({ 150, 50 });
    release();
    EXPECT_EQ (centre (0), juce::Point<int> (10, 50));

    press (*panel->getPoint (3), { 390, 100 }, leftButton);
    drag ({ 100, 188 });   // within the snap distance of the bottom edge
    release();
    EXPECT_EQ (centre (3), juce::Point<int> (390, areaTop + areaHeight));

    // The stored position survives a relayout.
    panel->setBounds (0, 0, W, H + 1);
    // JUCE calls resized() only when the size really changes, hence the step through H + 1.
    // Setting the old bounds again on their own would lay nothing out.
    panel->setBounds (0, 0, W, H);
    EXPECT_EQ (centre (1), juce::Point<int> (299, 80));
}

// trigRndRst (1) replaces the three points with the default two while point 1 is still held. A
// selection kept by index would now move the end point, and one kept by pointer would refer to a
// removed point, so the drag that follows must change nothing.
TEST_F (EnvEditor, RebuildDuringADragDropsTheSelection)
{
    load ({ pointCentredAt (10, 100, true, 0), pointCentredAt (200, 100, true, 2), pointCentredAt (390, 100, true, 1) });
    press (*panel->getPoint (1), { 200, 100 }, leftButton);
    panel->trigRndRst (1);
    drag ({ 250, 50 });
    release();

    ASSERT_EQ (panel->getNumPoints(), 2);
    EXPECT_EQ (panel->getPoint (0)->state.xfactor, MpenvPointState::defaultStart().xfactor);
    EXPECT_EQ (panel->getPoint (1)->state.yfactor, MpenvPointState::defaultEnd().yfactor);
}

// trigRndRst (0) makes a random shape. The total includes both ends, so 5 to 44 points mean 3 to
// 42 in the middle, and 2 to 31 of those are break points. The 40 runs sample the random choices.
TEST_F (EnvEditor, RandomShapesStayWithinTheirPointCounts)
{
    for (int run = 0; run < 40; ++run)
    {
        panel->trigRndRst (0);
        const int n = panel->getNumPoints();
        ASSERT_GE (n, 5);
        ASSERT_LE (n, 44);

        int middleBreaks = 0;
        for (int i = 1; i < n - 1; ++i)
            middleBreaks += panel->getPoint (i)->state.breakflag && panel->getPoint (i)->isMiddle() ? 1 : 0;
        EXPECT_GE (middleBreaks, 2);
        EXPECT_LE (middleBreaks, 31);
        EXPECT_EQ (panel->getPoint (0)->state.ptype, MpenvPointState::startPoint);
        EXPECT_EQ (panel->getPoint (n - 1)->state.ptype, MpenvPointState::endPoint);
    }
}

TEST_F (EnvEditor, UnitTreesAreReadDefensivelyAndWrittenInListOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<MpenvPointState> many (300, pointCentredAt (200, 100, true, 2));
    many.front().ptype = 0;

    struct Case { const char* name; std::vector<MpenvPointState> shape; int expectedPoints; };
    // Of four points, the two with a NaN or infinite factor are dropped. A lone middle point gains
    // a start and an end, which makes three. A list of 300 is cut to maxPoints.
    const Case cases[] {
        { "non-finite factor dropped", { flatLine (100)[0], { nan, 0.5f, true, 2 }, { 0.5f, INFINITY, true, 2 }, flatLine (100)[1] }, 2 },
        { "one point gets both ends", { pointCentredAt (200, 100, true, 2) }, 3 },
        { "count cut", many, MpenvPointState::maxPoints },
    };

    for (const auto& c : cases)
    {
        load (c.shape);
        EXPECT_EQ (panel->getNumPoints(), c.expectedPoints) << c.name;
    }

    // Factors are clamped to a small margin around 0 to 1, so 9 becomes 1 + factorMargin and -3
    // becomes -factorMargin. The start point stays at index 0 although its x is now the largest of
    // the three.
    load ({ { 9.0f, -3.0f, true, 0 }, { 0.5f, 0.5f, true, 7 }, flatLine (100)[1] });
    EXPECT_FLOAT_EQ (panel->getPoint (0)->state.xfactor, 1.0f + MpenvPointState::factorMargin);
    EXPECT_FLOAT_EQ (panel->getPoint (0)->state.yfactor, -MpenvPointState::factorMargin);

    // No XML changes nothing.
    const auto before = master.getChild (0).createXml()->toString();
    panel->loadStateFromXML (nullptr);
    EXPECT_EQ (master.getChild (0).createXml()->toString(), before);

    load (flatLine (100));
    panel->updateValueTreeState();
    const auto unit = master.getChildWithName ("mpenv_unit1");
    // Child names count from 1 in list order, so the end point at index 1 is stored as poinst2
    // with ptype 1.
    ASSERT_EQ (unit.getNumChildren(), 2);
    EXPECT_EQ (unit.getChild (0).getType().toString(), "poinst1");
    EXPECT_EQ (unit.getChild (1).getType().toString(), "poinst2");
    EXPECT_EQ ((int) unit.getChild (1)["ptype"], 1);
}

TEST_F (EnvEditor, AShapeMovesBetweenUnitsUnchanged)
{
    load ({ pointCentredAt (10, 40, true, 0), pointCentredAt (120, 150, false, 2), pointCentredAt (260, 70, true, 2), pointCentredAt (390, 120, true, 1) });
    panel->updateValueTreeState();
    // Plain auto copies the array here, although rendered() returns a reference to the panel's own
    // table.
    const auto first = rendered();

    Vantor_MenvEnvDrawPanel other (data, master, 2);
    // The size must equal that of the first editor: the table is scanned from a curve painted in
    // pixels, and another size could round it differently.
    other.setBounds (0, 0, W, H);
    other.loadStateFromXML (master.getChild (0).createXml().get());
    guitest::snapshot (other);
    other.renderTable();
    for (int j = 0; j < 1024; j += 7)
        ASSERT_FLOAT_EQ (other.getEnvTable()[j], first[j]) << j;
}

TEST_F (EnvEditor, PointsInOnePixelColumnKeepTheOrderOfTheirPositionsAtEverySize)
{
    // A random shape comes out unordered; at 400 px these two share column 152, at 4000 px
    // they do not. The stored order must not depend on the size the editor had when it sorted.
    load ({ MpenvPointState::defaultStart(), { 0.3818f, 0.6f, true, MpenvPointState::middlePoint },
            { 0.3811f, 0.3f, true, MpenvPointState::middlePoint }, MpenvPointState::defaultEnd() });
    // Writes the points to the tree and returns their x factors in stored order. At 400 px the two
    // middle points lie at 152.72 and 152.44, so a comparison of whole pixels would see a tie and
    // could leave 0.3818 ahead of 0.3811, as loaded.
    const auto storedOrder = [this]
    {
        panel->updateValueTreeState();
        std::vector<float> xs;
        for (const auto& p : MpenvPointState::readUnit (master.getChild (0)))
            xs.push_back (p.xfactor);
        return xs;
    };
    const auto small = storedOrder();
    ASSERT_EQ (small.size(), 4u);
    EXPECT_LT (small[1], small[2]) << "ordered by position within the shared column";

    panel->setBounds (0, 0, 10 * W, 10 * H);
    EXPECT_EQ (storedOrder(), small);
}

TEST_F (EnvEditor, TheDelayedTreeWriteStoresOnlyAnEditOfItsOwnEditor)
{
    // The bottom page and the floating window each hold an editor of unit 1. The floating one
    // has read shape A; the bottom one then stores a random shape, and the floating editor's
    // delayed tree write comes due before it has read the new shape.
    const auto unitText = [this] { return master.getChild (0).createXml()->toString(); };
    load (flatLine (100.0f));
    Vantor_MenvEnvDrawPanel floating (data, master, 0);
    floating.setBounds (0, 0, W, H);
    // timerCallback is a virtual function of juce::MultiTimer, so a call through the base runs the
    // editor's own override at once, without waiting for the timer or a message loop.
    auto& floatingTimers = static_cast<juce::MultiTimer&> (floating);

    panel->trigRndRst (0);
    const auto randomShape = unitText();
    floatingTimers.timerCallback (Vantor_MenvEnvDrawPanel::treeTimer);
    EXPECT_EQ (unitText(), randomShape) << "an editor without an edit of its own leaves the other's shape alone";

    // An edit of its own is what the delayed write is for.
    floating.loadStateFromXML (MpenvPointState::writeUnit ("mpenv_unit1", flatLine (100.0f)).createXml().get());
    const int before = floating.getNumPoints();
    // press() converts from the coordinates of the fixture's panel, so this editor gets its event
    // directly. (200, 60) is an empty spot inside the drawing area, so the right click adds one
    // point.
    floating.mouseDown (widgettest::mouseEvent (floating, { 200.0f, 60.0f }, rightButton));
    floating.mouseUp (widgettest::mouseEvent (floating, {}, {}));
    ASSERT_EQ (floating.getNumPoints(), before + 1);
    floatingTimers.timerCallback (Vantor_MenvEnvDrawPanel::treeTimer);
    EXPECT_EQ ((int) MpenvPointState::readUnit (master.getChild (0)).size(), before + 1);
}

TEST_F (EnvEditor, HandsNoTableToTheEngineWhileHidden)
{
    load (flatLine ((float) areaTop));
    // Read after load(), so that a change can come only from the painting and rendering below. The
    // fixture puts the panel in no window, which is what makes it count as hidden.
    const int version = data.seqUnits[0].tableVersion.load();
    rendered();
    EXPECT_EQ (data.seqUnits[0].tableVersion.load(), version);
}

TEST_F (EnvEditor, DisabledEditorShowsNothingAndTakesNoClicks)
{
    panel->setEnabled (false);
    EXPECT_FALSE (panel->getPoint (0)->isVisible());
    // Both start as true, so the check below passes only if the call really writes false.
    bool takesSelf = true, takesChildren = true;
    panel->getInterceptsMouseClicks (takesSelf, takesChildren);
    EXPECT_FALSE (takesSelf);
    const auto image = guitest::snapshot (*panel);
    for (int x = 0; x < W; x += 13)
        for (int y = 0; y < H; y += 13)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;

    panel->setEnabled (true);
    EXPECT_TRUE (panel->getPoint (0)->isVisible());
}
} // namespace

namespace
{
// Not a check: draws a shape with every kind of point into a PNG for a look by eye. Run it with
//   VANTOR_ENV_PNG=/tmp/env.png vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='EnvEditor.DISABLED_*'
TEST_F (EnvEditor, DISABLED_RendersAPng)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("VANTOR_ENV_PNG", {});
    ASSERT_TRUE (path.isNotEmpty()) << "set VANTOR_ENV_PNG to the PNG to write";

    // The flags are written straight into the data, which tells the panel nothing, so
    // sustainOnOffIsChanged() has to be called by hand.
    data.seqUnits[0].stepseqmenvN_sustainonoff = true;
    data.seqUnits[0].stepseqmenvN_retrig = true;
    panel->sustainOnOffIsChanged();
    load ({ pointCentredAt (10, 180, true, 0), pointCentredAt (80, 40, true, 2), pointCentredAt (160, 90, false, 2),
            pointCentredAt (240, 120, true, 2), pointCentredAt (390, 190, true, 1) });
    juce::Image image (juce::Image::ARGB, W, H, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff101010));
        g.drawImageAt (guitest::snapshot (*panel), 0, 0);
    }
    // A JUCE FileOutputStream appends to an existing file. Without the delete, a second run would
    // put its PNG behind the old one.
    juce::File (path).deleteFile();
    // The extra parentheses make this an object. Without them the line would declare a function
    // named out.
    juce::FileOutputStream out ((juce::File (path)));
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace
