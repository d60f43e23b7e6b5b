// The tremolo/panner's and the clipper's drop-downs inside a real editor window: a left click
// opens the item menu and a chosen item writes the parameter, a right click opens the MIDI-learn
// call-out and leaves the choice alone.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/EditorFixture.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"

#include <cstdlib>

namespace
{
// The framework names its popup menu windows "menu". Looks at direct children only, so it finds a
// menu shown inside the editor, not one in a desktop window of its own.
juce::Component* findMenuWindow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu")
            return child;
    return nullptr;
}

juce::CallOutBox* findCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

class TrePanDropDownDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When the test stops here f is still null, which TearDown allows for.
        VANTOR_REQUIRE_X_DISPLAY();
        f = std::make_unique<EditorFixture>();
        f->editor->setTopLeftPosition (50, 50);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        ASSERT_TRUE (displaytest::awaitActive (*f->editor));
        // setAsHost takes the normalised value, so the plain value 2 is converted first.
        f->setAsHost ("bottomwndw_sel", f->parameter ("bottomwndw_sel").convertTo0to1 (2.0f));
        auto& rack = *f->editor->getMainPanel()->getAudioFxRack()->getContentPanel();
        rack.addMidiFxItem (fxTrePan, 0);
        rack.addMidiFxItem (fxClip, 1);
        // Both panels belong to the editor, so these pointers hold only until f is reset.
        panel = &rack.trePanPanel;
        clipPanel = &rack.clipPanel;
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the rack has laid the units out
    }

    void TearDown() override
    {
        // The order matters: the menus are told to close first, and their deletion, which is
        // posted, runs while the editor they were opened in still exists. Only then does the
        // fixture go.
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr)
            f->editor->removeFromDesktop();
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed menus are deleted
        f.reset();
    }

    std::unique_ptr<EditorFixture> f;
    ZuRackFx_TrePanPanel* panel = nullptr;
    ZuRackFx_ClipPanel* clipPanel = nullptr;
};
} // namespace

TEST_F (TrePanDropDownDisplay, ARightClickOpensLearnAndALeftClickTheMenu)
{
    for (auto* combo : { &panel->waveCombo, &panel->syncCombo })
    {
        ASSERT_TRUE (combo->isShowing()) << combo->paramID;
        // Puts the choice on index 1, the value that the check after the right click expects to
        // find unchanged.
        EditorFixture::moveControl (*combo, 1);
        const juce::Point<float> p (5.0f, 5.0f);
        // Built by hand and given straight to the combo's mouseDown, so neither the peer nor the
        // real pointer takes part: a single right press at (5, 5) in the combo, not dragged.
        const juce::MouseEvent right (juce::Desktop::getInstance().getMainMouseSource(), p,
                                      juce::ModifierKeys::rightButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, combo, combo,
                                      juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
        combo->mouseDown (right);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return findCallOut (*f->editor) != nullptr; })) << combo->paramID;
        auto* box = findCallOut (*f->editor);
        bool hasLearnWindow = false;
        // The or keeps a match found in an earlier child.
        for (auto* child : box->getChildren())
            hasLearnWindow = hasLearnWindow || dynamic_cast<ZuMidiLearnWndw*> (child) != nullptr;
        EXPECT_TRUE (hasLearnWindow) << combo->paramID;
        EXPECT_EQ (combo->getSelectedItemIndex(), 1) << "the right click changes nothing";
        EXPECT_EQ (findMenuWindow (*f->editor), nullptr);
        // The box goes later, from the message loop. Without the wait, the next combo's search
        // could find this one's box and pass too early.
        box->dismiss();
        EditorFixture::pumpUntil ([&] { return findCallOut (*f->editor) == nullptr; });

        // Opens the menu directly; the path from a left click through the peer is covered by the
        // clipper test below.
        combo->showPopup();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) != nullptr; })) << combo->paramID;
        juce::PopupMenu::dismissAllActiveMenus();
        // The menu must be gone before the next combo, whose right click is checked to open none.
        EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) == nullptr; });
    }
}

TEST_F (TrePanDropDownDisplay, AClickOnTheClipperCurveOpensItsMenuAndTheChosenItemIsWritten)
{
    auto& combo = clipPanel->modeMenu;
    ASSERT_TRUE (combo.isShowing());
    // Starts from the first item, so that the third one chosen below is a real change of the
    // parameter.
    f->setAsHost ("fx_clip_mode", 0.0f);
    ASSERT_EQ (combo.getText(), "Hard");

    // A left click as the window system delivers it, through the editor window's peer.
    auto* peer = f->editor->getPeer();
    ASSERT_NE (peer, nullptr);
    // The peer takes positions relative to the editor's window, so the combo's centre is converted
    // to the editor's coordinates.
    const auto at = f->editor->getLocalPoint (&combo, combo.getLocalBounds().getCentre()).toFloat();
    auto time = juce::Time::currentTimeMillis();
    // Two events make the click: the left button held, then no button, which the framework takes
    // as the release. The time moves on by 30 ms before each, so they are stamped 30 and 60 ms
    // after the start.
    for (const auto mods : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time += 30);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) != nullptr; })) << "the click opens the menu";

    // Nothing is highlighted at first: three steps down is the third item.
    auto* menu = findMenuWindow (*f->editor);
    for (int i = 0; i < 3; ++i)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // getValue() is normalised, so it is converted back to the item's index: the highlight goes to
    // items 0, 1 and 2, and Return writes 2, which the combo shows as "Cubic".
    auto& mode = f->parameter ("fx_clip_mode");
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return mode.convertFrom0to1 (mode.getValue()) == 2.0f; }))
        << "written: " << mode.convertFrom0to1 (mode.getValue());
    EXPECT_EQ (combo.getText(), "Cubic");
    // Choosing an item also closes the menu, without a dismissal from the test.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) == nullptr; }));
}
