// Knobs, number boxes, octave rows, learnable buttons and combo boxes: their own rules, the
// MIDI-learn right-click, and every binding both ways inside the real editor.
#include "gui/EditorFixture.h"
#include "gui/foundation/FxKnob.h"
#include "gui/foundation/MidiLearnRightClick.h"
#include "gui/osc/OscOctButton.h"
#include "gui/osc/OscOctButton2.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/midifx/ZuMidiFxKnob.h"
#include "gui/midifx/ZuMidiFxNumbBox.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/foundation/WidgetTestKit.h"

namespace widgettest
{
namespace
{
// Looks only at the editor's direct children and returns the first call-out among them. Null means
// that none is open there; a box placed on the desktop would not be found.
juce::CallOutBox* findCallOut (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}

// Cancelling modal components only requests the close, and the boxes go away later from the
// message loop. The helper therefore pumps until the search finds nothing; without the wait the
// next findCallOut could return the old box.
void dismissCallOuts (juce::Component& editor)
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&editor] { return findCallOut (editor) == nullptr; }))
        << "a call-out stayed open";
}
} // namespace

// Runs the same press, drag and release on two slider classes through their common juce::Slider
// base. The press lands near the right end and the drag near the left one, so either would shift a
// linear slider that follows the mouse.
TEST (FxKnob, TheRightButtonNeverMovesAKnob)
{
    FxKnob knob;
    ZuSlider slider;
    for (auto* s : { static_cast<juce::Slider*> (&knob), static_cast<juce::Slider*> (&slider) })
    {
        s->setSliderStyle (juce::Slider::LinearHorizontal);
        s->setRange (0.0, 1.0);
        s->setBounds (0, 0, 200, 20);
        s->setValue (0.5, juce::dontSendNotification);

        s->mouseDown (mouseEvent (*s, { 190.0f, 10.0f }, rightButton));
        s->mouseDrag (mouseEvent (*s, { 10.0f, 10.0f }, rightButton, 1, 50));
        // The release carries no button, so nothing in this event itself tells a right click from
        // a left one.
        s->mouseUp (mouseEvent (*s, { 10.0f, 10.0f }, juce::ModifierKeys()));
        EXPECT_EQ (s->getValue(), 0.5);

        // The same point pressed with the left button gives more than 0.9. This proves that the
        // position is live and that the unchanged 0.5 above does not come from a slider that
        // ignores the mouse.
        s->mouseDown (mouseEvent (*s, { 190.0f, 10.0f }, leftButton));   // the left button does move it
        EXPECT_GT (s->getValue(), 0.9);
        s->mouseUp (mouseEvent (*s, { 190.0f, 10.0f }, juce::ModifierKeys()));
    }
}

TEST (FxKnob, SnapsToTheCentreOnlyInsideItsWindow)
{
    FxKnob knob;
    struct Case { bool on; double value, result; };
    // The window reaches about 0.01 to each side of 0.5. Its edges differ: 0.49 still snaps, while
    // 0.51 stays as it is. 0.5099 is just inside and 0.489 just outside. With snapping off, 0.49
    // comes back untouched. Results are compared exactly, so a snapped value must be 0.5 itself
    // and not merely near it.
    for (const auto& c : { Case { true, 0.49, 0.5 }, Case { true, 0.5099, 0.5 }, Case { true, 0.51, 0.51 },
                           Case { true, 0.489, 0.489 }, Case { false, 0.49, 0.49 } })
    {
        knob.snapToCenter = c.on;
        EXPECT_EQ (knob.snapValue (c.value, juce::Slider::absoluteDrag), c.result) << c.value << (c.on ? " on" : " off");
    }
}

// A second binding has to replace two things: the id stored on the knob and the link that moves
// it. The id is compared directly; the link is tested by moving the first parameter as the host
// and seeing that neither knob reacts.
TEST (KnobAndBox, BindingTwiceReplacesTheFirstBinding)
{
    EditorFixture f;
    auto& state = f.processor->parameters;
    ZuMidiFxKnob knob;
    ZuMidiFxNumbBox box ("Oct", true, 0.25f);

    knob.setAttachments (state, "synth_osc1_tune");
    knob.setAttachments (state, "fx_oct");
    box.setAttachments (state, "synth_osc1_tune");
    box.setAttachments (state, "fx_oct");
    EXPECT_EQ (knob.knob.paramID, "fx_oct");
    EXPECT_EQ (box.knob.paramID, "fx_oct");

    // Read after both bindings, so that a value loaded by a binding itself does not count as a
    // movement.
    const auto knobBefore = knob.knob.getValue(), boxBefore = box.knob.getValue();
    f.setAsHost ("synth_osc1_tune", 0.9f);
    EXPECT_EQ (knob.knob.getValue(), knobBefore) << "the first binding no longer moves the knob";
    EXPECT_EQ (box.knob.getValue(), boxBefore);

    knob.setKnobVal (1, 2.0f);   // other slots do nothing
    box.setValue (1, 2.0f);
    EXPECT_EQ (knob.knob.getValue(), knobBefore);
    EXPECT_EQ (box.knob.getValue(), boxBefore);
}

TEST (KnobAndBox, BoxPlacesItsKnobAndKeepsItsLookOnAnUnknownIndex)
{
    struct Case { bool trim; juce::Rectangle<int> knob; };
    // In a box of 60 by 100 the knob starts at (1, 1) and is 58 wide, leaving one pixel on each
    // side. Trimming costs one pixel of height: the knob ends at 96 instead of 97.
    for (const auto& c : { Case { true, { 1, 1, 58, 95 } }, Case { false, { 1, 1, 58, 96 } } })
    {
        ZuMidiFxNumbBox box ("Box", c.trim, 0.25f);
        box.setBounds (0, 0, 60, 100);
        EXPECT_EQ (box.knob.getBounds(), c.knob) << c.trim;
    }

    // Taking the margins from a box of one pixel would give a negative size, for example 1 - 2 =
    // -1 in width. The expected knob has size 0 instead.
    ZuMidiFxNumbBox tiny ("Box", true, 0.25f);
    tiny.setBounds (0, 0, 1, 1);
    EXPECT_EQ (tiny.knob.getBounds(), juce::Rectangle<int> (1, 1, 0, 0));

    // Looks are compared by address. Index 1 selects one, the unknown index 2 must leave that same
    // object in place, and index 0 must switch to another, which shows that the call does work for
    // known indices.
    ZuMidiFxNumbBox box ("Box", true, 0.25f);
    box.changeLnf (1);
    auto* look = &box.knob.getLookAndFeel();
    box.changeLnf (2);
    EXPECT_EQ (&box.knob.getLookAndFeel(), look);
    box.changeLnf (0);
    EXPECT_NE (&box.knob.getLookAndFeel(), look);

    // Unlike the box, this knob fills its parent without any margin.
    ZuMidiFxKnob knob;
    knob.setBounds (0, 0, 40, 50);
    EXPECT_EQ (knob.knob.getBounds(), juce::Rectangle<int> (0, 0, 40, 50));
}

TEST (OctaveRow, FiveButtonsOfA106By30RowAndThreeOfTheMasterRow)
{
    OscOctButton row;
    // With a margin of 3 on each side, 106 - 6 = 100 pixels are shared by five buttons, 20 each,
    // and the height is 30 - 6 = 24. The last button runs from 83 to 103.
    row.setBounds (0, 0, 106, 30);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (row.getButton (i).getBounds(), juce::Rectangle<int> (3 + 20 * i, 3, 20, 24)) << i;

    OscOctButton2 master;
    // Three buttons of 29 pixels start at 2 and end at 89. The 92 pixels do not divide evenly, so
    // the spare pixel is left at the right end.
    master.setBounds (0, 0, 92, 20);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (master.getButton (i).getBounds(), juce::Rectangle<int> (2 + 29 * i, 1, 29, 18)) << i;

    // The caption is read before the flag is set, because setMasterButtonFlag replaces the texts
    // of all three buttons and gives them a shared tooltip.
    EXPECT_EQ (master.getButton (2).getButtonText(), "0");
    master.setMasterButtonFlag();
    struct Text { const char* text; };
    const char* texts[] { "---", "Osc1", "Osc2" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (master.getButton (i).getButtonText(), texts[i]);
        EXPECT_EQ (master.getButton (i).getTooltip(), "Sets the master oscillator");
    }
}

// Three of the 128 slots are filled. "fx_oct" sits in 74 and 90 and must give 74. The empty id
// needs a rule of its own: it equals every unfilled slot, so a plain search would report slot 0
// instead of "--".
TEST (MidiLearn, ControllerTextIsTheLowestSlotAndAnEmptyIdMatchesNone)
{
    std::array<juce::String, 128> slots;
    slots[74] = "fx_oct";
    slots[90] = "fx_oct";
    slots[3] = "vec_osc1_oct";

    struct Case { const char* id; const char* text; };
    for (const auto& c : { Case { "fx_oct", "74" }, Case { "vec_osc1_oct", "3" }, Case { "synth_osc1_tune", "--" },
                           Case { "", "--" } })
        EXPECT_EQ (MidiLearnRightClick::controllerText (slots, c.id), c.text) << c.id;

    // The learn window opened in the next test is measured against this same 156 by 132.
    EXPECT_EQ (MidiLearnRightClick::windowSize (1204), juce::Rectangle<int> (0, 0, 156, 132));
}

// Opening needs two things: a parameter id on the widget and an editor among its parents. Three
// kinds of widget have both, one lacks the id, and one has the id but no parent.
TEST (MidiLearn, ARightClickOpensTheLearnWindowOnlyForABoundWidgetInsideTheEditor)
{
    EditorFixture f;
    MappableButton button;
    FxKnob knob;
    ZuComboBox combo ("tip");
    MappableButton unbound;   // like a page button that edits no parameter
    for (auto* w : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&knob),
                     static_cast<juce::Component*> (&combo), static_cast<juce::Component*> (&unbound) })
    {
        f.mainPanel().addAndMakeVisible (w);
        w->setBounds (300, 300, 40, 20);
    }
    // The id alone makes these three count as bound here; no attachment is made. The fourth button
    // keeps its empty id.
    button.paramID = knob.paramID = combo.paramID = "fx_oct";
    EXPECT_EQ (combo.getTooltip(), "tip");

    for (auto* w : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&knob),
                     static_cast<juce::Component*> (&combo) })
    {
        // Calling through juce::Component still runs the widget's own handler, since mouseDown is
        // virtual. The box is looked for straight after, with no pumping, so it has to be opened
        // within the press itself.
        w->mouseDown (mouseEvent (*w, { 5.0f, 5.0f }, rightButton));
        auto* box = findCallOut (*f.editor);
        ASSERT_NE (box, nullptr);
        // A call-out box holds its content as its first child, so the cast tells which window was
        // opened.
        auto* window = dynamic_cast<ZuMidiLearnWndw*> (box->getChildComponent (0));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 156);
        EXPECT_EQ (window->getHeight(), 132);
        EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xff393939));
        EXPECT_TRUE (box->isAlwaysOnTop());
        // Closed before the next widget is pressed, otherwise the search would find this box again
        // and the check would pass for the wrong reason.
        dismissCallOuts (*f.editor);
    }
    EXPECT_FALSE (button.getToggleState());

    unbound.mouseDown (mouseEvent (unbound, { 5.0f, 5.0f }, rightButton));
    EXPECT_EQ (findCallOut (*f.editor), nullptr);

    MappableButton loose;   // outside any editor nothing opens
    loose.paramID = "fx_oct";
    EXPECT_EQ (MidiLearnRightClick::open (loose, loose.paramID), nullptr);

    // The panel does not own its children, so these locals are taken out of it before they go out
    // of scope.
    for (auto* w : { static_cast<juce::Component*> (&button), static_cast<juce::Component*> (&knob),
                     static_cast<juce::Component*> (&combo), static_cast<juce::Component*> (&unbound) })
        f.mainPanel().removeChildComponent (w);
}

TEST (ComboBox, MenuColumnsFollowTheItemCountAndAnEmptyBoxShowsOneDisabledItem)
{
    EditorFixture f;
    struct Case { int items, columns; };
    // The counts sit at the steps of the rule: 8 items still fit one column, 9 to 16 give two, and
    // 17 gives four. A change of one in either limit makes a case fail.
    for (const auto& c : { Case { 8, 1 }, Case { 9, 2 }, Case { 12, 2 }, Case { 16, 2 }, Case { 17, 4 }, Case { 20, 4 } })
    {
        ZuComboBox box;
        // Ids start at 1 because a JUCE combo box uses 0 for "nothing selected".
        for (int i = 1; i <= c.items; ++i)
            box.addItem ("Item " + juce::String (i), i);
        // A separator must not count as an item: the box with 8 items still gets one column.
        box.addSeparator();
        box.setSelectedId (3, juce::dontSendNotification);
        const auto menu = box.menuToShow();
        const auto options = box.popupOptions (*f.editor, menu);
        EXPECT_EQ (options.getMinimumNumColumns(), c.columns) << c.items;
        EXPECT_EQ (options.getMaximumNumColumns(), 16);
        EXPECT_EQ (options.getMinimumWidth(), 71);
        EXPECT_EQ (options.getStandardItemHeight(), 24);
        EXPECT_EQ (options.getItemThatMustBeVisible(), 3);

        int ticked = 0;
        // Adds up the ids of the ticked items. With item 3 ticked, any second tick would push the
        // sum above 3.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ticked += it.getItem().isTicked ? it.getItem().itemID : 0;
        EXPECT_EQ (ticked, 3) << "only the selected item is ticked";
    }

    ZuComboBox empty;
    const auto menu = empty.menuToShow();
    // The iterator refers to the menu's items, so the menu is kept in a named local. It starts
    // before the first item, hence the next() before each read.
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "----");
    EXPECT_FALSE (it.getItem().isEnabled);
    EXPECT_FALSE (it.next());
    EXPECT_EQ (empty.getNumItems(), 0) << "the box itself stays empty";

    // A popup menu reports 0 when it closes without a choice.
    ZuComboBox::comboBoxPopupMenuFinishedCallback (0, &empty);   // dismissed: nothing chosen
    EXPECT_EQ (empty.getSelectedId(), 0);
    // JUCE passes null to such a callback when its component was deleted while the menu was open,
    // so the call must return without touching the box.
    ZuComboBox::comboBoxPopupMenuFinishedCallback (2, nullptr);   // the box has gone
}

// Takes eight bindings through one cycle: the user moves the control and the parameter changes,
// then the host moves the parameter and the control follows without a second write. The octave
// rows get further checks afterwards, because they follow the host by polling and not by a
// listener.
TEST (BoundWidgets, EveryControlWritesItsParameterAndFollowsTheHostWithoutWritingBack)
{
    EditorFixture f;
    auto& state = f.processor->parameters;

    TestUnit unit (true, 0);
    ZuMidiFxKnob knob;
    ZuMidiFxNumbBox box ("Oct", true, 0.25f);
    OscOctButton row5;
    OscOctButton2 row3;
    MappableButton toggle;
    ZuComboBox combo;
    FxKnob plainKnob;
    // The items go in before the attachment is made, because it selects one of them at once from
    // the parameter's value. Ids are one higher than indices: index 2 is "Wave 2" with id 3.
    for (int i = 0; i < 4; ++i)
        combo.addItem ("Wave " + juce::String (i), i + 1);
    // Without this a click leaves the toggle state alone, and the attachment would have no new
    // state to write.
    toggle.setClickingTogglesState (true);

    for (auto* c : std::initializer_list<juce::Component*> { &unit, &knob, &box, &row5, &row3, &toggle, &combo, &plainKnob })
        f.mainPanel().addAndMakeVisible (c);
    row5.setBounds (10, 10, 106, 30);
    row3.setBounds (10, 50, 90, 20);

    unit.setPowerButtonAttach (state, "fx_oct_onoff");
    knob.setAttachments (state, "synth_osc1_tune");
    box.setAttachments (state, "fx_oct");
    row5.setAttachment (state, "vec_osc1_oct");
    row3.setAttachment (state, "synth_sub_master");
    // Attachments are declared after the controls they refer to, so they are destroyed first.
    // JUCE's attachments know nothing of paramID, which is why it is set by hand next to each.
    juce::AudioProcessorValueTreeState::ButtonAttachment toggleAttachment (state, "synth_osc1_onoff", toggle);
    toggle.paramID = "synth_osc1_onoff";
    juce::AudioProcessorValueTreeState::ComboBoxAttachment comboAttachment (state, "synth_osc1_wave", combo);
    combo.paramID = "synth_osc1_wave";
    juce::AudioProcessorValueTreeState::SliderAttachment plainAttachment (state, "synth_osc1_phpos", plainKnob);
    plainKnob.paramID = "synth_osc1_phpos";

    EXPECT_EQ (unit.powerButton.paramID, "fx_oct_onoff");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (row5.getButton (i).paramID, "vec_osc1_oct");
    EXPECT_TRUE (row5.getButton (2).getToggleState()) << "lit from the parameter's default";

    struct Case
    {
        // Each row's hostValue differs from its hostAfterUser. If they were equal, the control
        // would already match before the host moved, and the follow check would prove nothing.
        const char* id;
        std::function<void()> userChange;     // a click or drag
        float hostAfterUser;                  // 0..1
        float hostValue;                      // set as the host
        std::function<bool()> controlFollows;
    };
    // Lets the table name values in the control's own units; the parameter's range turns them into
    // the 0 to 1 that the host sees.
    const auto norm = [&f] (const char* id, float v) { return f.parameter (id).convertTo0to1 (v); };
    // The rows spread their buttons evenly over 0 to 1: of five buttons, number 4 is 1.0 and
    // number 0 is 0.0; of three, number 1 is 0.5 and number 2 is 1.0. The lambdas hold references,
    // so the controls must outlive the table.
    const Case cases[] {
        { "fx_oct_onoff", [&] { unit.powerButton.triggerClick(); }, 0.0f, 1.0f, [&] { return unit.powerButton.getToggleState(); } },
        { "synth_osc1_tune", [&] { EditorFixture::moveControl (knob.knob, 5.0); }, norm ("synth_osc1_tune", 5.0f),
          norm ("synth_osc1_tune", -7.0f), [&] { return knob.knob.getValue() == -7.0; } },
        { "fx_oct", [&] { EditorFixture::moveControl (box.knob, 1.0); }, norm ("fx_oct", 1.0f),
          norm ("fx_oct", -2.0f), [&] { return box.knob.getValue() == -2.0; } },
        { "vec_osc1_oct", [&] { row5.getButton (4).triggerClick(); }, 1.0f, 0.0f,
          [&] { return row5.getButton (0).getToggleState() && ! row5.getButton (4).getToggleState(); } },
        { "synth_sub_master", [&] { row3.getButton (1).triggerClick(); }, 0.5f, 1.0f,
          [&] { return row3.getButton (2).getToggleState(); } },
        { "synth_osc1_onoff", [&] { toggle.triggerClick(); }, 0.0f, 1.0f, [&] { return toggle.getToggleState(); } },
        { "synth_osc1_wave", [&] { EditorFixture::moveControl (combo, 2); }, norm ("synth_osc1_wave", 2.0f),
          norm ("synth_osc1_wave", 3.0f), [&] { return combo.getSelectedItemIndex() == 3; } },
        { "synth_osc1_phpos", [&] { EditorFixture::moveControl (plainKnob, 40.0); }, norm ("synth_osc1_phpos", 40.0f),
          norm ("synth_osc1_phpos", 80.0f), [&] { return plainKnob.getValue() == 80.0; } },
    };

    for (const auto& c : cases)
    {
        c.userChange();
        // triggerClick only posts the click, so the value arrives later. The result of the wait is
        // dropped because the next check reports a failure with both numbers.
        EditorFixture::pumpUntil ([&] { return std::abs (f.hostValue (c.id) - c.hostAfterUser) <= 1.0e-4f; });
        EXPECT_NEAR (f.hostValue (c.id), c.hostAfterUser, 1.0e-4f) << c.id << ": the control writes the parameter";

        // the host moves it: the control follows (the octave rows within one 100 ms tick) ...
        struct Counter : juce::AudioProcessorParameter::Listener
        {
            // Hears every value change whoever causes it, so a control that writes back would
            // raise the count to 2.
            void parameterValueChanged (int, float) override { ++writes; }
            void parameterGestureChanged (int, bool) override {}
            int writes = 0;
        } counter;
        // Added only after the user's change has arrived, so that write is not counted.
        f.parameter (c.id).addListener (&counter);
        f.setAsHost (c.id, c.hostValue);
        EXPECT_TRUE (EditorFixture::pumpUntil (c.controlFollows)) << c.id << ": the control follows the host";
        // ... and writes nothing back: the host's own change is the only one heard (a write-back
        // would come from the control's change, or from a message it posted)
        EditorFixture::pumpPosted();
        EXPECT_EQ (counter.writes, 1) << c.id;
        EXPECT_NEAR (f.hostValue (c.id), c.hostValue, 1.0e-4f) << c.id;
        // The counter lives only for this pass of the loop, and the parameter would otherwise keep
        // a pointer to a dead object.
        f.parameter (c.id).removeListener (&counter);
    }

    // clicking the lit button writes nothing; a hidden row catches up as soon as it shows
    const auto lit = f.hostValue ("vec_osc1_oct");
    // The table left this row at 0.0, so button 0 is the lit one.
    row5.getButton (0).triggerClick();
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the click is handled
    EXPECT_EQ (f.hostValue ("vec_osc1_oct"), lit);

    row5.setVisible (false);
    // 0.75 belongs to button 3 of 0 to 4, while button 0 stays lit as long as the row is hidden.
    f.setAsHost ("vec_osc1_oct", 0.75f);
    // The shown row polls at the same rate: once it has followed two host moves, a poll of the
    // hidden row would have come too.
    for (const auto& [value, button] : { std::pair { 0.0f, 0 }, std::pair { 0.5f, 1 } })
    {
        // The three-button row stands at 1.0 after the table, so 0.0 and then 0.5 are both real
        // moves that it has to notice.
        f.setAsHost ("synth_sub_master", value);
        // The binding is copied under its own name because C++17 lambdas cannot capture a
        // structured binding directly.
        ASSERT_TRUE (EditorFixture::pumpUntil ([&, button = button] { return row3.getButton (button).getToggleState(); }))
            << "the shown row never followed the host";
    }
    EXPECT_FALSE (row5.isTimerRunning (OctaveButtonRow::pollTimer)) << "a hidden row does not poll";
    EXPECT_TRUE (row5.getButton (0).getToggleState());
    row5.setVisible (true);
    // Checked right after setVisible with no pumping, so the catch-up must happen in the
    // visibility change and not on a later tick.
    EXPECT_TRUE (row5.getButton (3).getToggleState()) << "shown again, the row shows the value at once";

    // setValue lights its button and writes it; a value past the row lights the last button
    row5.setValue (9.0f);
    // The light and the parameter are awaited together. The last of five buttons stands for 4 / 4
    // = 1.0.
    EditorFixture::pumpUntil ([&] { return row5.getButton (4).getToggleState() && f.hostValue ("vec_osc1_oct") == 1.0f; });
    EXPECT_TRUE (row5.getButton (4).getToggleState());
    EXPECT_EQ (f.hostValue ("vec_osc1_oct"), 1.0f);

    for (auto* c : std::initializer_list<juce::Component*> { &unit, &knob, &box, &row5, &row3, &toggle, &combo, &plainKnob })
        f.mainPanel().removeChildComponent (c);
}
} // namespace widgettest
