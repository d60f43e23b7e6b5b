// A drag the editor handles only after the hand has let go: a host that idles the editor seldom
// (or a busy message thread) leaves the press, the moves and the release waiting together. The
// moves must still move the knob as the hand did, and the release end the drag.
#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"

namespace
{
class QueuedDrag : public displaytest::EditorInHostWindowTest<>
{
};
} // namespace

// The knob's press once asked the X server which buttons are held now, to tell a right click:
// the framework then marks its own button record stale and reads the live buttons at the next
// move, which were already up, so every queued move ended the drag where it began.
TEST_F (QueuedDrag, MovesTheKnobAsTheHandDidAndEndsItAtTheRelease)
{
    auto& knob = f->editor->getMainPanel()->getUpperPanel().getFilterPanel().strip1.cutoffKnob.slider;
    const auto before = knob.getValue();

    for (const int offset : { 40, -30 })   // down first: the knob starts fully open
    {
        SCOPED_TRACE (offset < 0 ? "dragged up" : "dragged down");
        const auto start = knob.getValue();
        const auto dragged = input.quickDrag (knob, knob.getLocalBounds().getCentre(), { 0, offset });
        ASSERT_TRUE (dragged.wasOk()) << dragged.getErrorMessage();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! knob.isMouseButtonDown(); })) << "the drag never ended";
        if (offset < 0)
            EXPECT_GT (knob.getValue(), start);
        else
            EXPECT_LT (knob.getValue(), start);
    }
    EXPECT_NE (knob.getValue(), before);
}

// The vector pad's handle tells a right press the same way: its queued moves drag it as the hand
// did, and the release lets it go.
TEST_F (QueuedDrag, MovesTheVectorPadsHandleAsTheHandDid)
{
    f->setAsHost ("oscmode", f->parameter ("oscmode").convertTo0to1 (4.0f));
    auto& upper = f->editor->getMainPanel()->getUpperPanel();
    auto& pad = upper.getOscillatorPanel().vecOscPage.centre.xyPad;
    // The page shows at once, and the oscillator column widens over the mixer's a little later:
    // a press made in between lands where the handle no longer is.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return pad.isShowing() && pad.point.getWidth() > 0 && ! upper.getMixerPanel().isVisible(); }))
        << "the vector pad never showed in the widened column";

    const auto before = pad.point.getBounds().getCentre();
    const auto dragged = input.quickDrag (pad.point, pad.point.getLocalBounds().getCentre(), { 30, -25 });
    ASSERT_TRUE (dragged.wasOk()) << dragged.getErrorMessage();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! pad.point.isMouseButtonDown(); })) << "the drag never ended";
    EXPECT_NE (pad.point.getBounds().getCentre(), before) << "the queued moves left the handle where the press found it";
}
