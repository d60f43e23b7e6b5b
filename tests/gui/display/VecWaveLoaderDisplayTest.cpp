// The vector units' wave loader in its call-out box, its menus and a file drop, in an editor
// window on the display.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"
#include "gui/vector/VecWaveFiles.h"
#include "gui/foundation/WidgetTestKit.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "model/OscData.h"

#include <cstdlib>

namespace widgettest
{
namespace
{
// Drives the wave loader the way a user would: a click on a unit's load button opens a call-out
// box in the editor, the loader inside it lists a folder, and a chosen file ends up in the unit's
// wavetable. The helpers find the box, the loader and the menus by searching the component tree
// afresh each time. The bookmark entry "lastdir" has to be set before the loader opens, because it
// decides which folder is listed. Opening, scanning and closing finish in the message loop, so
// each is awaited before the next step.
class VecWaveLoaderDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        // Starts without bookmarks, so a test can rely on the exact entries it finds later, such
        // as "bookmark2" or a count of two.
        f->processor->vecBookmarks.removeAllProperties (nullptr);
        f->editor->setTopLeftPosition (40, 40);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        ASSERT_TRUE (displaytest::awaitActive (*f->editor));
        // The host side works with values from 0 to 1, so the plain mode value 4 is converted
        // first.
        f->setAsHost ("oscmode", f->parameter ("oscmode").convertTo0to1 (4.0f));
        // The page follows the parameter with a delay. A width above zero shows it has been laid
        // out; before that, the centre of a button would be no useful place to click.
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return page().isShownInEditor() && page().getWidth() > 0; }));
    }

    void TearDown() override
    {
        // A test that stopped at a failed ASSERT can leave a menu open, so menus are dismissed
        // while the editor still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr)
            f->editor->removeFromDesktop();
        f.reset();
    }

    Vantor_VecOscPanel& page() { return f->editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage; }

    /** A press and release at a point of `target`, through the editor window's peer. */
    void click (juce::Component& target, juce::Point<float> p, juce::ModifierKeys button = leftButton)
    {
        // Press and release go in at the same point, the release stamped 20 ms later, with no pump
        // in between or after. Whatever the click sets off later has to be awaited by the caller.
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = f->editor->getLocalPoint (&target, p);
        const auto t = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, button,
                                juce::MouseInputSource::defaultPressure, 0.0f, t);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, t + 20);
    }

    // Looks at direct children only and returns the first box, or null when none is open.
    juce::CallOutBox* openBox()
    {
        for (auto* c : f->editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (c))
                return box;
        return nullptr;
    }

    // Null means either that no box is open or that the open one holds something else. The pointer
    // is good only until the box closes, so tests keep it in a SafePointer.
    WaveLoader* openLoader()
    {
        if (auto* box = openBox())
            for (auto* c : box->getChildren())
                if (auto* loader = dynamic_cast<WaveLoader*> (c))
                    return loader;
        return nullptr;
    }

    // JUCE names its popup menu windows "menu". This finds one only when it was opened inside the
    // editor, not as a desktop window of its own.
    juce::Component* menuWindow()
    {
        for (auto* c : f->editor->getChildren())
            if (c->getName() == "menu")
                return c;
        return nullptr;
    }

    std::unique_ptr<EditorFixture> f;
};

TEST_F (VecWaveLoaderDisplay, LoadOpensACallOutLoaderThatCloseDeletes)
{
    VecWaveFiles files;
    files.sine ("cycle.wav", 600);
    f->processor->vecBookmarks.setProperty ("lastdir", files.folder.getFullPathName(), nullptr);

    auto& display = page().waveDisplays[0];
    click (display.loadButton, display.loadButton.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openLoader() != nullptr; }));
    // The SafePointer turns null when the loader is deleted, which is how the end of the test sees
    // that closing really destroyed it.
    juce::Component::SafePointer<WaveLoader> loader (openLoader());
    // The cast cuts off fractions: an editor 1001 pixels wide gives a loader of 500.
    EXPECT_EQ (loader->getWidth(), (int) (0.5f * (float) f->editor->getWidth()));
    EXPECT_EQ (loader->getHeight(), (int) (0.55f * (float) f->editor->getHeight()));
    EXPECT_EQ (openBox()->findColour (0x1000af0), juce::Colour (0xff101010));
    EXPECT_TRUE (loader->scanThread.isThreadRunning());
    EXPECT_EQ (loader->listedFolder(), files.folder);

    // The file listed in the tree, clicked: previewed; Load imports it into unit 1.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! loader->directoryList.isStillLoading() && loader->fileTree.getNumRowsInTree() == 1; }));
    // The row exists only once the background scan has finished, hence the wait above.
    auto* row = loader->fileTree.getItemOnRow (0);
    ASSERT_NE (row, nullptr);
    // With `true` the position is relative to the tree view's own corner, scrolling included,
    // which matches the click target below.
    const auto rowArea = row->getItemPosition (true);
    click (loader->fileTree, rowArea.getCentre().toFloat());
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return loader->loadButton.isVisible(); }));
    click (loader->loadButton, loader->loadButton.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return display.currentFile.getFileName() == "cycle.wav"; }));

    // Importing a file leaves the loader open, so it takes a click of its own to close it.
    click (loader->closeButton, loader->closeButton.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return loader == nullptr && openBox() == nullptr; }));
}

TEST_F (VecWaveLoaderDisplay, AFileThatCannotBeLoadedSaysWhyAndADoubleClickKeepsTheWave)
{
    VecWaveFiles files;
    // One frame more than the 2048 that the drop test below loads successfully.
    files.write ("toolong.wav", 2049, 44100.0, [] (int, int) { return 0.5f; });
    f->processor->vecBookmarks.setProperty ("lastdir", files.folder.getFullPathName(), nullptr);
    Vantor_VecOscPanel::Table before;
    // Index 1 is the same unit as waveDisplays[1] below. The copy is taken before the loader
    // opens, so any later change to the table would show.
    f->processor->oscData.getWavetableData (before, 1);

    auto& display = page().waveDisplays[1];
    click (display.loadButton, display.loadButton.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openLoader() != nullptr; }));
    juce::Component::SafePointer<WaveLoader> loader (openLoader());
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! loader->directoryList.isStillLoading() && loader->fileTree.getNumRowsInTree() == 1; }));

    // Clicked: the reason is written in the preview and there is nothing to load.
    const auto rowArea = loader->fileTree.getItemOnRow (0)->getItemPosition (true);
    click (loader->fileTree, rowArea.getCentre().toFloat());
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return loader->previewReason.isNotEmpty(); }));
    EXPECT_TRUE (loader->previewReason.contains ("2049 frames")) << loader->previewReason;
    EXPECT_FALSE (loader->loadButton.isVisible());

    // Double-clicked anyway: the editor says why, and the unit keeps its wave.
    loader->fileDoubleClicked (files.folder.getChildFile ("toolong.wav"));
    // The handler was called directly, because the hidden load button offers no other way to
    // attempt the import. The refusal must now reach the user through the editor's message window.
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return f->editor->getMessageWindow() != nullptr; }));
    EXPECT_TRUE (f->editor->getMessageWindow()->getMessage().contains ("2049 frames"));
    Vantor_VecOscPanel::Table after;
    f->processor->oscData.getWavetableData (after, 1);
    EXPECT_EQ (after, before);
    // The message window is still open at this point and is closed before the fixture removes the
    // editor.
    f->editor->closeMessageWndw();
}

TEST_F (VecWaveLoaderDisplay, MenusOfferBookmarksAndAddBookmarkOnAFolder)
{
    VecWaveFiles files;
    // The folder holds nothing but this subfolder, so the single row of the tree is a folder and
    // not a file.
    files.folder.getChildFile ("waves").createDirectory();
    f->processor->vecBookmarks.setProperty ("lastdir", files.folder.getFullPathName(), nullptr);

    auto& display = page().waveDisplays[3];
    display.openWaveLoader();
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openLoader() != nullptr; }));
    juce::Component::SafePointer<WaveLoader> loader (openLoader());
    // The null test comes first because the loader could be deleted while messages are pumped. It
    // ends the wait without touching a dead object, and the next line reports the cause.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return loader == nullptr || (! loader->directoryList.isStillLoading() && loader->fileTree.getNumRowsInTree() == 1); }));
    ASSERT_NE (loader, nullptr) << "the loader closed by itself";

    // A right click on the folder row: "Add bookmark", chosen with the keyboard.
    const auto rowArea = loader->fileTree.getItemOnRow (0)->getItemPosition (true);
    click (loader->fileTree, rowArea.getCentre().toFloat(), rightButton);
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return menuWindow() != nullptr; }));
    // Down moves the highlight to the first item and Return chooses it. The keys go straight to
    // the menu window, so keyboard focus plays no part.
    menuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The first opening bookmarked the factory folder; the new bookmark joins it.
    const auto waves = files.folder.getChildFile ("waves").getFullPathName();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f->processor->vecBookmarks.hasProperty ("bookmark2"); }));
    // Either slot may hold the new folder: the test does not depend on the order of the two
    // bookmarks.
    EXPECT_TRUE (f->processor->vecBookmarks["bookmark1"].toString() == waves || f->processor->vecBookmarks["bookmark2"].toString() == waves);
    // Adding a bookmark must not move the loader into that folder.
    EXPECT_EQ (f->processor->vecBookmarks["lastdir"].toString(), files.folder.getFullPathName());
    // The first menu has to be gone, or the wait for the second one below would find the old
    // window and pass at once.
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return menuWindow() == nullptr; }));

    // The menu button opens the bookmark menu inside the editor and comes back up at once.
    ASSERT_NE (loader, nullptr) << "the loader closed with the menu";
    click (loader->menuButton, loader->menuButton.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return menuWindow() != nullptr; }));
    EXPECT_EQ (loader->menuButton.getState(), juce::Button::buttonNormal);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (EditorFixture::pumpUntil ([this] { return menuWindow() == nullptr; }));
    // One is the factory folder and the other is "waves"; SetUp cleared all earlier ones.
    EXPECT_EQ (loader->bookmarks.size(), 2u);
}

TEST_F (VecWaveLoaderDisplay, AFileDroppedOnAUnitBecomesItsWave)
{
    VecWaveFiles files;
    const auto wave = files.write ("drop.wav", 2048, 44100.0, [] (int, int) { return -0.25f; });
    auto& display = page().waveDisplays[2];
    // The two calls follow the order of a real drag: the target is asked first and gets the files
    // afterwards.
    ASSERT_TRUE (display.isInterestedInFileDrag ({ wave.getFullPathName() }));
    display.filesDropped ({ wave.getFullPathName() }, 10, 10);

    Vantor_VecOscPanel::Table t;
    // Read without a pump, so the import has to be complete when filesDropped returns.
    f->processor->oscData.getWavetableData (t, 2);
    // Every sample of the file is the same, so any index would do. As a power of two, -0.25 is
    // exact in float and double and needs no tolerance.
    EXPECT_DOUBLE_EQ (t[100], -0.25);
    // This test never sets "lastdir" and SetUp cleared it, so the value can only come from the
    // drop.
    EXPECT_EQ (f->processor->vecBookmarks["lastdir"].toString(), files.folder.getFullPathName());
}
} // namespace
} // namespace widgettest
