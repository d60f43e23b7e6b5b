// The note-unit panels inside a real editor window: the unit menu's "Initialize", the MIDI-learn
// call-out of a unit knob and the scaler's "Save as..." with the chosen file injected.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/EditorFixture.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/midifx/ZuMidiFX_Oct.h"
#include "gui/midifx/ZuMidiFX_Scaler.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>
#include "tools/common/RunWithTemporaryHome.h"

namespace
{
// Answers the file dialogs without opening any. The save request calls back at once, inside the
// call, with the file given at construction, and is counted so that a test can check how often the
// panel asked. A folder request gets an empty file.
struct InjectedDialogs : UnitPresetDialogs
{
    explicit InjectedDialogs (juce::File f) : answer (std::move (f)) {}
    void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override { ++asked; done (SaveFileChooser::Choice::of (answer)); }
    void chooseFolder (FileCallback done) override { done ({}); }
    void showFolder (const juce::File&) override {}
    juce::File answer;
    int asked = 0;
};

// Looks only at direct children, by component name, and gives null while no menu is open, so it
// can be polled until the menu appears.
juce::Component* findMenuWindow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu")
            return child;
    return nullptr;
}

// Goes by type rather than by name, again over direct children only, with null meaning no call-out
// is open yet.
juce::CallOutBox* findCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

class MidiFxUnitPanelDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        f->editor->setTopLeftPosition (50, 50);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        ASSERT_TRUE (displaytest::awaitActive (*f->editor));
        octave = std::make_unique<ZuMidiFX_Oct> (f->processor->midiFxOctData);
        scaler = std::make_unique<ZuMidiFX_Scaler> (f->processor->scaleTree, f->processor->midiFxScaleData);
        octave->setAttachments (f->processor->parameters);
        scaler->setAttachments (f->processor->parameters);
        // The list's type is spelled out because the two pointers are of different classes and
        // would not deduce to one.
        for (auto* unit : std::initializer_list<ZuMidiFxPanelBase*> { octave.get(), scaler.get() })
            f->mainPanel().addAndMakeVisible (unit);
        // The octave unit spans x 20 to 122 and the scaler 200 to 496, so neither covers the
        // other.
        octave->setBounds (20, 400, 102, 200);
        scaler->setBounds (200, 400, 296, 200);
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the shown units posted is handled
    }

    // Runs even when SetUp stopped early, so the fixture and the units may still be null here.
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr)
        {
            // The main panel shows the units but does not own them; they are taken out of it
            // before the unique pointers delete them.
            for (auto* unit : std::initializer_list<juce::Component*> { octave.get(), scaler.get() })
                f->mainPanel().removeChildComponent (unit);
            f->editor->removeFromDesktop();
        }
        // The units were built on the processor's data and attached to its parameters, so they go
        // before the fixture that holds the processor.
        octave.reset();
        scaler.reset();
        // Menus are deleted by posted messages, which have to run while the editor still exists.
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed windows are deleted
        f.reset();
    }

    std::unique_ptr<EditorFixture> f;
    std::unique_ptr<ZuMidiFX_Oct> octave;
    std::unique_ptr<ZuMidiFX_Scaler> scaler;
};
} // namespace

TEST_F (MidiFxUnitPanelDisplay, TheUnitMenusInitializeResetsTheUnit)
{
    // Both controls leave the state the test expects after the reset, so a menu item that did
    // nothing would fail the checks.
    EditorFixture::moveControl (octave->octKnob.knob, 2.0);
    EditorFixture::moveControl (octave->powerButton, false);

    octave->menuButton.triggerClick();
    // triggerClick only posts the click, so the menu cannot be there yet when it returns.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) != nullptr; })) << "the menu opens in the editor";
    auto* menu = findMenuWindow (*f->editor);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));   // "Initialize", the first item of a unit without presets
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->hostValue ("fx_oct_onoff") == 1.0f; }));
    // The host value is normalised to 0..1 and is converted back to the parameter's own range
    // before the comparison.
    EXPECT_FLOAT_EQ (f->parameter ("fx_oct").convertFrom0to1 (f->hostValue ("fx_oct")), 0.0f);
}

TEST_F (MidiFxUnitPanelDisplay, ARightClickOnAUnitKnobOpensTheLearnCallOut)
{
    auto& knob = octave->octKnob.knob;
    const juce::Point<float> p (10.0f, 10.0f);
    // A hand-built single right click at (10, 10), not dragged, with the knob as both the event's
    // and the original component. It goes straight to mouseDown, past the window's own event
    // routing.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::rightButtonModifier,
                              1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), p,
                              juce::Time::getCurrentTime(), 1, false);
    knob.mouseDown (e);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return findCallOut (*f->editor) != nullptr; }));
    auto* box = findCallOut (*f->editor);
    bool hasLearnWindow = false;
    // The learn window is the call-out's content, hence one of its direct children.
    for (auto* child : box->getChildren())
        hasLearnWindow = hasLearnWindow || dynamic_cast<ZuMidiLearnWndw*> (child) != nullptr;
    EXPECT_TRUE (hasLearnWindow);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0) << "the right click moves nothing";
    // Dismissing deletes the box later, from the message loop, so the pointer must not be used
    // after the pump.
    box->dismiss();
    EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed call-out is deleted
}

TEST_F (MidiFxUnitPanelDisplay, SaveAsWritesTheScalerPresetToTheChosenFile)
{
    // In a folder of this process's own: display suites may run side by side.
    const auto folder = createTemporaryHome ("vantor-scale-save");
    const auto target = folder.getChildFile ("Major.midifxscale");
    auto dialogs = std::make_unique<InjectedDialogs> (target);
    // The scaler takes ownership on the next line; this plain pointer stays behind to read the
    // count once the save is done.
    auto* injected = dialogs.get();
    scaler->setPresetDialogs (std::move (dialogs));
    ASSERT_TRUE (juce::File (f->processor->scalePresetFolder).createDirectory());   // the chooser starts there

    scaler->menuButton.triggerClick();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) != nullptr; }));
    auto* menu = findMenuWindow (*f->editor);
    for (int i = 0; i < 2; ++i)   // "Save", "Save as..." (the "Preset" sub-menu of an empty folder takes no keys)
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return target.existsAsFile(); }));
    EXPECT_EQ (injected->asked, 1);
    const auto xml = juce::XmlDocument::parse (target);
    // Parsing gives null for a file that is not well-formed XML, and the checks below dereference
    // the result.
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MidiFX_Scale");
    // The preset is named after the chosen file without its extension: "Major" for
    // "Major.midifxscale".
    EXPECT_EQ (xml->getStringAttribute ("presetname"), target.getFileNameWithoutExtension());
    EXPECT_TRUE (xml->getStringAttribute ("fx_scale_table").startsWith ("SCALE:"));
    folder.deleteRecursively();
}
