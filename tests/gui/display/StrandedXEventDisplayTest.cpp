// A click whose events Xlib has already read from the server, while the framework was not
// looking, is still handled when nothing else arrives: with an open menu asking the server for
// the buttons many times a second, that is how a click on a menu item went unanswered until the
// mouse moved again.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/RealInput.h"
#include "gui/EditorFixture.h"
#include "gui/foundation/StrandedXEventWaker.h"

namespace
{
struct ClickCounter : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    int presses = 0, releases = 0;
};
} // namespace

TEST (StrandedXEventWaker, AClickThatXlibReadAheadIsHandledWithoutFurtherInput)
{
    VANTOR_REQUIRE_X_DISPLAY();
    RealInput input;
    VANTOR_REQUIRE_XTEST (input);

    const juce::SharedResourcePointer<StrandedXEventWaker> waker;
    ClickCounter target;
    target.setBounds (120, 120, 240, 160);
    target.addToDesktop (0);
    target.setVisible (true);
    target.toFront (true);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return target.getPeer() != nullptr && target.getPeer()->isFocused(); }));
    ASSERT_TRUE (input.pointAt (target, { 120, 80 }));

    for (int click = 1; click <= 3; ++click)
    {
        input.pressButton();
        input.releaseButton();
        input.waitForServer();
        // What an open menu's timer does: ask the server for the buttons. Its answer comes after
        // the click's events, which Xlib takes into its own queue on the way, leaving nothing on
        // the connection for the framework's event loop to wake up to.
        juce::ComponentPeer::getCurrentModifiersRealtime();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return target.releases == click; }, 5000))
            << "click " << click << ": " << target.presses << " presses and " << target.releases << " releases handled";
    }
    target.removeFromDesktop();
}
