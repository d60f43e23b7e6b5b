// Every file chooser of the editor, and the wave loader, on a folder a user filled with names
// that are no UTF-8: overlong forms, invalid bytes, a name of 255 bytes, a folder with such a
// name and a link loop. Each is opened as the editor opens it, lists the folder, goes into a
// folder and out again, and saves a typed name or chooses a folder: the names it lists are the
// very bytes on disk, its answer names the folder it showed by those bytes, and once closed it
// reads no folder any more. The framework's directory list used to write past such a name
// (gui.choosers_under_valgrind runs these under memcheck, which sees that write).
#include "gui/EditorFixture.h"
#include "tests/TempFolder.h"
#include "gui/FilePermissionsBind.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/foundation/ZuEditorHost.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/VecWaveFiles.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/WaveLoader.h"
#include "model/ZuFilePath.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string repeated (const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

using Names = std::set<std::string>;

/** A folder of odd names, made and read by plain system calls (never through the framework's
    text), removed with the object. */
struct OddNamesFolder
{
    static inline const std::string overlong = "Over\xc1\x81long", invalid = "Bad\xe9\xff",
                                    badDir = "BadDir-\xe9\xff", longDir = repeated ("\xc1\x81", 127) + "\xc0",
                                    subDir = "Sub\xc1\x81", loop = "loop";

    /** A file name of exactly 255 bytes of overlong forms, ending in `ext`. */
    static std::string longest (const std::string& ext) { return repeated ("\xc1\x81", (int) (255 - ext.size()) / 2) + std::string ((255 - ext.size()) % 2, 'x') + ext; }

    explicit OddNamesFolder (const std::string& waveBytes)
    {
        root = ZuFilePath::of (vantor::test::newTempFolder ("vantor-odd-names")).getBytes();
        for (const auto& folder : { path (badDir), path (longDir), path (badDir + "/" + subDir) })
            std::filesystem::create_directory (folder);
        for (const auto* ext : { ".vantor", ".wav" })
        {
            for (const auto& name : { overlong + ext, invalid + ext, longest (ext), badDir + "/InBad" + ext, longDir + "/Deep" + ext })
                write (name, "not a preset");
        }
        write (badDir + "/InBad.wav", waveBytes);
        write (badDir + "/" + overlong + ".wav", waveBytes);
        std::filesystem::create_directory_symlink (".", path (loop));
    }

    ~OddNamesFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

    std::string path (const std::string& inside) const { return root + "/" + inside; }
    juce::File file (const std::string& inside = {}) const { return ZuFilePath (inside.empty() ? root : path (inside)).toFile(); }
    void write (const std::string& inside, const std::string& bytes) const { std::ofstream (path (inside), std::ios::binary) << bytes; }
    bool exists (const std::string& inside) const { return ::access (path (inside).c_str(), F_OK) == 0; }

    /** What a save chooser for `ext` lists in each folder, and what a folder chooser lists. */
    static Names filesAtTop (const std::string& ext) { return { overlong + ext, invalid + ext, longest (ext) }; }
    static Names foldersAtTop() { return { badDir, longDir, loop }; }
    static Names filesAndFoldersAtTop (const std::string& ext)
    {
        auto names = filesAtTop (ext);
        names.merge (foldersAtTop());
        return names;
    }

    std::string root;
};

/** The threads of this process that go by the process's own name. The thread on which a
    chooser's browser reads its folder is one: its name ("JUCE FileBrowser") is longer than the
    system keeps, so it goes by the name of the thread that started it. */
int unnamedThreads()
{
    const auto commOf = [] (const std::filesystem::path& p)
    {
        std::ifstream in (p / "comm");
        std::string comm;
        std::getline (in, comm);
        return comm;
    };
    const auto processName = commOf ("/proc/self");
    const auto self = std::to_string (::getpid());
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
        count += task.path().filename() != self && commOf (task.path()) == processName;
    return count;
}

juce::FileChooserDialogBox* openChooser (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
            return box;
    return nullptr;
}

template <typename T>
T* findIn (juce::Component& c)
{
    if (auto* t = dynamic_cast<T*> (&c))
        return t;
    for (auto* child : c.getChildren())
        if (auto* t = findIn<T> (*child))
            return t;
    return nullptr;
}

juce::TextButton* buttonReading (juce::Component& c, const juce::StringArray& texts)
{
    if (auto* b = dynamic_cast<juce::TextButton*> (&c); b != nullptr && texts.contains (b->getButtonText()))
        return b;
    for (auto* child : c.getChildren())
        if (auto* b = buttonReading (*child, texts))
            return b;
    return nullptr;
}

/** The names a list holds once it has read its folder, by their bytes; each one names what is
    on disk. */
Names listedNames (juce::DirectoryContentsList& list)
{
    EXPECT_TRUE (EditorFixture::pumpUntil ([&list] { return ! list.isStillLoading(); })) << "the folder was not read";
    Names names;
    for (int i = 0; i < list.getNumFiles(); ++i)
    {
        const auto path = ZuFilePath::of (list.getFile (i));
        EXPECT_EQ (::access (path.c_str(), F_OK), 0) << "listed but not on disk: " << path.text();
        names.insert (std::string (path.name()));
    }
    return names;
}

Names listedBy (juce::FileBrowserComponent& browser)
{
    return listedNames (browser.getDisplayComponent()->directoryContentsList);
}

std::string waveFileBytes()
{
    VecWaveFiles files;
    juce::MemoryBlock bytes;
    files.write ("w.wav", 600, 44100.0, [] (int i, int) { return std::sin ((float) i * 0.0104f); }).loadFileAsData (bytes);
    return std::string ((const char*) bytes.getData(), bytes.getSize());
}

struct Chooser
{
    const char* what;
    std::function<void()> open;   // opens it as the editor does
    std::string ext;              // a save chooser's extension; none for a folder chooser
    std::function<void()> check;  // what its answer did
};
} // namespace

TEST (ChooserNameBytes, EveryChooserListsEntersAndAnswersByTheBytesAndStopsReadingOnceClosed)
{
    EditorFixture f;
    const OddNamesFolder odd (waveFileBytes());
    auto& host = static_cast<ZuEditorHost&> (*f.editor);
    const auto typed = std::string ("Typed name");
    const auto badDir = odd.path (OddNamesFolder::badDir);

    auto unitDialogs = UnitPresetDialogs::createForEditor ([&host] { return &host.popupParent(); });
    std::optional<SaveFileChooser::Choice> unitSave;
    std::optional<juce::File> unitFolder;
    auto& waveDisplay = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.waveDisplays[0];
    std::unique_ptr<WaveLoader> loader;

    const Chooser choosers[] {
        { "synth preset Save As", [&] { f.editor->callOutFromSaveWndw (0); }, ".vantor",
          [&]
          {
              EXPECT_TRUE (odd.exists (OddNamesFolder::badDir + "/" + typed + ".vantor")) << "the preset was not saved";
              std::filesystem::remove (odd.path (OddNamesFolder::badDir + "/" + typed + ".vantor"));
          } },
        { "rack and unit Save as...", [&]
          {
              unitDialogs->chooseFileToSave (odd.file(), "*.vantor", [&unitSave] (const SaveFileChooser::Choice& c) { unitSave = c; });
          }, ".vantor",
          [&]
          {
              ASSERT_TRUE (unitSave.has_value());
              EXPECT_EQ (ZuFilePath::of (unitSave->folder).getBytes(), badDir);
              EXPECT_EQ (unitSave->name.toStdString(), typed);
          } },
        { "rack and unit preset folder", [&] { unitDialogs->chooseFolder ([&unitFolder] (const juce::File& c) { unitFolder = c; }); }, {},
          [&]
          {
              ASSERT_TRUE (unitFolder.has_value());
              EXPECT_EQ (ZuFilePath::of (*unitFolder).getBytes(), badDir);
          } },
        { "Set Preset Folder Location", [&] { f.processor->selectPresetFolderLocation (&host.popupParent()); }, {},
          [&] { EXPECT_EQ (f.processor->presetFolderValue.toString().toStdString(), badDir); } },
        { "wave folder", [&]
          {
              // Inside the editor, as its call-out box is.
              loader = std::make_unique<WaveLoader> (0, 0, f.processor->vecBookmarks, waveDisplay);
              f.editor->addChildComponent (*loader);
              loader->folderButtonClicked();
          }, {},
          [&]
          {
              EXPECT_EQ (ZuFilePath::of (loader->listedFolder()).getBytes(), badDir);
              loader.reset();   // (its own folder list has a thread of its own too)
          } },
    };

    for (const auto& c : choosers)
    {
        SCOPED_TRACE (c.what);
        const auto threadsBefore = unnamedThreads();
        c.open();
        juce::FileChooserDialogBox* dialog = nullptr;
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (dialog = openChooser (*f.editor)) != nullptr; }));
        auto* browser = findIn<juce::FileBrowserComponent> (*dialog);
        ASSERT_NE (browser, nullptr);
        EXPECT_GT (unnamedThreads(), threadsBefore) << "no thread reads the chooser's folder";

        const bool saves = ! c.ext.empty();
        browser->setRoot (odd.file());
        EXPECT_EQ (listedBy (*browser), saves ? OddNamesFolder::filesAndFoldersAtTop (c.ext) : OddNamesFolder::foldersAtTop());

        // Into each odd folder and out again; through the loop into the same folder.
        browser->setRoot (odd.file (OddNamesFolder::badDir));
        EXPECT_EQ (listedBy (*browser), (saves ? Names { "InBad" + c.ext, OddNamesFolder::subDir } : Names { OddNamesFolder::subDir }));
        browser->goUp();
        EXPECT_EQ (ZuFilePath::of (browser->getRoot()).getBytes(), odd.root);
        EXPECT_EQ (listedBy (*browser), saves ? OddNamesFolder::filesAndFoldersAtTop (c.ext) : OddNamesFolder::foldersAtTop());
        browser->setRoot (odd.file (OddNamesFolder::longDir));
        EXPECT_EQ (listedBy (*browser), saves ? Names { "Deep" + c.ext } : Names {});
        browser->setRoot (odd.file (OddNamesFolder::loop));
        EXPECT_EQ (listedBy (*browser), saves ? OddNamesFolder::filesAndFoldersAtTop (c.ext) : OddNamesFolder::foldersAtTop());

        // The answer: a name typed in the folder of invalid bytes, or that folder itself.
        browser->setRoot (odd.file (OddNamesFolder::badDir));
        listedBy (*browser);
        if (saves)
            browser->setFileName (typed);
        EditorFixture::pumpPosted();
        EXPECT_TRUE (dialog->createComponentSnapshot (dialog->getLocalBounds()).isValid()) << "painted with the odd names shown";
        auto* confirm = buttonReading (*dialog, { "Save", "Choose", "Open" });
        ASSERT_NE (confirm, nullptr);
        confirm->triggerClick();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openChooser (*f.editor) == nullptr; })) << "the chooser stayed open";
        EXPECT_TRUE (EditorFixture::pumpPosted());
        c.check();

        // Closed, it reads no folder any more, whoever still holds it.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return unnamedThreads() <= threadsBefore; }))
            << "a closed chooser still reads its folder";
        if (f.editor->getMessageWindow() != nullptr)
            f.editor->closeMessageWndw();
    }
}

TEST (ChooserNameBytes, TheWaveLoaderListsPreviewsAndLoadsByTheBytes)
{
    EditorFixture f;
    const OddNamesFolder odd (waveFileBytes());
    auto& display = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.waveDisplays[0];
    const auto replacement = juce::String::charToString (0xfffd);

    // Listed from a bookmark, as the crash was reported.
    f.processor->vecBookmarks.removeAllProperties (nullptr);
    WaveLoader loader (0, 0, f.processor->vecBookmarks, display);
    loader.setSize (570, 357);
    ASSERT_TRUE (loader.addBookmark (odd.file (OddNamesFolder::badDir)));
    ASSERT_TRUE (loader.addBookmark (odd.file()));
    const auto menu = loader.createBookmarkMenu();
    juce::StringArray bookmarkNames;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= WaveLoader::myBookmarksBase && it.getItem().itemID < WaveLoader::deleteBookmarkBase)
            bookmarkNames.add (it.getItem().text);
    EXPECT_TRUE (bookmarkNames.contains ("BadDir-" + replacement + replacement)) << bookmarkNames.joinIntoString (" | ");

    loader.bookmarkMenuSelected (0);   // sorted: the folder above the folder of invalid bytes
    EXPECT_EQ (listedNames (loader.directoryList),
               (Names { OddNamesFolder::overlong + ".vantor", OddNamesFolder::invalid + ".vantor", OddNamesFolder::longest (".vantor"),
                        OddNamesFolder::overlong + ".wav", OddNamesFolder::invalid + ".wav", OddNamesFolder::longest (".wav"),
                        OddNamesFolder::badDir, OddNamesFolder::longDir, OddNamesFolder::loop }));

    EditorFixture::pumpPosted();
    EXPECT_TRUE (loader.createComponentSnapshot (loader.getLocalBounds()).isValid()) << "painted with the odd names shown";

    // Into the folder of invalid bytes: its wave is listed, previewed and loaded by its name.
    loader.fileDoubleClicked (odd.file (OddNamesFolder::badDir));
    EXPECT_EQ (listedNames (loader.directoryList),
               (Names { "InBad.wav", OddNamesFolder::overlong + ".wav", "InBad.vantor", OddNamesFolder::subDir }));
    for (const auto& [name, shown] : { std::pair<std::string, juce::String> { "InBad.wav", "InBad" },
                                       { OddNamesFolder::overlong + ".wav", "Over" + replacement + replacement + "long" } })
    {
        SCOPED_TRACE (shown);
        const auto file = odd.file (OddNamesFolder::badDir + "/" + name);
        // Picked as a selection in the tree picks it: the file the folder list made of the name.
        for (int i = 0; i < loader.directoryList.getNumFiles(); ++i)
            if (loader.directoryList.getFile (i) == file)
                loader.selectedFile = loader.directoryList.getFile (i);
        loader.getSelectedItemInfo();
        EXPECT_EQ (ZuFilePath::of (loader.selectedFile).getBytes(), odd.path (OddNamesFolder::badDir + "/" + name));
        EXPECT_EQ (loader.previewLength, 600);
        EXPECT_EQ (loader.fileNameLabel.getProperties()["labeltext"].toString(), shown);
        EXPECT_TRUE (loader.loadButton.isVisible());
        display.currentFile = juce::File();
        loader.loadButtonClicked();
        EXPECT_EQ (ZuFilePath::of (display.currentFile).getBytes(), odd.path (OddNamesFolder::badDir + "/" + name));
        EXPECT_EQ (f.editor->getMessageWindow(), nullptr) << "the wave was refused";
    }

    // A file that is gone since it was listed says why, by its name as text.
    const auto gone = odd.path (OddNamesFolder::badDir + "/" + OddNamesFolder::overlong + ".wav");
    loader.fileTree.setSelectedFile (odd.file (OddNamesFolder::badDir + "/InBad.wav"));
    ASSERT_EQ (::unlink (gone.c_str()), 0);
    loader.selectedFile = ZuFilePath (gone).toFile();
    loader.getSelectedItemInfo();
    EXPECT_TRUE (loader.previewReason.contains ("Over" + replacement + replacement + "long.wav")) << loader.previewReason;
    EXPECT_FALSE (loader.loadButton.isVisible());

    // Up, and into the folder of the longest name.
    loader.upButtonClicked();
    EXPECT_EQ (ZuFilePath::of (loader.listedFolder()).getBytes(), odd.root);
    loader.fileDoubleClicked (odd.file (OddNamesFolder::longDir));
    EXPECT_EQ (listedNames (loader.directoryList), (Names { "Deep.vantor", "Deep.wav" }));
}

TEST (ChooserNameBytes, AFolderThatVanishesOrCannotBeReadIsAnEmptyList)
{
    EditorFixture f;
    const OddNamesFolder odd ({});
    auto& host = static_cast<ZuEditorHost&> (*f.editor);
    auto unitDialogs = UnitPresetDialogs::createForEditor ([&host] { return &host.popupParent(); });
    std::optional<SaveFileChooser::Choice> answer;

    FilePermissionsBind bind;   // before the chooser's reading thread starts, which takes it over
    if (! bind.active)
        GTEST_SKIP() << "file permissions cannot bind this process";
    const auto locked = odd.path (OddNamesFolder::longDir);
    ASSERT_EQ (::chmod (locked.c_str(), 0), 0);

    unitDialogs->chooseFileToSave (odd.file(), "*.vantor", [&answer] (const SaveFileChooser::Choice& c) { answer = c; });
    juce::FileChooserDialogBox* dialog = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (dialog = openChooser (*f.editor)) != nullptr; }));
    auto* browser = findIn<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (browser, nullptr);

    browser->setRoot (odd.file (OddNamesFolder::longDir));
    EXPECT_EQ (listedBy (*browser), Names {}) << "a folder that cannot be read";
    browser->goUp();
    EXPECT_EQ (listedBy (*browser), OddNamesFolder::filesAndFoldersAtTop (".vantor"));

    // The shown folder goes away; the list read again (as it is when the host comes to the
    // front) is empty, and a name typed there is answered for the chooser's folder.
    browser->setRoot (odd.file (OddNamesFolder::badDir + "/" + OddNamesFolder::subDir));
    EXPECT_EQ (listedBy (*browser), Names {});
    std::filesystem::remove_all (odd.path (OddNamesFolder::badDir));
    browser->refresh();
    EXPECT_EQ (listedBy (*browser), Names {});
    browser->setFileName ("kept");
    buttonReading (*dialog, { "Save" })->triggerClick();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return answer.has_value(); }));
    EXPECT_EQ (ZuFilePath::of (answer->folder).getBytes(), odd.path (OddNamesFolder::badDir + "/" + OddNamesFolder::subDir));
    EXPECT_EQ (answer->name, "kept");
    ::chmod (locked.c_str(), 0700);
}
