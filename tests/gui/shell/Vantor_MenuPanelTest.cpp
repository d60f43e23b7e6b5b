// The top menu bar inside a real editor: layout, buttons, clicks, undo/redo and the preset name;
// the value display's poll logic fed with components directly (the real mouse runs on the
// display, tests/gui/display).

#include "gui/EditorFixture.h"
#include "gui/browser/ZuOverWritePresetWndw.h"
#include "gui/browser/ZuSaveAsWndw.h"
#include "tools/common/RunWithTemporaryHome.h"

namespace
{
using Rect = juce::Rectangle<int>;

using editortest::openCallOut;
using editortest::dismissCallOuts;

/** Where each slot button sits: its slot narrowed by 1 px on each side. */
std::vector<Rect> buttonBounds (int x, const std::vector<int>& widths)
{
    // Slots lie edge to edge and each button is inset in its own. With x = 179 and widths 84 and
    // 37, the first button is at 180, 82 wide, and the second slot starts at 263, so its button is
    // at 264, 35 wide. Neighbouring buttons are thus 2 px apart.
    std::vector<Rect> bounds;
    for (auto w : widths)
    {
        bounds.emplace_back (x + 1, 3, w - 2, 16);
        x += w;
    }
    return bounds;
}
} // namespace

TEST (MenuBar, LaysOutAsTheWorkedExampleWithTheValueDisplayOffAndOn)
{
    EditorFixture f;
    auto& bar = f.editor->getMainPanel()->getMenuPanel();
    ASSERT_EQ (bar.getBounds(), Rect (0, 3, 1204, 21));

    struct Case { bool display; int slotX; std::vector<int> widths; Rect browser, valueDisplay; };
    // The nine slots run right up to the browser button: 179 + 660 = 839 with the display off, 115
    // + 615 = 730 with it on. Turning the display on narrows the slots and the browser button to
    // make room for it. The empty rectangle in the first row is not compared.
    const Case cases[] {
        { false, 179, { 84, 37, 268, 23, 23, 52, 69, 52, 52 }, { 839, 3, 186, 16 }, {} },
        { true, 115, { 78, 35, 249, 21, 21, 49, 64, 49, 49 }, { 730, 3, 170, 16 }, { 939, 3, 172, 16 } },
    };

    for (const auto& c : cases)
    {
        bar.setTopBarValDispState (c.display);
        // The two labels at the ends keep their places in both cases; only what lies between them
        // moves.
        EXPECT_EQ (bar.getProductLabel().getBounds(), Rect (6, 3, 75, 16));
        EXPECT_EQ (bar.getMakerLabel().getBounds(), Rect (1123, 3, 75, 16));

        const auto expected = buttonBounds (c.slotX, c.widths);
        const auto buttons = bar.getSlotButtons();
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ (buttons[i]->getBounds(), expected[i]) << "slot " << i << (c.display ? ", display on" : "");

        EXPECT_EQ (bar.browserButton.getBounds(), c.browser);
        // When switched off, the display is taken out of the bar altogether and disabled, not
        // merely hidden, so its parent is what is checked.
        EXPECT_EQ (bar.getValueDisplay().getParentComponent() == &bar, c.display);
        EXPECT_EQ (bar.getValueDisplay().isEnabled(), c.display);
        if (c.display)
        {
            EXPECT_EQ (bar.getValueDisplay().getBounds(), c.valueDisplay);
        }
    }

    // Too narrow for slot 0: every slot button is empty, the browser takes what there is.
    bar.setTopBarValDispState (false);
    // At a width of 16 the slot buttons collapse to zero size instead of getting negative widths,
    // and the browser button keeps 6 px.
    bar.setBounds (0, 3, 16, 21);
    for (auto* button : bar.getSlotButtons())
        EXPECT_EQ (button->getBounds(), Rect (1, 0, 0, 0));
    EXPECT_EQ (bar.browserButton.getBounds(), Rect (5, 3, 6, 16));
}

TEST (MenuBar, ButtonsCarryTheirTextsIdsTooltipsAndEdges)
{
    EditorFixture f;
    auto& bar = f.editor->getMainPanel()->getMenuPanel();
    const auto slots = bar.getSlotButtons();

    // The edges are JUCE's connected-edge flags: 1 is left, 2 is right and 3 is both. The row of
    // buttons is joined from the version on the left, connected only on its right, to the browser
    // button, connected only on its left.
    struct Row { juce::Button* button; const char* text; const char* id; const char* tooltip; int edges; };
    const Row rows[] {
        { slots[0], "ver 1.4.0", "", "", 2 },
        { slots[1], "Menu", "menu", "Menu", 3 },
        { slots[2], "Preset", "preset", "Preset", 3 },
        { slots[3], "<", "preset_left", "Previous preset", 3 },
        { slots[4], ">", "preset_right", "Next preset", 3 },
        { slots[5], "Save", "save", "Overwrites the existing preset", 3 },
        { slots[6], "Save As", "saveas", "Saves as a new preset", 3 },
        { slots[7], "Undo", "undo", "Undo", 3 },
        { slots[8], "Redo", "redo", "Redo", 3 },
        { &bar.browserButton, "Browser", "", "Opens the preset browser", 1 },
    };

    for (const auto& r : rows)
    {
        if (r.button != slots[2])     // the name button already shows the processor's preset name
        {
            EXPECT_EQ (r.button->getButtonText(), r.text);
        }
        EXPECT_EQ (r.button->getComponentID(), r.id) << r.text;
        EXPECT_EQ (r.button->getTooltip(), r.tooltip) << r.text;
        EXPECT_EQ (r.button->getConnectedEdgeFlags(), r.edges) << r.text;
        EXPECT_TRUE (r.button->isVisible()) << r.text;
    }

    // Both start as true, so the check passes only if the call really writes false into them.
    bool clicks = true, childClicks = true;
    slots[0]->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "the version ignores the mouse";
    EXPECT_EQ (bar.getProductLabel().getText(), "VANTOR");
    EXPECT_EQ (bar.getMakerLabel().getText(), "Vornik");
    EXPECT_EQ (bar.getValueDisplay().getName(), "----");
    EXPECT_EQ (bar.getValueDisplay().getText(), "-----");
    // The comparison allows only a few rounding steps of a double, so the property has to hold 0.9
    // as a double; a float 0.9f, about 0.89999998, would fail.
    EXPECT_DOUBLE_EQ ((double) bar.getValueDisplay().getProperties()["fontsize"], 0.9);
}

TEST (MenuBar, ClicksReachTheEditorAndTheMainPanel)
{
    EditorFixture f;
    auto& p = *f.processor;
    auto& m = *f.editor->getMainPanel();
    auto& bar = m.getMenuPanel();
    const auto slots = bar.getSlotButtons();

    const auto root = createTemporaryHome ("vantor-bar");   // unique per process
    // The presets are the processor's own state written as XML, so the arrows have real files to
    // load. Both must exist before the folder is set and the first arrow is clicked.
    for (const auto* name : { "A/one.vantor", "A/two.vantor" })
    {
        const auto file = root.getChildFile (name);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (p.getXmlStateForSaveingPreset().writeTo (file));
    }
    p.presetFolderValue = root.getFullPathName();

    // triggerClick only posts the click, so the message loop has to run before its effect shows.
    // The result of pumpUntil is not used; the expectation after each wait decides. With no preset
    // of this folder loaded yet, ">" lands on the first file.
    slots[4]->triggerClick();         // ">"
    EditorFixture::pumpUntil ([&] { return p.curPresetPath == root.getChildFile ("A/one.vantor").getFullPathName(); });
    EXPECT_EQ (p.curPresetPath, root.getChildFile ("A/one.vantor").getFullPathName());
    // Stepping back from the first file wraps round to the last one. This also makes two.vantor
    // the current preset, which the save further down relies on.
    slots[3]->triggerClick();         // "<"
    EditorFixture::pumpUntil ([&] { return p.curPresetPath == root.getChildFile ("A/two.vantor").getFullPathName(); });
    EXPECT_EQ (p.curPresetPath, root.getChildFile ("A/two.vantor").getFullPathName());

    slots[5]->triggerClick();         // "Save": asks first
    EditorFixture::pumpUntil ([&] { return openCallOut<ZuOverWritePresetWndw> (*f.editor) != nullptr; });
    auto* question = openCallOut<ZuOverWritePresetWndw> (*f.editor);
    ASSERT_NE (question, nullptr);
    // The width is a share of the editor's 1204 px, cut to a whole number: 1204 * 0.19 = 228.76
    // becomes 228.
    EXPECT_EQ (question->getWidth(), (int) (1204 * 0.19f));
    EXPECT_EQ (slots[5]->getState(), juce::Button::buttonNormal);
    // Each call-out is closed before the next step, so that a later search cannot find one left
    // over from an earlier step.
    dismissCallOuts (*f.editor);

    // Its answer 0 saves over the current file, 1 saves as.
    const auto two = root.getChildFile ("A/two.vantor");
    // This text is not XML, so the file parses again only if answer 0 has really written the
    // preset over it.
    two.replaceWithText ("old");
    bar.calloutBoxButtonIsClicked (0);
    EXPECT_NE (juce::XmlDocument::parse (two), nullptr);
    // The answer is passed in directly and its call-out is expected at once, without running the
    // message loop, unlike the clicks around it.
    bar.calloutBoxButtonIsClicked (1);
    EXPECT_NE (openCallOut<ZuSaveAsWndw> (*f.editor), nullptr);
    dismissCallOuts (*f.editor);

    slots[6]->triggerClick();         // "Save As" sends 100000002
    EditorFixture::pumpUntil ([&] { return openCallOut<ZuSaveAsWndw> (*f.editor) != nullptr; });
    EXPECT_NE (openCallOut<ZuSaveAsWndw> (*f.editor), nullptr);
    dismissCallOuts (*f.editor);

    // A real click flips the toggle state by itself, so the first click opens the browser and the
    // second closes it.
    bar.browserButton.triggerClick();
    EditorFixture::pumpUntil ([&] { return m.getPresetBrowser()->getParentComponent() == &m; });
    EXPECT_TRUE (bar.browserButton.getToggleState());
    EXPECT_EQ (m.getPresetBrowser()->getParentComponent(), &m);
    bar.browserButton.triggerClick();
    EditorFixture::pumpUntil ([&] { return m.getPresetBrowser()->getParentComponent() == nullptr; });
    EXPECT_EQ (m.getPresetBrowser()->getParentComponent(), nullptr);

    root.deleteRecursively();
}

TEST (MenuBar, UndoAndRedoFollowTheStatesAndAnUnchangedPairTouchesNothing)
{
    EditorFixture f;
    auto& bar = f.editor->getMainPanel()->getMenuPanel();
    // The refresh of the buttons after the processor's start-up (its undo-clear and undo-button
    // timers, ids 21 and 20, then the editor's own) is over, and cannot come between the steps.
    auto& p = *f.processor;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.isTimerRunning (21) && ! p.isTimerRunning (20); }));
    ASSERT_TRUE (EditorFixture::pumpPosted());
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! f.editor->isTimerRunning (VantorAudioProcessorEditor::undoButtonsTimer); }));

    struct Step { bool undo, redo; };
    // From the second step on, each pair changes one flag and leaves the other, so a button that
    // followed the wrong flag would show. The loop ends on false, false, and the check after it
    // needs exactly that pair to be the stored one.
    for (const auto s : { Step { true, false }, Step { true, true }, Step { false, true }, Step { false, false } })
    {
        std::pair<bool, bool> states { s.undo, s.redo };
        bar.setUndoRedoStates (states);
        EXPECT_EQ (bar.getUndoButton().isEnabled(), s.undo);
        EXPECT_EQ (bar.getRedoButton().isEnabled(), s.redo);
    }

    bar.getUndoButton().setEnabled (true);      // someone else touched it
    std::pair<bool, bool> same { false, false };
    bar.setUndoRedoStates (same);
    EXPECT_TRUE (bar.getUndoButton().isEnabled()) << "the stored pair did not change: nothing is set";

    // A real edit makes undo possible through the editor's refresh.
    f.setAsHost ("synth_port", 0.6f);
    // Closes the edit as a step of its own in the undo history.
    f.processor->setNewTransaction();
    f.editor->triggerUndoRedo (2);    // neither step: only the refresh
    EXPECT_TRUE (EditorFixture::pumpUntil ([&]
    {
        return bar.getUndoButton().isEnabled() == f.processor->undoManager.canUndo();
    })) << "the editor's refresh sets undo from the processor's history";
}

TEST (MenuBar, AnEditorOpenedAfterEditsShowsTheUndoHistoryItFinds)
{
    EditorFixture f;
    auto& p = *f.processor;
    // The processor's start-up clears the undo history on a timer. An edit made before that would
    // be wiped, and the new editor would have nothing to show.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.isTimerRunning (21) && ! p.isTimerRunning (20); }));
    f.setAsHost ("synth_port", 0.6f);
    p.setNewTransaction();
    ASSERT_TRUE (p.undoManager.canUndo());
    ASSERT_TRUE (EditorFixture::pumpPastTimers (200));   // every refresh the edit asked for is over

    // No history change reaches the new editor: it reads the history itself, from its first
    // picture on, so a host's edit made while it was being built is not shown as nothing.
    f.closeEditor();
    // This bar belongs to the second editor on the same processor. The reference ends with that
    // editor, which is why a new one is taken after the next close.
    auto& bar = f.openEditor().getMainPanel()->getMenuPanel();
    EXPECT_TRUE (bar.getUndoButton().isEnabled());
    EXPECT_FALSE (bar.getRedoButton().isEnabled());
    ASSERT_TRUE (EditorFixture::pumpPastTimers (200));
    // Checked again after the timers have run, so that a late refresh of the new editor cannot
    // switch the button off unnoticed.
    EXPECT_TRUE (bar.getUndoButton().isEnabled());

    // And with a step undone, redo as well.
    ASSERT_TRUE (p.undo());
    f.closeEditor();
    auto& again = f.openEditor().getMainPanel()->getMenuPanel();
    // Undo is compared with the history itself, because this test does not establish whether a
    // step remains before the undone one. Redo must be possible, since a step has just been
    // undone.
    EXPECT_EQ (again.getUndoButton().isEnabled(), p.undoManager.canUndo());
    EXPECT_TRUE (again.getRedoButton().isEnabled());
}

TEST (MenuBar, ThePresetNameButtonFollowsTheProcessorsName)
{
    EditorFixture f;
    auto& p = *f.processor;
    auto& name = f.editor->getMainPanel()->getMenuPanel().getPresetNameButton();

    // The button hears of a new name through the value's listeners, which are told later from the
    // message loop, hence the wait.
    p.presetNameValue = "Glass Keys";
    EditorFixture::pumpUntil ([&] { return name.getButtonText() == "Glass Keys"; });
    EXPECT_EQ (name.getButtonText(), "Glass Keys");

    p.presetNameValue = "";
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the value's listeners have heard of it
    EXPECT_EQ (name.getButtonText(), "Glass Keys") << "an empty name from the value is ignored";

    f.editor->getMainPanel()->getMenuPanel().presetIsChanged();
    EXPECT_EQ (name.getButtonText(), "Init") << "after a preset change an empty name shows the stored one, never a blank";
    // The loop does not run between this line and the check, so presetIsChanged has to read the
    // name itself.
    p.presetNameValue = "Glass Keys*";
    f.editor->getMainPanel()->getMenuPanel().presetIsChanged();
    EXPECT_EQ (name.getButtonText(), "Glass Keys*");
}

//==============================================================================
TEST (ValueDisplay, ShowsTheSliderUnderTheMouseAndKeepsItOverAnythingElse)
{
    // With false the display does not ask for polling, so the real mouse cannot interfere and
    // showValueOf is the only source of changes.
    SliderValComponent display (false);
    juce::Slider cutoff, resonance, range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    juce::TextButton button;
    cutoff.setName ("Cutoff");
    cutoff.setRange (0.0, 100.0, 0.5);
    cutoff.setValue (42.5);
    resonance.setName ("Resonance");
    resonance.setRange (0.0, 100.0, 0.5);
    resonance.setValue (42.5);
    range.setName ("Range");
    range.setRange (0.0, 10.0, 1.0);
    range.setMinAndMaxValues (3.0, 7.0);
    // The text must come from the slider's own formatting: an interval of 1.0 would give no
    // decimals, while this function turns 3 into "3.0 st".
    range.textFromValueFunction = [] (double v) { return juce::String (v, 1) + " st"; };

    struct Step { juce::Component* under; const char* name; const char* text; };
    // The rows depend on their order: the button and the null row expect what the cutoff slider
    // left behind. The two sliders share the value 42.5, so a display that compared values alone
    // would miss the change of name.
    const Step steps[] {
        { &cutoff, "Cutoff", "42.5" },
        { &button, "Cutoff", "42.5" },             // a button keeps the last text
        { nullptr, "Cutoff", "42.5" },
        { &resonance, "Resonance", "42.5" },       // same value, another name
        { &range, "Range", "3.0 st" },             // a two-value slider shows its minimum
    };

    for (const auto& s : steps)
    {
        display.showValueOf (s.under);
        EXPECT_EQ (display.getName(), s.name);
        EXPECT_EQ (display.getText(), s.text);
    }

    // Nothing changed on the slider: nothing is written, so a text put there stays.
    display.setText ("untouched", juce::dontSendNotification);
    display.showValueOf (&range);
    EXPECT_EQ (display.getText(), "untouched");
    // Moving the minimum from 3 to 4 changes the shown text, so the display writes again and
    // replaces the marker.
    range.setMinValue (4.0);
    display.showValueOf (&range);
    EXPECT_EQ (display.getText(), "4.0 st");
}

TEST (ValueDisplay, ATouchOnlyInputPollsOnlyOnceTheDisplayIsEnabledAgain)
{
    SliderValComponent touch (false), mouse (true);
    EXPECT_FALSE (touch.isPollWanted());
    EXPECT_TRUE (mouse.isPollWanted());
    EXPECT_FALSE (mouse.isTimerRunning()) << "nothing polls while the display is not on screen";

    // Enabling the display turns polling on even when it was created without it; merely being
    // enabled from the start does not.
    touch.setEnabled (false);
    touch.setEnabled (true);
    EXPECT_TRUE (touch.isPollWanted());

    juce::Slider slider;
    slider.setName ("Level");
    EXPECT_EQ (touch.getTipFor (&slider), slider.getTextFromValue (slider.getValue()));
    EXPECT_EQ (touch.getName(), "Level");
    // Without a component the tip and the name both become empty, whereas showValueOf keeps the
    // last slider.
    EXPECT_EQ (touch.getTipFor (nullptr), "");
    EXPECT_EQ (touch.getName(), "");
}
