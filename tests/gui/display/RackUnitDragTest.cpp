// Unit drags and the right-click delete menu under a real mouse on the display: a press held
// past 40 ms on one unit's header, dragged onto another unit, hands both type ids to the rack.
#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/foundation/WidgetTestKit.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>
#include <thread>

namespace widgettest
{
namespace
{
class RackUnitDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        f->editor->setTopLeftPosition (50, 50);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        f->mainPanel().addAndMakeVisible (rack);
        rack.setBounds (0, 400, 1000, 200);
        for (auto* u : { &first, &third })
            rack.addAndMakeVisible (u);
        first.setBounds (0, 0, 150, 200);
        third.setBounds (300, 0, 150, 200);
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the shown panels posted is handled
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr)
        {
            f->mainPanel().removeChildComponent (&rack);
            f->editor->removeFromDesktop();
        }
        f.reset();
    }

    /** A mouse event at a point of `unit`, through the editor window's peer. */
    void mouse (TestUnit& unit, juce::Point<float> p, juce::ModifierKeys mods, juce::int64 time)
    {
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inEditor = f->editor->getLocalPoint (&unit, p);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inEditor, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time);
        EditorFixture::pumpPosted();   // what the event posted is handled before the next
    }

    std::unique_ptr<EditorFixture> f;
    RecordingMidiRack rack;
    TestUnit first { true, 1 }, third { true, 4 };
};
} // namespace

TEST_F (RackUnitDrag, AHeaderDragPastFortyMillisecondsMovesTheUnitOntoTheTarget)
{
    const auto t0 = juce::Time::currentTimeMillis();
    mouse (first, { 10.0f, 60.0f }, leftButton, t0);
    mouse (first, { 12.0f, 70.0f }, leftButton, t0 + 30);
    EXPECT_FALSE (rack.isDragAndDropActive()) << "a press of 40 ms or less is a click";

    mouse (first, { 14.0f, 80.0f }, leftButton, t0 + 60);
    ASSERT_TRUE (rack.isDragAndDropActive());
    EXPECT_EQ (rack.getCurrentDragDescription().toString(), "midifx1");

    mouse (first, { 350.0f, 100.0f }, leftButton, t0 + 90);
    mouse (first, { 360.0f, 100.0f }, leftButton, t0 + 120);
    EXPECT_TRUE (third.dragOver);
    mouse (first, { 360.0f, 100.0f }, juce::ModifierKeys(), t0 + 150);
    EditorFixture::pumpUntil ([this] { return ! rack.moves.empty() && ! third.dragOver; });

    EXPECT_EQ (rack.moves, (std::vector<std::pair<int, int>> { { 1, 4 } }));
    EXPECT_FALSE (third.dragOver);
}

TEST_F (RackUnitDrag, DragsFromTheBodyOrTheMenuBandStartNothing)
{
    auto t = juce::Time::currentTimeMillis();
    for (const auto p : { juce::Point<float> (80.0f, 60.0f), juce::Point<float> (10.0f, 185.0f) })
    {
        mouse (first, p, leftButton, t);
        mouse (first, p + juce::Point<float> (2.0f, 2.0f), leftButton, t + 100);
        EXPECT_FALSE (rack.isDragAndDropActive()) << p.toString();
        mouse (first, p, juce::ModifierKeys(), t + 120);
        t += 500;
    }
}

// The click goes through the editor's window as a real one does: the window then takes the
// input focus, without which the framework's menu closes itself at once as belonging to a
// process in the background (a call of the unit's mouseDown alone never showed it).
TEST_F (RackUnitDrag, TheRightClickMenuOpensOnlyOnAUnitThatMayBeDeleted)
{
    const auto menuShows = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; };
    auto t = juce::Time::currentTimeMillis();
    for (const auto allowed : { false, true })
    {
        first.canDeleteFromRack = allowed;
        mouse (first, { 80.0f, 60.0f }, rightButton, t);
        mouse (first, { 80.0f, 60.0f }, juce::ModifierKeys(), t + 50);
        if (allowed)
            EXPECT_TRUE (EditorFixture::pumpUntil (menuShows)) << "the menu opens";
        else
            ASSERT_TRUE (EditorFixture::pumpPosted());   // a menu the click asked for is up by now

        // Still open a while later: it did not close itself (the menu's own timers have run).
        ASSERT_TRUE (EditorFixture::pumpPastTimers (200));
        EXPECT_EQ (menuShows(), allowed) << allowed;
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), allowed) << allowed;
        EditorFixture::pumpUntil ([&] { return ! menuShows(); });
        t += 1000;
    }
}
} // namespace widgettest
