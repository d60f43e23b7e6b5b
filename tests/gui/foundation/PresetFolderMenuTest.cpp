// The racks' and the units' preset menus on folders a user filled with odd things: names that
// are no UTF-8 (overlong forms, stray bytes, at the length limit), hard links, a FIFO, links to
// "." and "..", link loops between files and between folders, a folder of 10,000 links to
// itself, a preset folder that is a link to "/". Every menu lists each name or leaves it out
// with a reason, loads and saves a listed preset by its bytes, and returns in bounded time.
#include "OutsideFileFixtures.h"
#include "gui/EditorFixture.h"
#include "gui/RackPresetMenu.h"
#include "gui/foundation/WidgetTestKit.h"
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

/** The four menus, on one editor; the units are loose ones, as their menus need no rack. */
struct FourMenus
{
    FourMenus()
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
    }

    EditorFixture f;
    TestUnit scaler { true, 3, ".midifxscale" }, arp { true, 7, ".midifxarp" };
    std::vector<MenuUnderTest> menus;
};
} // namespace

TEST (PresetFolderMenus, OddNamesAndLinksAreListedOrLeftOutWithAReasonAndLoadAndSaveByTheirBytes)
{
    FourMenus four;
    ASSERT_NE (four.f.editor->getMainPanel()->getMidiFxRack(), nullptr);

    for (const auto& menu : four.menus)
    {
        SCOPED_TRACE (menu.name);
        ByteFolder dir;
        const auto& ext = menu.extension;
        const std::string overlong = "overlong-" + repeated ("\xc1\x81", 20), invalid = "bad-\xff\xfe", oddFolder = repeated ("\xc1\x81", 127);

        for (const auto& name : { "plain" + ext, overlong + ext, invalid + ext, longestName (ext) })
            ASSERT_TRUE (dir.write (name, menu.preset)) << shown (name);
        ASSERT_EQ (::link (dir.path ("plain" + ext).c_str(), dir.path ("hard" + ext).c_str()), 0);
        ASSERT_EQ (::mkfifo (dir.path ("fifo" + ext).c_str(), 0600), 0);
        ASSERT_TRUE (dir.link (".", "dot") && dir.link ("..", "up"));
        ASSERT_TRUE (dir.link ("loop2" + ext, "loop1" + ext) && dir.link ("loop1" + ext, "loop2" + ext));
        // Two folders that link to each other, and one of 10,000 links to itself.
        ASSERT_TRUE (dir.folder ("A") && dir.folder ("B") && dir.write ("A/a" + ext, menu.preset) && dir.write ("B/b" + ext, menu.preset));
        ASSERT_TRUE (dir.link ("../B", "A/toB") && dir.link ("../A", "B/toA"));
        ASSERT_TRUE (dir.folder ("many") && dir.write ("many/m" + ext, menu.preset));
        for (int i = 0; i < 10000; ++i)
            ASSERT_TRUE (dir.link (".", "many/self" + std::to_string (i)));
        ASSERT_TRUE (dir.folder (oddFolder) && dir.write (oddFolder + "/in" + ext, menu.preset));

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

TEST (PresetFolderMenus, APresetFolderThatIsALinkToTheTopOrALoopOpensInBoundedTimeOrSaysWhy)
{
    FourMenus four;
    for (const auto& menu : four.menus)
    {
        SCOPED_TRACE (menu.name);
        ByteFolder dir;
        ASSERT_TRUE (dir.link ("/", "top") && dir.link ("loop-b", "loop-a") && dir.link ("loop-a", "loop-b"));

        juce::PopupMenu top, loop;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { top = menu.list (juce::String (dir.path ("top"))); }))
            << "the menu of a folder that is a link to / did not open within 30 s";
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { loop = menu.list (juce::String (dir.path ("loop-a"))); }));
        EXPECT_EQ (presetMenuLine (loop), "Preset folder could not be read (Too many levels of symbolic links)(off)");
    }
}
} // namespace widgettest
