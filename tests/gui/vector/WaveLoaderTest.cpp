#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"
#include "model/OscData.h"
#include "gui/vector/VecWaveFiles.h"
#include "gui/vector/SingleCycleImport.h"
#include "model/ZuFileGuard.h"
#include "OutsideFileFixtures.h"

namespace
{
/** A bound vector page of its own, its unit 3 display opening loaders on the fixture's
    bookmark tree, and a folder of generated files. */
struct LoaderRig
{
    explicit LoaderRig (EditorFixture& f)
        : fixture (f), settings (f.processor->vecBookmarks),
          page (f.processor->synthGlobalData, f.processor->oscData, f.processor->vecBookmarks)
    {
        settings.removeAllProperties (nullptr);
        host.setBounds (0, 0, 562, 346);
        host.addAndMakeVisible (page);
        page.setBounds (host.getLocalBounds());
        page.setAttachments (f.processor->parameters);
    }

    std::unique_ptr<WaveLoader> open()
    {
        auto loader = std::make_unique<WaveLoader> (unit, 0, settings, page.waveDisplays[unit]);
        loader->setSize (570, 357);
        return loader;
    }

    double tableValue (int i) const
    {
        Vantor_VecOscPanel::Table t;
        fixture.processor->oscData.getWavetableData (t, unit);
        return t[(size_t) i];
    }

    static juce::String labelText (const juce::Label& l) { return l.getProperties()["labeltext"].toString(); }

    static constexpr int unit = 2;
    EditorFixture& fixture;
    juce::ValueTree settings;
    juce::Component host;
    Vantor_VecOscPanel page;
    VecWaveFiles files;
};

/** Waits until the loader's background scan has listed its folder. */
bool listed (WaveLoader& loader)
{
    return EditorFixture::pumpUntil ([&] { return ! loader.directoryList.isStillLoading(); });
}
} // namespace

TEST (WaveLoader, PreviewShowsShortFilesOnlyAndOffersLoad)
{
    EditorFixture f;
    LoaderRig rig (f);
    auto loader = rig.open();

    const auto longFile = rig.files.sine ("long.wav", 4096);
    const auto good = rig.files.sine ("cycle.wav", 1024, 48000.0);
    const auto capitals = rig.files.sine ("CAPS.WAV", 2048);

    loader->selectedFile = good;
    loader->getSelectedItemInfo();
    EXPECT_EQ (LoaderRig::labelText (loader->fileNameLabel), "cycle");
    EXPECT_EQ (LoaderRig::labelText (loader->sampleRateLabel), "48000 Hz");
    EXPECT_EQ (LoaderRig::labelText (loader->sampleLengthLabel), "1024 samples");
    EXPECT_TRUE (loader->loadButton.isVisible());
    EXPECT_FALSE (loader->wavePath.isEmpty());
    EXPECT_TRUE (loader->waveArea.expanded (1.0f).contains (loader->wavePath.getBounds()));

    for (const auto& bad : { longFile, rig.files.folder.getChildFile ("missing.wav"), rig.files.folder })
    {
        loader->selectedFile = bad;
        loader->getSelectedItemInfo();
        EXPECT_EQ (LoaderRig::labelText (loader->fileNameLabel), "") << bad.getFileName();
        EXPECT_EQ (LoaderRig::labelText (loader->sampleLengthLabel), "") << bad.getFileName();
        EXPECT_FALSE (loader->loadButton.isVisible()) << bad.getFileName();
        EXPECT_TRUE (loader->wavePath.isEmpty()) << bad.getFileName();
    }

    // Load imports into the unit that opened the loader, capitals alike.
    loader->selectedFile = good;
    loader->loadButton.triggerClick();
    EditorFixture::pump();
    EXPECT_EQ (rig.page.waveDisplays[LoaderRig::unit].currentFile, good);
    EXPECT_NEAR (rig.tableValue (512), 0.8, 0.05);      // a quarter into the stretched sine
    EXPECT_NEAR (rig.tableValue (1024), 0.0, 0.05);

    loader->selectedFile = capitals;
    loader->getSelectedItemInfo();
    EXPECT_TRUE (loader->loadButton.isVisible());
    loader->loadButtonClicked();
    EXPECT_EQ (rig.page.waveDisplays[LoaderRig::unit].currentFile, capitals);
}

TEST (WaveLoader, DoubleClicksAndEnterOpenWhileArrowKeysOnlyMoveThroughTheList)
{
    EditorFixture f;
    LoaderRig rig (f);
    const auto sub = rig.files.folder.getChildFile ("sub");
    sub.createDirectory();
    const auto wave = rig.files.sine ("sub/w.aif", 512);
    const auto text = sub.getChildFile ("notes.wav");
    text.replaceWithText ("not audio");

    auto loader = rig.open();
    EXPECT_EQ (loader->listedFolder(), juce::File());   // no "lastdir" and no factory folder

    loader->fileDoubleClicked (sub);
    EXPECT_EQ (loader->listedFolder(), sub);
    EXPECT_EQ (rig.settings["lastdir"].toString(), sub.getFullPathName());
    ASSERT_TRUE (listed (*loader));
    EXPECT_EQ (loader->directoryList.getNumFiles(), 2);

    const auto tableBefore = rig.tableValue (100);
    loader->fileDoubleClicked (text);   // the framework cannot read it: nothing is imported
    EXPECT_EQ (rig.tableValue (100), tableBefore);
    const auto before = rig.page.waveDisplays[LoaderRig::unit].currentFile;

    // The arrow keys only move through the list: the tree has them, the selection previews,
    // and nothing is imported. Enter imports the selected file.
    auto& tree = loader->fileTree;
    // The tree takes a finished listing by an asynchronous message: its rows may follow the
    // list a little later, so the row is looked for until it shows.
    const auto select = [&] (const juce::File& file)
    {
        return EditorFixture::pumpUntil ([&]
        {
            for (int i = 0; i < tree.getNumRowsInTree(); ++i)
                if (auto* item = tree.getItemOnRow (i))
                {
                    item->setSelected (true, true);
                    if (tree.getSelectedFile (0) == file)
                        return true;
                }
            return false;
        });
    };
    ASSERT_TRUE (select (text));
    for (const auto key : { juce::KeyPress::upKey, juce::KeyPress::downKey })
    {
        EXPECT_FALSE (loader->keyPressed (juce::KeyPress (key), &tree)) << "the tree moves the selection";
        EXPECT_TRUE (tree.keyPressed (juce::KeyPress (key)));
        EXPECT_EQ (rig.page.waveDisplays[LoaderRig::unit].currentFile, before) << "stepping imports nothing";
    }
    ASSERT_TRUE (select (wave));
    EXPECT_EQ (LoaderRig::labelText (loader->sampleLengthLabel), "512 samples") << "the selection previews";
    EXPECT_EQ (rig.page.waveDisplays[LoaderRig::unit].currentFile, before);
    EXPECT_TRUE (loader->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &tree));
    EXPECT_EQ (rig.page.waveDisplays[LoaderRig::unit].currentFile, wave);

    // Enter on a folder enters it.
    rig.settings.removeProperty ("lastdir", nullptr);
    loader->showFolder (rig.files.folder);
    ASSERT_TRUE (listed (*loader));
    ASSERT_TRUE (select (sub));
    EXPECT_TRUE (loader->keyPressed (juce::KeyPress (juce::KeyPress::returnKey), &tree));
    EXPECT_EQ (loader->listedFolder(), sub);
    EXPECT_EQ (rig.settings["lastdir"].toString(), sub.getFullPathName());
    loader->showFolder (rig.files.folder);
    ASSERT_TRUE (listed (*loader));

    // Up lists the parent without touching "lastdir"; in the root it stays in the root.
    loader->upButtonClicked();
    EXPECT_EQ (loader->listedFolder(), rig.files.folder.getParentDirectory());
    EXPECT_EQ (rig.settings["lastdir"].toString(), sub.getFullPathName());
    loader->showFolder (juce::File ("/"));
    loader->upButtonClicked();
    EXPECT_EQ (loader->listedFolder(), juce::File ("/"));

    // The folder dialog behind its seam: a chosen folder is listed, a cancel changes nothing.
    juce::File answer = sub;
    loader->chooseFolder = [&answer] (const juce::File&, std::function<void (const juce::File&)> done) { done (answer); };
    loader->folderButtonClicked();
    EXPECT_EQ (loader->listedFolder(), sub);
    answer = juce::File();
    loader->folderButtonClicked();
    answer = wave;
    loader->folderButtonClicked();
    EXPECT_EQ (loader->listedFolder(), sub);
}

TEST (WaveLoader, BookmarksAreSortedNumberedAndKeepTheLastFolder)
{
    EditorFixture f;
    LoaderRig rig (f);
    const auto a = rig.files.folder.getChildFile ("a"), b = rig.files.folder.getChildFile ("b"),
               c = rig.files.folder.getChildFile ("C");
    for (auto& d : { a, b, c })
        d.createDirectory();
    rig.settings.setProperty ("bookmark1", b.getFullPathName(), nullptr);
    rig.settings.setProperty ("bookmark2", a.getFullPathName(), nullptr);
    rig.settings.setProperty ("lastdir", b.getFullPathName(), nullptr);

    auto loader = rig.open();
    EXPECT_EQ (loader->listedFolder(), b);
    ASSERT_EQ (loader->bookmarks.size(), 2u);
    EXPECT_EQ (loader->bookmarks[0], a.getFullPathName());

    // The menu: "My bookmarks" 20000.., "Delete bookmark" 30000.., named by the folder.
    const auto menu = loader->createBookmarkMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    std::vector<std::pair<int, juce::String>> seen;
    while (items.next())
        if (auto* sub = items.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator inner (*sub); inner.next();)
                seen.emplace_back (inner.getItem().itemID, inner.getItem().text);
    const std::vector<std::pair<int, juce::String>> expected { { 20000, "a" }, { 20001, "b" }, { 30000, "a" }, { 30001, "b" } };
    EXPECT_EQ (seen, expected);

    loader->bookmarkMenuChosen (20000);
    EXPECT_EQ (loader->listedFolder(), a);
    loader->bookmarkMenuChosen (30000);
    EXPECT_EQ (rig.settings["bookmark1"].toString(), b.getFullPathName());
    EXPECT_FALSE (rig.settings.hasProperty ("bookmark2"));
    EXPECT_EQ (rig.settings["lastdir"].toString(), b.getFullPathName());
    loader->bookmarkMenuChosen (30005);   // no such bookmark
    loader->bookmarkMenuChosen (0);
    EXPECT_EQ (loader->bookmarks.size(), 1u);

    // Right-clicking a folder offers "Add bookmark"; capitals sort first; a second add does nothing.
    const auto folderMenu = WaveLoader::createFolderMenu();
    juce::PopupMenu::MenuItemIterator folderItems (folderMenu);
    ASSERT_TRUE (folderItems.next());
    EXPECT_EQ (folderItems.getItem().text, "Add bookmark");
    EXPECT_EQ (folderItems.getItem().itemID, WaveLoader::addBookmarkId);
    loader->folderMenuChosen (WaveLoader::addBookmarkId, c);
    loader->folderMenuChosen (WaveLoader::addBookmarkId, c);
    loader->folderMenuChosen (0, a);
    EXPECT_EQ (rig.settings["bookmark1"].toString(), c.getFullPathName());
    EXPECT_EQ (rig.settings["bookmark2"].toString(), b.getFullPathName());
    EXPECT_FALSE (rig.settings.hasProperty ("bookmark3"));
    EXPECT_EQ (rig.settings["lastdir"].toString(), b.getFullPathName());

    // The bookmark button takes the listed folder while a file is selected.
    loader->showFolder (a);
    loader->addBookmarkClicked();
    EXPECT_EQ (rig.settings["bookmark2"].toString(), a.getFullPathName());

    // A removed folder stays bookmarked but lists nothing.
    a.deleteRecursively();
    loader->showFolder (b);
    loader->bookmarkMenuChosen (20001);
    EXPECT_EQ (loader->listedFolder(), b);

    // Reopened, the loader reads what the last one wrote.
    loader.reset();
    auto again = rig.open();
    EXPECT_EQ (again->bookmarks.size(), 3u);
    EXPECT_EQ (again->listedFolder(), b);

    // And they reach the settings file that the next instance reads.
    f.processor->updateAndSaveSettingFile();
    VantorAudioProcessor next;
    EXPECT_EQ (next.vecBookmarks["bookmark3"].toString(), rig.settings["bookmark3"].toString());
    EXPECT_EQ (next.vecBookmarks["lastdir"].toString(), b.getFullPathName());
}

TEST (WaveLoader, AFirstOpeningBookmarksAndListsTheFactoryFolder)
{
    EditorFixture f;
    f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));
    auto& display = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.waveDisplays[0];
    auto& settings = f.processor->vecBookmarks;
    settings.removeAllProperties (nullptr);
    const auto factory = display.factoryWaveFolder();
    ASSERT_TRUE (factory.createDirectory());

    {
        WaveLoader loader (0, 0, settings, display);
        EXPECT_EQ (loader.listedFolder(), factory);
        ASSERT_EQ (loader.bookmarks.size(), 1u);
        EXPECT_EQ (settings["bookmark1"].toString(), factory.getFullPathName());
        EXPECT_TRUE (loader.scanThread.isThreadRunning());
    }

    // With a usable "lastdir" the factory folder is bookmarked but that folder is listed.
    settings.removeAllProperties (nullptr);
    VecWaveFiles elsewhere;
    settings.setProperty ("lastdir", elsewhere.folder.getFullPathName(), nullptr);
    {
        WaveLoader loader (0, 0, settings, display);
        EXPECT_EQ (loader.listedFolder(), elsewhere.folder);
        EXPECT_EQ (settings["bookmark1"].toString(), factory.getFullPathName());
    }

    // A "lastdir" whose folder is gone at the start (a drive not mounted) lists nothing, leaving
    // the bookmarks to choose from, and is kept for when the folder is back, by its bytes.
    const std::string gone = elsewhere.folder.getFullPathName().toStdString() + "/gone-\xe9\xff";
    settings.setProperty ("lastdir", juce::String (juce::CharPointer_UTF8 (gone.data()), juce::CharPointer_UTF8 (gone.data() + gone.size())), nullptr);
    {
        WaveLoader loader (0, 0, settings, display);
        EXPECT_EQ (loader.listedFolder().getFullPathName(), "");
        EXPECT_EQ (loader.bookmarks.size(), 1u);
    }
    EXPECT_EQ (settings["lastdir"].toString().toStdString(), gone);
    factory.deleteRecursively();
}

TEST (WaveLoader, PaintsThePreviewOffScreen)
{
    EditorFixture f;
    LoaderRig rig (f);
    auto loader = rig.open();
    loader->selectedFile = rig.files.sine ("cycle.wav", 256);
    loader->getSelectedItemInfo();

    const auto image = loader->createComponentSnapshot (loader->getLocalBounds());
    const auto area = loader->waveArea;
    // The sine crosses the middle of the preview square; its first quarter peaks near the top.
    const auto centre = area.getCentre().toInt();
    bool ink = false;
    for (int dx = -2; dx <= 2; ++dx)
        ink = ink || image.getPixelAt (centre.x + dx, centre.y) != juce::Colour (0xff101010);
    EXPECT_TRUE (ink);
    EXPECT_EQ (image.getPixelAt (2, loader->getHeight() / 2).getARGB(), juce::Colour (0xff101010).getARGB());
    EXPECT_TRUE (loader->fileTree.getBounds().getRight() < (int) area.getX());
    EXPECT_TRUE (loader->loadButton.getBounds().getY() > (int) area.getBottom());
}

TEST (WaveLoader, EveryFileThatCannotBeLoadedSaysWhyInThePreview)
{
    EditorFixture f;
    LoaderRig rig (f);
    auto loader = rig.open();
    const auto ground = juce::Colour (0xff101010).getARGB();

    for (const auto& c : rig.files.importCases())
    {
        const auto name = c.file.getFileName();
        loader->selectedFile = c.file;
        loader->getSelectedItemInfo();

        // Ink inside the preview square, where either the wave or the reason is drawn.
        const auto image = loader->createComponentSnapshot (loader->getLocalBounds());
        const auto square = loader->waveArea.toNearestInt();
        int ink = 0;
        for (int y = square.getY(); y < square.getBottom(); ++y)
            for (int x = square.getX(); x < square.getRight(); ++x)
                ink += image.getPixelAt (x, y).getARGB() != ground;

        if (c.reason == nullptr)
        {
            EXPECT_TRUE (loader->loadButton.isVisible()) << name;
            EXPECT_EQ (loader->previewReason, "") << name;
            // The preview is the table a load would store: 2,048 values across the square.
            int points = 0;
            for (juce::Path::Iterator it (loader->wavePath); it.next();)
                ++points;
            EXPECT_EQ (points, 2048) << name;
            EXPECT_GT (loader->wavePath.getBounds().getWidth(), 0.5f * loader->waveArea.getWidth()) << name;
        }
        else
        {
            EXPECT_FALSE (loader->loadButton.isVisible()) << name;
            EXPECT_TRUE (loader->wavePath.isEmpty()) << name;
            EXPECT_TRUE (loader->previewReason.contains (c.reason)) << loader->previewReason;
            EXPECT_GT (ink, 50) << name << ": the reason is written in the preview square";
            EXPECT_EQ (LoaderRig::labelText (loader->sampleLengthLabel), "") << name;
        }
    }
}

namespace
{
using vantor::test::OutsideFileKind;

// A wave file that is no plain file, or far larger than any single cycle, is refused at once
// with the reason, by the import and by the loader's preview alike: no FIFO is waited on and no
// device read.
TEST (WaveLoader, AFileThatIsNoPlainWaveIsRefusedAtOnceWithTheReason)
{
    EditorFixture f;
    LoaderRig rig (f);
    auto loader = rig.open();
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const struct { const char* name; OutsideFileKind kind; const char* told; } cases[] = {
        { "fifo.wav",   OutsideFileKind::fifo,           "not a regular file" },
        { "zero.wav",   OutsideFileKind::linkToZero,     "not a regular file" },
        { "random.aif", OutsideFileKind::linkToRandom,   "not a regular file" },
        { "huge.wav",   OutsideFileKind::oversizeSparse, "larger than 4 MB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = rig.files.folder.getChildFile (c.name);
        ASSERT_TRUE (makeOutsideFile (file, c.kind, vantor::maxWaveFileBytes + 1));

        SingleCycleImport::Result result;
        juce::String failure;
        bool imported = true;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { imported = SingleCycleImport::readFile (file, formats, result, &failure); }, file));
        EXPECT_FALSE (imported);
        EXPECT_TRUE (failure.contains (c.name) && failure.contains (c.told)) << failure;

        // The preview runs on a thread of its own here only so that a hang fails the test; the
        // message thread does nothing else while it waits.
        loader->selectedFile = file;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { loader->getSelectedItemInfo(); }, file));
        EXPECT_FALSE (loader->loadButton.isVisible());
        EXPECT_EQ (LoaderRig::labelText (loader->fileNameLabel), "");
        EXPECT_TRUE (loader->previewReason.contains (c.told)) << loader->previewReason;
    }
}
} // namespace
