// The racks', the units' and the envelope shapes' preset menus, and the wave display's arrows,
// on folders a user filled with odd things: names that are no UTF-8 (overlong forms, stray
// bytes, at the length limit), hard links, a FIFO, links to "." and "..", link loops between
// files and between folders, a folder of 10,000 links to itself, a folder that is a link to "/".
// Every menu lists each name or leaves it out with a reason, loads and saves a listed preset by
// its bytes, and returns in bounded time; the arrows step through the same names by their bytes.
#include "OutsideFileFixtures.h"
#include "gui/EditorFixture.h"
#include "gui/RackPresetMenu.h"
#include "gui/foundation/WidgetTestKit.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/VecWaveFiles.h"
#include "model/OscData.h"
#include "model/ZuTextGuard.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace widgettest
{
namespace
{
/** A folder made and removed by bytes: the framework's own removal lists a folder through its
    directory iterator, which must not meet these names. */
struct ByteFolder
{
    ByteFolder()
    {
        char made[] = "/tmp/vantor-menus-XXXXXX";
        base = ::mkdtemp (made) != nullptr ? std::string (made) : std::string();
        root = base + "/presets";
        ::mkdir (root.c_str(), 0700);
    }
    ~ByteFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all (base, ignored);
    }

    std::string path (const std::string& relative) const { return root + "/" + relative; }
    bool folder (const std::string& relative) const { return ::mkdir (path (relative).c_str(), 0700) == 0; }
    bool link (const std::string& target, const std::string& relative) const { return ::symlink (target.c_str(), path (relative).c_str()) == 0; }
    bool write (const std::string& relative, const std::string& text) const
    {
        std::ofstream out (path (relative), std::ios::binary | std::ios::trunc);
        out << text;
        return out.good();
    }
    std::string read (const std::string& relative) const
    {
        std::ifstream in (path (relative), std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }
    int entries() const
    {
        int n = 0;
        for (std::filesystem::directory_iterator it (root), end; it != end; ++it)
            ++n;
        return n;
    }

    std::string base, root;
};

/** Each menu under test: its extension, a preset it loads, how it lists a folder, how a chosen
    item is loaded and saved over, and the path it then holds as current. */
struct MenuUnderTest
{
    const char* name;
    std::string extension, preset;
    std::function<juce::PopupMenu (const juce::String& folder)> list;
    std::function<void (int id)> choose;
    std::function<void()> saveOver;
    std::function<std::string()> current;
};

int idOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == juce::String (text) && it.getItem().subMenu == nullptr)
            return it.getItem().itemID;
    return 0;
}

juce::String shown (const std::string& bytes) { return vantor::textFromBytes (bytes); }

std::string repeated (const std::string& piece, size_t times)
{
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

/** A name of exactly 255 bytes (the most a name may have) of overlong forms, with `extension`. */
std::string longestName (const std::string& extension)
{
    const auto room = 255 - extension.size();
    return repeated ("\xc1\x81", room / 2) + (room % 2 != 0 ? "x" : "") + extension;
}

/** The names `fillWithOddThings` gives to the odd things it makes. */
struct OddThings
{
    std::string overlong = "overlong-" + repeated ("\xc1\x81", 20), invalid = "bad-\xff\xfe", oddFolder = repeated ("\xc1\x81", 127);
};

/** Fills `dir` with the odd things, files named with `ext` and holding `content`: a plain file
    and a hard link to it, names that are no UTF-8 (one of 255 bytes), a FIFO, links to "." and
    "..", two links to each other, two folders that link to each other, a folder of 10,000
    links to itself and a folder whose name is no UTF-8. False when one could not be made. */
bool fillWithOddThings (const ByteFolder& dir, const std::string& ext, const std::string& content, const OddThings& odd = {})
{
    for (const auto& name : { "plain" + ext, odd.overlong + ext, odd.invalid + ext, longestName (ext) })
        if (! dir.write (name, content))
            return false;
    if (::link (dir.path ("plain" + ext).c_str(), dir.path ("hard" + ext).c_str()) != 0 || ::mkfifo (dir.path ("fifo" + ext).c_str(), 0600) != 0)
        return false;
    if (! (dir.link (".", "dot") && dir.link ("..", "up") && dir.link ("loop2" + ext, "loop1" + ext) && dir.link ("loop1" + ext, "loop2" + ext)))
        return false;
    if (! (dir.folder ("A") && dir.folder ("B") && dir.write ("A/a" + ext, content) && dir.write ("B/b" + ext, content)
           && dir.link ("../B", "A/toB") && dir.link ("../A", "B/toA")))
        return false;
    if (! (dir.folder ("many") && dir.write ("many/m" + ext, content)))
        return false;
    for (int i = 0; i < 10000; ++i)
        if (! dir.link (".", "many/self" + std::to_string (i)))
            return false;
    return dir.folder (odd.oddFolder) && dir.write (odd.oddFolder + "/in" + ext, content);
}

/** The menus, on one editor; the units are loose ones, as their menus need no rack. */
struct PresetMenus
{
    PresetMenus()
    {
        f.setAsHost ("bottomwndw_sel", 1.0f / 3.0f);   // the MIDI page, where the MIDI rack lives
        auto* audio = f.editor->getMainPanel()->getAudioFxRack();
        auto* midi = f.editor->getMainPanel()->getMidiFxRack();
        menus.push_back ({ "audio-effect rack", ".vantorafx", "<AudioFxRack/>",
                           [audio] (const juce::String& folder) { juce::PopupMenu m; audio->addFilesToMenu (m, folder); return m; },
                           [audio] (int id) { audio->midiFxMenuHandler (id); },
                           [audio] { audio->savePreset (ZuRackFx_MainPanel::saveId); },
                           [audio] { return audio->currentPresetPath.toStdString(); } });
        menus.push_back ({ "MIDI-effect rack", ".vantormfx", "<MidiFxRack/>",
                           [midi] (const juce::String& folder) { juce::PopupMenu m; midi->addFilesToMenu (m, folder); return m; },
                           [midi] (int id) { midi->midiFxMenuHandler (id); },
                           [midi] { midi->savePreset (ZuMidiFX_MainPanel::saveId); },
                           [midi] { return midi->currentPresetPath.toStdString(); } });
        for (auto* unit : { &scaler, &arp })
            menus.push_back ({ unit == &scaler ? "scaler" : "arpeggiator", unit->presetExtension.toStdString(), "<UNIT value=\"7\"/>",
                               [unit] (const juce::String& folder) { juce::PopupMenu m; unit->addFilesToMenu (m, folder); return m; },
                               [unit] (int id) { unit->menuHandler (id); },
                               [unit] { unit->value = 9; unit->savePreset (ZuMidiFxPanelBase::saveId); },
                               [unit] { return unit->currentPresetPath.toStdString(); } });

        // The first envelope unit's strip, its page shown: only the shown page lies inside the editor.
        auto& bottom = f.editor->getMainPanel()->getBtmModPanel();
        if (bottom.getParentComponent() == nullptr)
            f.editor->getMainPanel()->addAndMakeVisible (bottom);
        for (int i = 0; i < bottom.pageTabs.getNumTabs(); ++i)
            if (bottom.pageTabs.getTabContentComponent (i) == &bottom.getStepSeqPanel (0))
                bottom.pageTabs.setCurrentTabIndex (i, false);
        auto* shape = &bottom.getStepSeqPanel (0).getCtrlPanel();
        menus.push_back ({ "envelope shape", shape->fileExtension.toStdString(),
                           "<mpenv_unit1><poinst0 xfactor=\"0\" yfactor=\"1\" breakflag=\"1\" ptype=\"0\"/>"
                           "<poinst1 xfactor=\"1\" yfactor=\"0\" breakflag=\"1\" ptype=\"0\"/></mpenv_unit1>",
                           [shape] (const juce::String& folder) { juce::PopupMenu m; shape->addFilesToMenu (m, folder); return m; },
                           [shape] (int id) { shape->menuHandler (id, nullptr); },
                           [shape] { shape->savePreset (Vantor_StepSeqCtrlPanel::saveId); },
                           [shape] { return shape->currentPresetFile.toStdString(); } });
    }

    EditorFixture f;
    TestUnit scaler { true, 3, ".midifxscale" }, arp { true, 7, ".midifxarp" };
    std::vector<MenuUnderTest> menus;
};
} // namespace

TEST (PresetFolderMenus, OddNamesAndLinksAreListedOrLeftOutWithAReasonAndLoadAndSaveByTheirBytes)
{
    PresetMenus all;
    ASSERT_NE (all.f.editor->getMainPanel()->getMidiFxRack(), nullptr);

    for (const auto& menu : all.menus)
    {
        SCOPED_TRACE (menu.name);
        ByteFolder dir;
        const auto& ext = menu.extension;
        const OddThings odd;
        const auto& [overlong, invalid, oddFolder] = odd;
        ASSERT_TRUE (fillWithOddThings (dir, ext, menu.preset, odd));

        juce::PopupMenu listed;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { listed = menu.list (juce::String (dir.root)); }))
            << "the menu did not open within 30 s";

        // Folders by the bytes of their paths, each real one once ("up" is the folder above, which
        // holds no preset), then the folder's own presets; a name that is no UTF-8 shows U+FFFD
        // for each byte that is no text. The FIFO and the two links to each other are left out.
        const auto expected = "A{a} B{b} many{m} up{} " + shown (oddFolder) + "{in} "
                            + shown (invalid) + " hard " + shown (overlong) + " plain " + shown (longestName (ext).substr (0, 255 - ext.size()))
                            + " 3 files left out, the first: \"fifo" + ext + "\" (not a regular file)(off)";
        EXPECT_EQ (presetMenuLine (listed), expected);

        // The overlong name loads by its bytes, and "Save" writes those very bytes.
        const auto id = idOf (listed, shown (overlong));
        ASSERT_NE (id, 0);
        menu.choose (id);
        EXPECT_EQ (menu.current(), dir.path (overlong + ext));
        const auto before = dir.entries();
        menu.saveOver();
        EXPECT_NE (dir.read (overlong + ext), menu.preset) << "the preset was not saved over";
        EXPECT_EQ (dir.entries(), before) << "a save made another file";
    }
}

namespace
{
/** The names of the folders directly in "/" that are no links and not hidden: the first ones a
    walk from "/" finds. */
juce::StringArray topFolders()
{
    juce::StringArray names;
    for (const auto& entry : std::filesystem::directory_iterator ("/"))
        if (const auto name = entry.path().filename().string(); name.front() != '.' && entry.is_directory() && ! entry.is_symlink())
            names.add (juce::String (name));
    return names;
}

/** The sub-menus of a menu and of its sub-menus, and its greyed lines. */
struct MenuCounts
{
    juce::StringArray subMenus, greyed;

    explicit MenuCounts (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (const auto& item = it.getItem(); item.subMenu != nullptr)
                subMenus.add (item.text);
            else if (! item.isSeparator && ! item.isEnabled)
                greyed.add (item.text);
    }
};
} // namespace

// A folder that is a link to "/" lists the first folders of the whole tree and says where the
// folder limit ended it; a link loop says why it cannot be read.
TEST (PresetFolderMenus, APresetFolderThatIsALinkToTheTopOrALoopOpensInBoundedTimeOrSaysWhy)
{
    PresetMenus all;
    const auto firstFolders = topFolders();
    ASSERT_FALSE (firstFolders.isEmpty());
    for (const auto& menu : all.menus)
    {
        SCOPED_TRACE (menu.name);
        ByteFolder dir;
        ASSERT_TRUE (dir.link ("/", "top") && dir.link ("loop-b", "loop-a") && dir.link ("loop-a", "loop-b"));

        juce::PopupMenu top, loop;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { top = menu.list (juce::String (dir.path ("top"))); }))
            << "the menu of a folder that is a link to / did not open within 30 s";
        const MenuCounts shown (top);
        EXPECT_EQ (shown.subMenus.size(), PresetFolderMenu::maxFolders);
        for (const auto& name : firstFolders)
            EXPECT_TRUE (shown.subMenus.contains (name)) << name;
        EXPECT_TRUE (shown.greyed.contains ("Only the first 1000 folders are listed")) << shown.greyed.joinIntoString (" | ");

        ASSERT_TRUE (vantor::test::returnsWithin ([&] { loop = menu.list (juce::String (dir.path ("loop-a"))); }));
        EXPECT_EQ (presetMenuLine (loop), "Preset folder could not be read (Too many levels of symbolic links)(off)");
    }
}

// Each limit ends the listing where it says: the first folders or presets in the order of their
// paths are listed, and a greyed line at the end names the limit. The top bar's preset menu
// keeps the same limits. (Not under memcheck with the other menu tests: thousands of files.)
TEST (PresetMenuLimits, EachLimitEndsTheListingWhereTheGreyedLineSays)
{
    PresetMenus all;
    auto menus = all.menus;
    auto* editor = all.f.editor.get();
    menus.push_back ({ "top bar", ".vantor", {}, [editor] (const juce::String& folder) { return editor->getMyPresetPopupMenu (folder, {}); },
                       {}, {}, {} });

    const auto numbered = [] (const char* prefix, int n) { return prefix + juce::String (n).paddedLeft ('0', 4); };
    for (const auto& menu : menus)
    {
        SCOPED_TRACE (menu.name);
        const auto& ext = menu.extension;

        ByteFolder folders;
        juce::StringArray expected;
        for (int i = 0; i <= PresetFolderMenu::maxFolders; ++i)
        {
            const auto name = numbered ("F", i).toStdString();
            ASSERT_TRUE (folders.folder (name) && folders.write (name + "/p" + ext, menu.preset));
            if (i < PresetFolderMenu::maxFolders)
                expected.add (juce::String (name) + "{p}");
        }
        expected.add ("Only the first 1000 folders are listed(off)");
        EXPECT_EQ (presetMenuLine (menu.list (juce::String (folders.root))), expected.joinIntoString (" "));

        ByteFolder presets;
        ASSERT_TRUE (presets.folder ("A"));
        expected.clear();
        for (int i = 0; i <= PresetFolderMenu::maxPresets; ++i)
        {
            const auto name = numbered ("p", i);
            ASSERT_TRUE (presets.write ("A/" + name.toStdString() + ext, menu.preset));
            if (i < PresetFolderMenu::maxPresets)
                expected.add (name);
        }
        EXPECT_EQ (presetMenuLine (menu.list (juce::String (presets.root))),
                   "A{" + expected.joinIntoString (" ") + "} Only the first 5000 presets are listed(off)");
    }
}

namespace
{
/** The first vector unit's wave display, its page shown, and a single cycle's file as bytes. */
struct WaveArrows
{
    WaveArrows()
    {
        f.setAsHost ("oscmode", f.parameter ("oscmode").convertTo0to1 (4.0f));
        const auto wave = files.write ("w.wav", 2048, 44100.0, [] (int i, int) { return (float) i / 4096.0f; });
        juce::MemoryBlock bytes;
        wave.loadFileAsData (bytes);
        waveBytes.assign ((const char*) bytes.getData(), bytes.getSize());
    }

    VecUnitWavePanel& display() { return f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel().vecOscPage.waveDisplays[0]; }
    void stepFrom (const std::string& folder) { f.processor->vecBookmarks.setProperty ("lastdir", juce::String (folder), nullptr); }
    Vantor_VecOscPanel::Table table() const
    {
        Vantor_VecOscPanel::Table t;
        f.processor->oscData.getWavetableData (t, 0);
        return t;
    }

    EditorFixture f;
    VecWaveFiles files;
    std::string waveBytes;
};
} // namespace

TEST (PresetFolderMenus, TheWaveArrowsStepThroughTheFilesOfAFolderOfOddThingsByTheirBytes)
{
    WaveArrows arrows;
    auto& d = arrows.display();
    ByteFolder dir;
    const OddThings odd;
    ASSERT_FALSE (arrows.waveBytes.empty());
    ASSERT_TRUE (fillWithOddThings (dir, ".wav", arrows.waveBytes, odd));
    arrows.stepFrom (dir.root);

    ASSERT_TRUE (vantor::test::returnsWithin ([&] { d.listStepFiles(); })) << "the folder was not listed within 30 s";

    // The folder's own files, not those of folders below it or behind its links, by the bytes of
    // their names; whatever is not a folder is stepped to, as a load says best why it refuses one.
    juce::StringArray listed;
    for (const auto& file : d.stepList)
        listed.add (file.nameText());
    const juce::StringArray expected { shown (odd.invalid + ".wav"), "fifo.wav", "hard.wav", "loop1.wav", "loop2.wav",
                                       shown (odd.overlong + ".wav"), "plain.wav", shown (longestName (".wav")) };
    EXPECT_EQ (listed, expected);

    // Each step loads the next file by its bytes or says why it did not, and keeps the wave.
    juce::StringArray steps;
    for (int i = 0; i < expected.size() + 1; ++i)
    {
        const auto before = arrows.table();
        d.arrowButtonClicked (true);
        auto step = ZuFilePath::of (d.currentFile).nameText();
        if (auto* message = arrows.f.editor->getMessageWindow())
        {
            EXPECT_TRUE (message->getMessage().contains (step)) << message->getMessage();
            EXPECT_EQ (arrows.table(), before) << "a refused file changed the wave";
            step += message->getMessage().contains ("not a regular file") ? " (not a regular file)"
                  : message->getMessage().contains ("symbolic links") ? " (loop)" : " (refused)";
            arrows.f.editor->closeMessageWndw();
        }
        steps.add (step);
    }
    EXPECT_EQ (steps.joinIntoString (" | "),
               shown (odd.invalid + ".wav") + " | fifo.wav (not a regular file) | hard.wav | loop1.wav (loop) | loop2.wav (loop) | "
               + shown (odd.overlong + ".wav") + " | plain.wav | " + shown (longestName (".wav")) + " | "
               + shown (odd.invalid + ".wav"));
    EXPECT_EQ (ZuFilePath::of (d.currentFile).getBytes(), dir.path (odd.invalid + ".wav"));
    EXPECT_EQ (arrows.f.processor->vecBookmarks["lastdir"].toString().toStdString(), dir.root);
}

// The arrows of a folder that is a link to "/" step through the waves lying in "/" itself, none
// of the tree below; a folder that is a link loop cannot be read, so they step through the
// factory waves.
TEST (PresetFolderMenus, TheWaveArrowsOfAFolderThatIsALinkToTheTopOrALoopStepInBoundedTime)
{
    WaveArrows arrows;
    auto& d = arrows.display();
    ByteFolder dir;
    ASSERT_TRUE (dir.link ("/", "top") && dir.link ("loop-b", "loop-a") && dir.link ("loop-a", "loop-b"));
    const auto factory = d.factoryWaveFolder();
    ASSERT_TRUE (factory.createDirectory());
    ASSERT_TRUE (arrows.files.folder.getChildFile ("w.wav").copyFileTo (factory.getChildFile ("f.wav")));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::StringArray inTop;
    for (const auto& entry : std::filesystem::directory_iterator ("/"))
        if (const auto name = entry.path().filename().string(); name.front() != '.' && ! entry.is_directory()
                                                                && formats.findFormatForFileExtension (juce::String (entry.path().extension().string())) != nullptr)
            inTop.add (juce::String (dir.path ("top/" + name)));

    const struct { const char* name; juce::StringArray expected; } cases[] = {
        { "top", inTop },
        { "loop-a", { ZuFilePath::of (factory.getChildFile ("f.wav")).text() } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        arrows.stepFrom (dir.path (c.name));
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { d.listStepFiles(); })) << "the arrows did not list within 30 s";
        juce::StringArray listed;
        for (const auto& file : d.stepList)
            listed.add (file.text());
        EXPECT_EQ (listed, c.expected);
    }
    factory.deleteRecursively();
}
} // namespace widgettest
