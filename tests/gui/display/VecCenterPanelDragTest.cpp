// The vector centre panel's pads under a real mouse on the display: the XY handle and a path
// point follow the pointer through the window's peer and write their values once it rests.
#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/vector/VecOsc_CenterPanel.h"
#include "gui/foundation/WidgetTestKit.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

namespace widgettest
{
namespace
{
class VecCenterPanelDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        panel = std::make_unique<VecOsc_CenterPanel> (f->processor->synthGlobalData, f->processor->oscData);
        f->editor->setTopLeftPosition (50, 50);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        f->mainPanel().addAndMakeVisible (*panel);
        panel->setBounds (100, 100, 300, 240);
        panel->setAttachments (f->processor->parameters);
        panel->colorMapping();
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the shown panels posted is handled
    }

    void TearDown() override
    {
        if (f != nullptr && panel != nullptr)
        {
            f->mainPanel().removeChildComponent (panel.get());
            f->editor->removeFromDesktop();
        }
        panel.reset();
        f.reset();
    }

    /** A mouse event at a point of `c`, through the editor window's peer. */
    void mouse (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, juce::int64 time)
    {
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, f->editor->getLocalPoint (&c, p), mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
        EditorFixture::pumpPosted();   // what the event posted is handled before the next
    }

    /** Presses the handle at its centre and drags it in steps to `to` (pad pixels), then releases. */
    void drag (juce::Component& pad, juce::Component& handle, juce::Point<float> to)
    {
        const auto from = pad.getLocalPoint (&handle, handle.getLocalBounds().getCentre().toFloat());
        auto t = juce::Time::currentTimeMillis();
        mouse (pad, from, {}, t);
        mouse (pad, from, leftButton, t += 20);
        for (int step = 1; step <= 4; ++step)
            mouse (pad, from + (to - from) * ((float) step / 4.0f), leftButton, t += 20);
        mouse (pad, to, {}, t += 20);
    }

    float plain (const juce::String& id) const { return f->parameter (id).convertFrom0to1 (f->hostValue (id)); }

    std::unique_ptr<EditorFixture> f;
    std::unique_ptr<VecOsc_CenterPanel> panel;
};
} // namespace

TEST_F (VecCenterPanelDrag, TheXyHandleFollowsThePointerAndWritesBothValues)
{
    auto& pad = panel->xyPad;
    const int r = pad.geometry.radius;
    drag (pad, pad.point, { (float) pad.getWidth() + 20.0f, -20.0f });
    EXPECT_EQ (pad.point.getBounds().getCentre(), juce::Point<int> (pad.getWidth() - r, r)) << "stopped r inside the corner";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain ("vec_xy_xpos") == 1.0f && plain ("vec_xy_ypos") == 1.0f; }));
    EXPECT_EQ (pad.selectedPoint, nullptr);
}

TEST_F (VecCenterPanelDrag, APathPointFollowsThePointerAndReachesTheModel)
{
    f->setAsHost ("vec_osc_ctrlmode", 1.0f);
    auto& path = panel->pathEditor;
    ASSERT_TRUE (path.isShowing());
    const auto& a = path.geometry.area;
    drag (path, path.points[2], { a.getX() + 0.5f * a.getWidth(), a.getY() + 0.75f * a.getHeight() });
    const auto& stored = f->processor->synthGlobalData.vecPathPoints[2];
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (stored[1] - 0.25f) < 0.02f; }));
    EXPECT_NEAR (stored[0], 0.5f, 0.02f);
}
} // namespace widgettest
