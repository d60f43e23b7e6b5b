// The editor's small windows: the save-as form, the overwrite question, the message over the
// editor and the two MIDI-learn windows.

#include "gui/EditorFixture.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/foundation/ZuMidiLearnWndw2.h"
#include "gui/browser/ZuOverWritePresetWndw2.h"
#include "gui/browser/ZuSaveAsWndw.h"

namespace
{
// Builds the editor's small windows, feeds them values, presses their buttons and checks texts,
// geometry, stored properties and the processor's state. Some windows are made directly, with a
// callback into the fixture's editor where they need one; others open inside a call-out box and
// are found again among the editor's children. Button clicks and field changes arrive through the
// message loop, so the tests pump it until a condition holds. A pointer to a window in a call-out
// is good only while that box is open. The colours are plain constructor arguments.
const juce::Colour dark (0xff303030), light (0xffdddddd);

// Looks two levels down: call-out boxes among the parent's children, then content of type T inside
// a box. It returns the first match, which the box still owns, or null, which the tests also use
// as the sign that a window has closed.
template <typename T>
T* openCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            for (auto* inner : box->getChildren())
                if (auto* content = dynamic_cast<T*> (inner))
                    return content;
    return nullptr;
}

// The callback holds the fixture by reference, so the fixture must outlive the window. The size is
// set here because a new component has no area and its children get their places when it is
// resized.
std::unique_ptr<ZuSaveAsWndw> saveAsFor (EditorFixture& f, juce::ValueTree info, juce::String defaultAuthor = "Default")
{
    auto w = std::make_unique<ZuSaveAsWndw> ([&f] (int id) { f.editor->callOutFromSaveWndw (id); }, info, "unused", defaultAuthor, dark, light, dark, light, light, dark);
    w->setSize (300, 330);
    return w;
}
} // namespace

TEST (SaveAsForm, PlaceholderNamesOpenEmptyAndSaveWaitsForACharacter)
{
    EditorFixture f;
    // Two placeholders and the empty name must open a blank field; shown as text, a placeholder
    // could be saved as a real name.
    for (const auto* name : { "--------", "Preset", "" })
    {
        juce::ValueTree info ("PresetInfo");
        info.setProperty ("preset_name", name, nullptr);
        auto w = saveAsFor (f, info);
        EXPECT_TRUE (w->getNameField().isEmpty()) << name;
        EXPECT_FALSE (w->getSaveButton().isEnabled()) << name;
        // The field reports its changes through the message loop.
        w->getNameField().insertTextAtCaret ("x");
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return w->getSaveButton().isEnabled(); })) << name;
        w->getNameField().setText ("", true);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! w->getSaveButton().isEnabled(); })) << name;
    }

    juce::ValueTree named ("PresetInfo");
    named.setProperty ("preset_name", "Warm", nullptr);
    named.setProperty ("preset_author", "Ann", nullptr);
    auto w = saveAsFor (f, named);
    EXPECT_EQ (w->getNameField().getText(), "Warm");
    EXPECT_EQ (w->getAuthorField().getText(), "Ann") << "the state's author wins over the default";
    EXPECT_EQ (saveAsFor (f, juce::ValueTree ("PresetInfo"))->getAuthorField().getText(), "Default");

    w->getNameField().setText (juce::String::repeatedString ("a", 80), true);
    // The insertion replaces the selected text, so the limit applies to the result: 80 letters go
    // in and 50 characters remain.
    w->getNameField().selectAll();
    w->getNameField().insertTextAtCaret (juce::String::repeatedString ("b", 80));
    EXPECT_EQ (w->getNameField().getTotalNumChars(), 50);
}

TEST (SaveAsForm, AButtonWaitingForANameStillShowsItsCaption)
{
    EditorFixture f;
    auto w = saveAsFor (f, juce::ValueTree ("PresetInfo"));
    auto& save = w->getSaveButton();
    ASSERT_FALSE (save.isEnabled());

    // Faded, but there: the form says what the button will do once a name is typed.
    const auto body = save.findColour (juce::TextButton::buttonColourId);
    const auto image = save.createComponentSnapshot (save.getLocalBounds());
    // Cutting a fifth off each side and a quarter off top and bottom keeps the border out of the
    // count: at 104 pixels wide, 20 go on each side and 64 columns remain. A pixel counts as ink
    // if its brightness differs from the body colour by more than 0.1 either way, so a light or a
    // dark caption will do.
    const auto caption = save.getLocalBounds().reduced (save.getWidth() / 5, save.getHeight() / 4);
    int ink = 0;
    for (int y = caption.getY(); y < caption.getBottom(); ++y)
        for (int x = caption.getX(); x < caption.getRight(); ++x)
            if (std::abs (image.getPixelAt (x, y).getBrightness() - body.getBrightness()) > 0.1f)
                ++ink;
    EXPECT_GT (ink, 20) << "the caption of a disabled button is drawn";
}

TEST (SaveAsForm, MenusPreselectFromTheStoredCodes)
{
    EditorFixture f;
    struct Case { juce::var cate, rating; const char* category; const char* stars; };
    // Codes past the end fall on the last entry: 100040 gives "Wind" just as 100016 does, and
    // 400010 gives "0". Codes before the start, missing ones and text that is no number give
    // "None" and "3". Ratings run downwards, 400001 being "5" and 400004 "2".
    const Case cases[] = {
        { 100016, 400001, "Wind", "5" }, { 99999, juce::var(), "None", "3" }, { 100040, 400000, "Wind", "3" },
        { juce::var(), 400010, "None", "0" }, { "abc", "xyz", "None", "3" }, { 100002, 400004, "Bass", "2" },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree info ("PresetInfo");
        // A void value stands for a property that is left out of the tree, which differs from one
        // stored with a void value.
        if (! c.cate.isVoid()) info.setProperty ("preset_cate", c.cate, nullptr);
        if (! c.rating.isVoid()) info.setProperty ("preset_rating", c.rating, nullptr);
        auto w = saveAsFor (f, info);
        EXPECT_EQ (w->getCategoryMenu().getText(), c.category) << c.cate.toString();
        EXPECT_EQ (w->getRatingMenu().getText(), c.stars) << c.rating.toString();
    }
}

TEST (SaveAsForm, LaysOutItsButtonsAt300PixelsWide)
{
    EditorFixture f;
    auto w = saveAsFor (f, juce::ValueTree ("PresetInfo"));
    // The row is symmetric: 30 pixels of margin, 104 for Cancel up to 134, a gap of 32, then Save
    // from 166 to 270, which leaves 30 on the right.
    const auto save = w->getSaveButton().getBounds(), cancel = w->getCancelButton().getBounds();
    EXPECT_EQ (cancel.getX(), 30);
    EXPECT_EQ (cancel.getWidth(), 104);
    EXPECT_EQ (save.getWidth(), 104);
    EXPECT_EQ (save.getRight(), 270);
    EXPECT_EQ (save.getY(), cancel.getY());
    EXPECT_EQ (w->getLabel (0).getText(), "Preset Name");
}

TEST (SaveAsForm, SaveWritesTheCleanedValuesAndAClickOutsideWritesNothing)
{
    EditorFixture f;
    f.editor->setSize (1204, 750);
    // A ValueTree copy refers to the same data, so what the form writes into the processor's tree
    // can be read here.
    auto info = f.processor->presetInfo;
    info.setProperty ("preset_name", "Old", nullptr);

    f.editor->savePreset (1);
    ZuSaveAsWndw* w = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (w = openCallOut<ZuSaveAsWndw> (*f.editor)) != nullptr; }));
    w->getNameField().setText ("Other", true);
    // The box leaves the editor later, through the message loop, so the test waits for it to go
    // before it reads the name. After that w dangles until the second form is found.
    for (auto* child : f.editor->getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            box->inputAttemptWhenModal();   // a click outside the box
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openCallOut<ZuSaveAsWndw> (*f.editor) == nullptr; }));
    EXPECT_EQ (info["preset_name"].toString(), "Old");

    f.editor->savePreset (1);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (w = openCallOut<ZuSaveAsWndw> (*f.editor)) != nullptr; }));
    w->getNameField().setText ("My/Pad:1", true);
    w->getAuthorField().setText ("Eve", true);
    w->getCategoryMenu().setSelectedItemIndex (16, juce::sendNotificationSync);
    w->getRatingMenu().setSelectedItemIndex (5, juce::sendNotificationSync);
    // Posts the click and returns at once; the properties are read only after the form has closed.
    w->getSaveButton().triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openCallOut<ZuSaveAsWndw> (*f.editor) == nullptr; }));
    EXPECT_EQ (info["preset_name"].toString(), "MyPad1");
    EXPECT_EQ (info["preset_author"].toString(), "Eve");
    // The codes follow from the menu indices chosen above: 100000 + 16 for the category and 400001
    // + 5 for the rating.
    EXPECT_EQ ((int) info["preset_cate"], 100016);
    EXPECT_EQ ((int) info["preset_rating"], 400006);
}

//==============================================================================
TEST (OverwriteQuestion, LaysOutAt300By108AndAnswersTheEditorBeforeClosing)
{
    EditorFixture f;
    ZuOverWritePresetWndw2 w ([&f] (int id) { f.editor->calloutBoxButtonIsClicked (id); }, "Pad.vantor", dark, light, dark, light, light, dark);
    w.setSize (300, 108);
    EXPECT_EQ (w.getTextBox(), juce::Rectangle<int> (16, 22, 268, 16));
    // The buttons share the columns of the save-as form: 30 to 134 and 166 to 270 in a width of
    // 300.
    EXPECT_EQ (w.getButton (0).getBounds(), juce::Rectangle<int> (30, 59, 104, 31));
    EXPECT_EQ (w.getButton (1).getBounds(), juce::Rectangle<int> (166, 59, 104, 31));
    EXPECT_EQ (w.getButton (0).getButtonText(), "Overwrite");
    EXPECT_EQ (w.getButton (1).getButtonText(), "Save as new");
    EXPECT_EQ (w.getQuestion(), "\"Pad.vantor\"  already exists.");

    // "Save as new" answers 1: the editor opens the save-as form again.
    w.exitWndw (&w.getButton (1));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openCallOut<ZuSaveAsWndw> (*f.editor) != nullptr; }));
}

//==============================================================================
TEST (MessageOverlay, FramesTitleAndMessageIn1204By750)
{
    struct Case { const char* message; float factor; juce::Rectangle<int> title, messageBox; float points; };
    // Without a message the title gets the full 144 pixels. With one, that height is halved: 72
    // for the title from 295, and 72 for the message from 367.
    const Case cases[] = {
        { "", 0.15f, { 295, 295, 614, 144 }, {}, 21.6f },
        { "Please check the folder permissions.", 0.21f, { 295, 295, 614, 72 }, { 295, 367, 614, 72 }, 23.76f },
    };
    for (const auto& c : cases)
    {
        ZuMessageWindow w ("Title", c.message, c.factor, juce::Colour (0xff505050), light, {}, {}, {}, {});
        w.setSize (1204, 750);
        // The frame is centred: (1204 - 680) / 2 and (750 - 226) / 2 both give 262. The inner box
        // lies 33 pixels inside it on each side, so 680 - 66 leaves 614 and 226 - 66 leaves 160.
        EXPECT_EQ (w.getFrameBox(), juce::Rectangle<int> (262, 262, 680, 226));
        EXPECT_EQ (w.getInnerBox(), juce::Rectangle<int> (295, 295, 614, 160));
        EXPECT_EQ (w.getTitleBox(), c.title);
        EXPECT_EQ (w.getMessageBox(), c.messageBox);
        EXPECT_NEAR (w.getFontPointHeight(), c.points, 0.01f);
    }
}

TEST (MessageOverlay, APathInTheMessageBreaksIntoLinesOfFullWidthGlyphsInsideTheBox)
{
    // A message naming a file, a path far wider than the box: squeezed into the lines the box
    // holds it became an unreadable sliver. It must wrap, each glyph at its own width.
    ZuMessageWindow w ("The settings could not be saved.",
                       "Changes last only until the plug-in closes: /home/somebody/.config/Vornik/VANTOR/"
                       "a folder with a rather long name/and another one inside it/VANTOR.ini is read-only.",
                       0.21f, juce::Colour (0xff505050), light, {}, {}, {}, {});
    w.setSize (1204, 750);
    // The starting font takes its point height from the window, which must have its size first, as
    // the line before sees to.
    const juce::Font font (juce::Font ("Medium", 12.0f, juce::Font::bold).withPointHeight (w.getFontPointHeight()));
    const auto box = w.getMessageBox().toFloat();

    struct Case { const char* what; juce::String text; bool wraps; };
    const Case cases[] = {
        { "a path", w.getMessage(), true },
        { "a long message of plain words", "Another state was being loaded at the same time, and this one is "
                                           "long enough to need three lines or more at the size it starts from.", true },
        { "a message on one line", "Please check the folder permissions.", false },
    };
    for (const auto& c : cases)
    {
        auto glyphs = ZuMessageWindow::layoutText (c.text, font, w.getMessageBox());
        // Without this stop an empty layout would skip the glyph loop and test no widths.
        ASSERT_GT (glyphs.getNumGlyphs(), 0) << c.what;
        EXPECT_TRUE (box.expanded (1.0f).contains (glyphs.getBoundingBox (0, -1, true))) << c.what;

        // A SortedSet ignores duplicates, so glyphs on one line add a single rounded baseline and
        // the size is the number of lines.
        juce::SortedSet<int> lineTops;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        {
            const auto& glyph = glyphs.getGlyph (i);
            lineTops.add (juce::roundToInt (glyph.getBaselineY()));
            if (glyph.isWhitespace())
                continue;
            // Text drawn smaller to fit has narrower glyphs too; squeezed text has glyphs
            // narrower than their own height would give.
            const auto unsqueezed = glyph.getBounds().getHeight() / font.getHeight()
                                    * font.getStringWidthFloat (juce::String::charToString (glyph.getCharacter()));
            EXPECT_NEAR (glyph.getBounds().getWidth(), unsqueezed, 0.05f * unsqueezed + 0.01f)
                << c.what << ": '" << juce::String::charToString (glyph.getCharacter()) << "' squeezed";
        }
        EXPECT_EQ (lineTops.size() > 1, c.wraps) << c.what;
    }
}

//==============================================================================
TEST (MidiLearnWindows, LayOutAsDesigned)
{
    juce::Component target;
    bool momentary = true;
    ZuMidiLearnWndw one (&target, "osc1_vol", dark, light, dark, light, light, dark, "--");
    one.setSize (156, 132);
    ZuMidiLearnWndw2 two (juce::ValueTree ("Macro"), 1, &target, momentary, "macro_b2", dark, light, dark, light, light, dark, "74");
    two.setSize (156, 180);

    struct Case { juce::Component* c; juce::Rectangle<int> bounds; };
    // Most rows keep 10 pixels free on both sides, 10 + 136 + 10 being 156; the mode label and
    // button keep 11, with a width of 134.
    const Case cases[] = {
        { &one.getLearnButton(), { 10, 13, 136, 21 } },    { &one.getUnlearnButton(), { 10, 46, 136, 21 } },
        { &one.getCaptionLabel(), { 10, 77, 136, 18 } },   { &one.getControllerLabel(), { 10, 101, 136, 18 } },
        { &two.getModeLabel(), { 11, 8, 134, 16 } },       { &two.getModeButton(), { 11, 27, 134, 25 } },
        { &two.getLearnButton(), { 10, 70, 136, 20 } },    { &two.getUnlearnButton(), { 10, 102, 136, 20 } },
        { &two.getCaptionLabel(), { 10, 132, 136, 17 } },  { &two.getControllerLabel(), { 10, 156, 136, 17 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.bounds);

    EXPECT_EQ (one.getControllerLabel().getText(), "--");
    EXPECT_EQ (two.getControllerLabel().getText(), "74");
    EXPECT_EQ (one.getCaptionLabel().getText(), "Assigned CC");
}

TEST (MidiLearnWindows, ButtonsReachTheProcessorAndModeChangesAreWritten)
{
    EditorFixture f;
    auto& p = *f.processor;
    auto& main = f.mainPanel();

    const auto open = [&] (const juce::String& id)
    {
        auto w = std::make_unique<ZuMidiLearnWndw> (&main, id, dark, light, dark, light, light, dark, "--");
        w->setSize (156, 132);
        // Taken before the move, because the call-out box becomes the owner. It is used for one
        // click and must not be kept once the box closes.
        auto* raw = w.get();
        juce::CallOutBox::launchAsynchronously (std::move (w), { 10, 10, 20, 20 }, f.editor.get());
        return raw;
    };
    const auto closed = [&] { return EditorFixture::pumpUntil ([&] { return openCallOut<ZuMidiLearnWndw> (*f.editor) == nullptr; }); };

    const auto mapBefore = p.copyMidiMap();
    open ("osc1_vol")->getUnlearnButton().triggerClick();
    EXPECT_TRUE (closed()) << "Delete on an unbound parameter still closes";
    EXPECT_EQ (p.copyMidiMap(), mapBefore);

    open ("osc1_vol")->getLearnButton().triggerClick();
    EXPECT_TRUE (closed());
    EXPECT_TRUE (p.midiLearnArmed);
    EXPECT_EQ (p.midiLearnTarget, "osc1_vol");

    // The second macro button switched to Toggle and back.
    juce::ValueTree macro ("Macro");
    bool momentary = true;
    // The index counts from 0 while the property name counts from 1, so index 1 writes
    // "macrobutton_mode2". The flag is passed by reference, which lets the window change the local
    // variable.
    ZuMidiLearnWndw2 two (macro, 1, &main, momentary, "macro_b2", dark, light, dark, light, light, dark, "--");
    EXPECT_FALSE (two.getModeButton().getToggleState());
    two.getModeButton().triggerClick();
    // The property is absent until the first click, so its appearance is the signal. The second
    // click has to be awaited by value, since the property exists by then. Stored 1 goes with a
    // cleared flag, 0 with a set one.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return macro.hasProperty ("macrobutton_mode2"); }));
    EXPECT_EQ ((int) macro["macrobutton_mode2"], 1);
    EXPECT_FALSE (momentary);
    two.getModeButton().triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return (int) macro["macrobutton_mode2"] == 0; }));
    EXPECT_TRUE (momentary);
}

TEST (MidiLearnWindows, AWindowOutlivingItsTargetTouchesNothing)
{
    auto target = std::make_unique<juce::Component>();
    bool momentary = true;
    auto w = std::make_unique<ZuMidiLearnWndw2> (juce::ValueTree ("Macro"), 0, target.get(), momentary, "m", dark, light,
                                                 dark, light, light, dark, "--");
    // The target dies while the window still refers to it and to the flag. The flag is a local
    // that lives on, so a write to it could be seen.
    target.reset();
    // The state changes without a notification and the handler is then called by hand, so it runs
    // exactly once, right here, with no message loop.
    w->getModeButton().setToggleState (true, juce::dontSendNotification);
    w->getModeButton().onClick();
    EXPECT_TRUE (momentary) << "the flag went with its button";
    w.reset();   // repaints no deleted widget
}
