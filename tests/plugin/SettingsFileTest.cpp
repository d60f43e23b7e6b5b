// The user-wide settings file: keys, defaults, clamps, the save path and the merge between
// instances that share one file.
#include <gtest/gtest.h>
#include "plugin/PluginSettingState.h"
#include "plugin/PluginProcessor.h"
#include "tests/TemporaryHomeEnvironment.h"
#include "tests/OutsideFileFixtures.h"
#include "tests/plugin/SettingsTestSupport.h"
#include "model/ZuFileGuard.h"

#include <functional>
#include <string_view>
#include <sys/stat.h>

namespace
{
// Every processor built anywhere in this test run gets a throw-away home folder.
[[maybe_unused]] auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-test-home"));

struct SettingsFileTest : ::testing::Test
{
    juce::File home = createTemporaryHome ("vantor-settings-test");

    void SetUp() override { ASSERT_TRUE (home.createDirectory()); }
    void TearDown() override { home.deleteRecursively(); }

    juce::File settingsFile() const { return settingsFileIn (home); }

    /** The file's keys as the framework reads them back. */
    juce::StringPairArray keysOnDisk() const
    {
        juce::StringPairArray keys;
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                keys.set (e->getStringAttribute ("name"),
                          e->getFirstChildElement() != nullptr
                              ? e->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                              : e->getStringAttribute ("val"));
        return keys;
    }

    void writeFile (std::initializer_list<std::pair<const char*, const char*>> keys) const
    {
        juce::XmlElement doc ("PROPERTIES");
        for (auto& [name, value] : keys)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", name);
            e->setAttribute ("val", value);
        }
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (doc.writeTo (settingsFile()));
    }

    std::unique_ptr<PluginSettingState> open() const
    {
        auto s = std::make_unique<PluginSettingState> (home);
        s->getSettingFile();
        return s;
    }
};

TEST_F (SettingsFileTest, WithoutAFileEveryKeyTakesItsDefaultAndTheFirstSaveCreatesTheFile)
{
    auto s = open();
    const auto cfg = home.getChildFile (".config/Vornik").getFullPathName();

    EXPECT_TRUE (home.getChildFile (".config/Vornik").isDirectory());
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (s->presetFolderValue.toString(), cfg + "/VANTOR/VANTOR Synth");
    EXPECT_EQ (s->getLastWidthHeight(), juce::Point<int> (1140, 650));
    EXPECT_EQ (s->scaleFactor, 1.0f);
    EXPECT_TRUE (s->rightCornerResize);
    EXPECT_EQ (s->skinMode, 0);
    EXPECT_FALSE (s->popupValueDisplay || s->topBarValueDisplay || s->openGlOn);
    EXPECT_EQ (s->modPanelPosition, 0);
    EXPECT_EQ ((int) s->midiMapState["midimap_tp"], 60);
    EXPECT_EQ ((int) s->midiMapState["midimap_snap"], 36);
    EXPECT_EQ ((int) s->midiMapState["midimap_trig"], 48);
    EXPECT_EQ (s->getLearnedController ("synth_mastervol"), -1);
    for (auto& slot : s->copyMidiMap())
        EXPECT_TRUE (slot.isEmpty());
    EXPECT_EQ (s->defaultAuthorValue.toString(), "");
    EXPECT_EQ (s->midiFxPresetFolder, cfg + "/VANTOR/VANTOR MidiFX");
    EXPECT_EQ (s->mpePresetFolder, cfg + "/VANTOR/VANTOR MPE");

    s->updateAndSaveSettingFile();
    const auto keys = keysOnDisk();
    EXPECT_EQ (keys.size(), 21 + 128);   // 21 named keys and the 128 map slots
    EXPECT_EQ (keys["window_width"], "1140");
    EXPECT_EQ (keys["resize_rightcorner"], "1");
    EXPECT_EQ (keys["presetLocation_arp"], cfg + "/VANTOR/VANTOR Arp");
    EXPECT_TRUE (keys.containsKey ("midimap128"));
}

TEST_F (SettingsFileTest, ReadingAppliesTheClampsAndTheWidthRule)
{
    struct Case { const char* scale; float expectedScale; const char* skin; int expectedSkin; const char* popup; bool expectedPopup; };
    const Case cases[] = {
        { "0.1", 0.4f, "25", 18, "2", false },
        { "20", 8.0f, "-3", 0, "1", true },
        { "1.5", 1.5f, "7", 7, "x", false },
        { "nan", 1.0f, "abc", 0, "", false },   // text that is no number reads as 0, a non-finite scale as the default
        { "inf", 1.0f, "18", 18, "0", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        writeFile ({ { "window_scalefactor", c.scale }, { "skinmode", c.skin }, { "popupvaldisp", c.popup },
                     { "window_width", "1140" }, { "window_height", "700" }, { "midimap5", "lfo1_rate" },
                     { "presetLocation", "" }, { "defpresetauthor", "Ann" } });
        auto s = open();
        EXPECT_EQ (s->scaleFactor, c.expectedScale);
        EXPECT_EQ (s->skinMode, c.expectedSkin);
        EXPECT_EQ (s->popupValueDisplay, c.expectedPopup);
        EXPECT_EQ (s->getLastWidthHeight(), juce::Point<int> (1140, 650));   // same width: the height is not taken
        EXPECT_EQ (s->getLearnedController ("lfo1_rate"), 4);                 // key "midimap5" is controller 4
        EXPECT_EQ (s->presetFolderValue.toString(), "");                      // an empty folder is taken as it is
        EXPECT_EQ (s->defaultAuthorValue.toString(), "Ann");
    }

    writeFile ({ { "window_width", "900" }, { "window_height", "500" } });
    EXPECT_EQ (open()->getLastWidthHeight(), juce::Point<int> (900, 500));
}

// A learned controller names a parameter ID; text that cannot be one (a damaged file) reads as
// unassigned. Such text would not come back either: the file writes a value that reads as
// markup as markup ("\n <a" came back as "<a/>").
TEST_F (SettingsFileTest, ALearnedControllerThatNamesNoParameterReadsAsUnassigned)
{
    writeFile ({ { "midimap1", "lfo1_rate" }, { "midimap2", "\n  <Vap125" }, { "midimap3", "<a/>" },
                 { "midimap4", "lfo1 rate" }, { "midimap5", "synth_filter1_cf_moddep1" }, { "midimap6", "" } });
    const auto map = open()->copyMidiMap();
    const char* expected[] = { "lfo1_rate", "", "", "", "synth_filter1_cf_moddep1", "" };
    for (size_t c = 0; c < std::size (expected); ++c)
        EXPECT_EQ (map[c], expected[c]) << "controller " << c;

    // The rule keeps every real target.
    VantorAudioProcessor p;
    for (const auto& id : p.paramIdentifiers)
        EXPECT_TRUE (id.toString().containsOnly (PluginSettingState::parameterIdCharacters)) << id.toString();
}

TEST_F (SettingsFileTest, SavedSettingsComeBackInTheNextInstance)
{
    {
        auto s = open();
        s->skinMode = 5;
        s->popupValueDisplay = true;
        s->modPanelPosition = 1;
        s->defaultAuthorValue = "Mira";
        s->midiFxPresetFolder = "/presets/mfx";
        s->midiMapState.setProperty ("midimap_tp", 61, nullptr);
        s->setPresetFolderPath ("/presets/lib");
        s->midiMap[74] = "synth_mastervol";
        s->vecBookmarks.setProperty ("bm1", "/waves/a", nullptr);
        s->setLastWidthHeight ({ 1300, 800 });
        s->setScaleFactor (12.0f);                      // kept in memory, the file receives 8
        EXPECT_EQ (s->scaleFactor, 12.0f);
    }

    EXPECT_EQ (keysOnDisk()["window_scalefactor"].getFloatValue(), 8.0f);
    EXPECT_EQ (keysOnDisk()["midimap75"], "synth_mastervol");

    auto s = open();
    EXPECT_EQ (s->skinMode, 5);
    EXPECT_TRUE (s->popupValueDisplay);
    EXPECT_EQ (s->modPanelPosition, 1);
    EXPECT_EQ (s->defaultAuthorValue.toString(), "Mira");
    EXPECT_EQ (s->midiFxPresetFolder, "/presets/mfx");
    EXPECT_EQ ((int) s->midiMapState["midimap_tp"], 61);
    EXPECT_EQ (s->presetFolderValue.toString(), "/presets/lib");
    EXPECT_EQ (s->getLearnedController ("synth_mastervol"), 74);
    EXPECT_EQ (s->vecBookmarks["bm1"].toString(), "/waves/a");
    EXPECT_EQ (s->getLastWidthHeight(), juce::Point<int> (1300, 800));
    EXPECT_EQ (s->scaleFactor, 8.0f);
}

TEST_F (SettingsFileTest, SettersSaveOnlyRealChanges)
{
    auto s = open();
    s->updateAndSaveSettingFile();
    const auto written = settingsFile().getLastModificationTime();
    settingsFile().setLastModificationTime (written - juce::RelativeTime::seconds (10));
    const auto aged = settingsFile().getLastModificationTime();

    s->setRightCornerResizeState (true);
    s->setScaleFactor (1.0f);
    s->setScaleFactor (std::numeric_limits<float>::quiet_NaN());
    s->setWidthModeState (false);
    s->updateAndSaveSettingFile();                       // nothing changed: the file is not rewritten
    EXPECT_EQ (settingsFile().getLastModificationTime(), aged);
    EXPECT_EQ (s->scaleFactor, 1.0f);

    s->setRightCornerResizeState (false);
    EXPECT_EQ (keysOnDisk()["resize_rightcorner"], "0");

    // A width of 0 makes the stored size count as absent.
    s->setLastWidthHeight ({ 0, 10 });
    EXPECT_EQ (s->getLastWidthHeight(), juce::Point<int> (1140, 650));
    s->setLastWidthHeight ({ 0, 500 });                  // same width: ignored
    EXPECT_EQ (s->lastHeight, 10);
}

TEST_F (SettingsFileTest, SavingBeforeTheFileIsOpenDoesNothing)
{
    PluginSettingState s (home);
    s.skinMode = 4;
    s.updateAndSaveSettingFile();
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsFileTest, RemovingTheLastBookmarkIsSavedAndMalformedBookmarksAreSkipped)
{
    {
        auto s = open();
        s->vecBookmarks.setProperty ("bm1", "/waves/a", nullptr);
        s->updateAndSaveSettingFile();
        s->vecBookmarks.removeAllProperties (nullptr);
        s->updateAndSaveSettingFile();
    }
    EXPECT_EQ (open()->vecBookmarks.getNumProperties(), 0);

    // Far deeper than any tree the plug-in writes, yet within the settings file's size bound.
    const auto tooDeep = "<VecBookmarks bm1=\"/waves/a\">" + juce::String::repeatedString ("<b>", 2000);
    for (const juce::String text : { "<VecBookmarks bm1=", "not xml at all", "", "<VecBookmarks>", tooDeep.toRawUTF8() })
    {
        SCOPED_TRACE (text.substring (0, 40));
        writeFile ({ { "vecbookmarks", text.toRawUTF8() }, { "skinmode", "3" }, { "midimap1", "lfo2_rate" } });
        auto s = open();
        EXPECT_EQ (s->vecBookmarks.getNumProperties(), 0);
        EXPECT_TRUE (s->vecBookmarks.hasType ("VecBookmarks"));
        EXPECT_EQ (s->skinMode, 3);
        EXPECT_EQ (s->getLearnedController ("lfo2_rate"), 0);
    }

    // Children and another type name of a stored tree are ignored; its properties are taken.
    writeFile ({ { "vecbookmarks", "<Other a=\"1\"><Child b=\"2\"/></Other>" } });
    auto s = open();
    EXPECT_EQ (s->vecBookmarks["a"].toString(), "1");
    EXPECT_TRUE (s->vecBookmarks.hasType ("VecBookmarks"));
    EXPECT_EQ (s->vecBookmarks.getNumChildren(), 0);
}

TEST_F (SettingsFileTest, AnUnknownKeyInTheFileSurvivesASave)
{
    writeFile ({ { "somethingelse", "kept" }, { "skinmode", "2" } });
    auto s = open();
    s->skinMode = 9;
    s->updateAndSaveSettingFile();
    EXPECT_EQ (keysOnDisk()["somethingelse"], "kept");
    EXPECT_EQ (keysOnDisk()["skinmode"], "9");
}

TEST_F (SettingsFileTest, InstancesSharingTheFileKeepEachOthersChanges)
{
    // Both instances start before either has saved anything.
    auto a = open();
    auto b = open();

    b->midiMap[20] = "lfo1_rate";
    b->skinMode = 6;
    b->updateAndSaveSettingFile();

    a->midiMap[10] = "synth_mastervol";
    a->defaultAuthorValue = "Ann";
    a->updateAndSaveSettingFile();
    a->updateAndSaveSettingFile();                       // a second save must not erase b's change either

    auto keys = keysOnDisk();
    EXPECT_EQ (keys["midimap21"], "lfo1_rate");
    EXPECT_EQ (keys["midimap11"], "synth_mastervol");
    EXPECT_EQ (keys["skinmode"], "6");
    EXPECT_EQ (keys["defpresetauthor"], "Ann");

    // Deletions are changes too: b unlearns, a (which never held the slot) saves later.
    b->midiMap[20] = {};
    b->updateAndSaveSettingFile();
    a->skinMode = 2;
    a->updateAndSaveSettingFile();

    keys = keysOnDisk();
    EXPECT_EQ (keys["midimap21"], "");
    EXPECT_EQ (keys["midimap11"], "synth_mastervol");
    EXPECT_EQ (keys["skinmode"], "2");

    // A third instance sees the merged file.
    auto c = open();
    EXPECT_EQ (c->getLearnedController ("synth_mastervol"), 10);
    EXPECT_EQ (c->getLearnedController ("lfo1_rate"), -1);
    EXPECT_EQ (c->defaultAuthorValue.toString(), "Ann");
}

namespace
{
/** A string holding exactly these bytes, which need not be UTF-8 (a path as the disk holds it). */
juce::String bytesText (std::string_view bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
}
} // namespace

// Every folder the settings keep, named by bytes that are no UTF-8 (a folder from an old archive
// or another locale), comes back byte for byte after a restart, and the file stays XML any
// standard parser reads. A UTF-8 folder is stored as it is; other bytes are marked and escaped.
TEST_F (SettingsFileTest, FoldersWhoseNamesAreNoUtf8ComeBackByteForByteInWellFormedXml)
{
    const std::string base = "/home/u/";
    const struct { const char* key; std::string path; } folders[] = {
        { "presetLocation",         base + "BadDir-\xe9\xff" },
        { "presetLocation_midifx",  base + "overlong-\xc1\x81" },
        { "presetLocation_audiofx", base + "controls-\x01\x1f\x7f-\xef\xbf\xbe" },   // no XML character, not even as a reference
        { "presetLocation_scale",   base + "cut-\xe9" },
        { "presetLocation_arp",     base + "percent-%41-\xff" },
        { "presetLocation_mpe",     base + "surrogate-\xed\xa0\x80" },
        { "presetLocation_kestrel", base + "\xc3\x9cnicode \xe9\x9f\xb3 %41" },     // UTF-8: stored as it is
    };
    const auto lastDir = base + "waves/BadDir-\xe9\xff", bookmark = base + "waves/\xc1\x81";

    {
        auto s = open();
        s->setPresetFolderPath (bytesText (folders[0].path));
        s->midiFxPresetFolder = bytesText (folders[1].path);
        s->audioFxPresetFolder = bytesText (folders[2].path);
        s->scalePresetFolder = bytesText (folders[3].path);
        s->arpPresetFolder = bytesText (folders[4].path);
        s->mpePresetFolder = bytesText (folders[5].path);
        s->kestrelPresetFolder = bytesText (folders[6].path);
        s->vecBookmarks.setProperty ("lastdir", bytesText (lastDir), nullptr);
        s->vecBookmarks.setProperty ("bookmark1", bytesText (bookmark), nullptr);
        s->defaultAuthorValue = "bytes:%41";   // reads like the marked form, yet is text of its own
        s->updateAndSaveSettingFile();
    }

    EXPECT_TRUE (standardParsersRead (settingsFile()));
    const auto keys = keysOnDisk();
    EXPECT_EQ (keys["presetLocation"], "bytes:/home/u/BadDir-%E9%FF");
    EXPECT_EQ (keys["presetLocation_kestrel"], bytesText (folders[6].path)) << "a UTF-8 folder is stored as it is";

    auto s = open();
    const std::string back[] = { s->presetFolderValue.toString().toStdString(), s->midiFxPresetFolder.toStdString(),
                                 s->audioFxPresetFolder.toStdString(), s->scalePresetFolder.toStdString(),
                                 s->arpPresetFolder.toStdString(), s->mpePresetFolder.toStdString(),
                                 s->kestrelPresetFolder.toStdString() };
    for (size_t i = 0; i < std::size (folders); ++i)
        EXPECT_EQ (back[i], folders[i].path) << folders[i].key;
    EXPECT_EQ (s->vecBookmarks["lastdir"].toString().toStdString(), lastDir);
    EXPECT_EQ (s->vecBookmarks["bookmark1"].toString().toStdString(), bookmark);
    EXPECT_EQ (s->defaultAuthorValue.toString(), "bytes:%41");

    // A save of something else writes them back unchanged.
    s->skinMode = 4;
    s->updateAndSaveSettingFile();
    EXPECT_TRUE (standardParsersRead (settingsFile()));
    EXPECT_EQ (keysOnDisk()["presetLocation"], keys["presetLocation"]);
    EXPECT_EQ (open()->vecBookmarks["lastdir"].toString().toStdString(), lastDir);
}

// Files written before folders were marked read as they did: a value that only looks marked is
// taken as it stands, and the mangled folder an earlier version stored is read, not refused.
TEST_F (SettingsFileTest, TextThatOnlyLooksMarkedAndEarlierFilesReadAsBefore)
{
    writeFile ({ { "presetLocation", "bytes:/p/x" }, { "defpresetauthor", "bytes:%zz" },
                 { "presetLocation_scale", "/p/BadDir-\t\x0f" }, { "presetLocation_arp", "bytes:/p/%41" },
                 { "skinmode", "3" } });
    auto s = open();
    EXPECT_EQ (s->presetFolderValue.toString(), "bytes:/p/x");
    EXPECT_EQ (s->defaultAuthorValue.toString(), "bytes:%zz");
    EXPECT_EQ (s->scalePresetFolder, "/p/BadDir-\t\x0f");
    EXPECT_EQ (s->arpPresetFolder, "bytes:/p/%41") << "an escape no save would write is no escape";
    EXPECT_EQ (s->skinMode, 3);
}

TEST_F (SettingsFileTest, AFailedSaveIsTriedAgainLater)
{
    auto s = open();
    s->updateAndSaveSettingFile();

    // The settings folder becomes a file: nothing can be written there.
    const auto folder = settingsFile().getParentDirectory();
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("blocked"));
    s->skinMode = 11;
    s->updateAndSaveSettingFile();
    EXPECT_EQ (s->skinMode, 11);

    // Once the folder is back (holding an older file), the change still counts as this
    // instance's own and reaches the disk.
    ASSERT_TRUE (folder.deleteFile());
    writeFile ({ { "skinmode", "3" } });
    s->updateAndSaveSettingFile();
    EXPECT_EQ (keysOnDisk()["skinmode"], "11");
}
} // namespace

namespace
{
// A file the framework's reader must never see (bytes that are not text, its binary form,
// which the plug-in never writes and whose reader trusts the value count it finds, or nesting
// deep enough to exhaust the parser's stack) is put aside whole, and the instance starts from
// the defaults.
std::vector<juce::uint8> nestedTooDeep()
{
    const auto text = "<?xml version=\"1.0\"?>\n<PROPERTIES>" + juce::String::repeatedString ("<VALUE>", 200000);
    return { text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8() };
}

TEST_F (SettingsFileTest, AFileThatIsNoTextOrInTheBinaryFormIsPutAsideWhole)
{
    const std::pair<const char*, std::vector<juce::uint8>> cases[] = {
        { "not UTF-8", { '<', 'P', 'R', 0xc0, 0x8d, 0xff, '>' } },
        { "binary form, huge count", { 'P', 'R', 'O', 'P', 0, 0, 0, 0x80, 1, 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0 } },
        { "compressed binary form", { 'C', 'P', 'R', 'P', 0, 0, 0, 0x80, 1, 2, 3, 4 } },
        { "nested far too deep", nestedTooDeep() },
    };

    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE (what);
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.data(), bytes.size()));

        auto s = open();
        EXPECT_EQ (s->getLastWidthHeight(), juce::Point<int> (1140, 650));

        juce::MemoryBlock aside;
        ASSERT_TRUE (settingsFile().getSiblingFile ("VANTOR.ini.damaged").loadFileAsData (aside));
        EXPECT_EQ (aside, juce::MemoryBlock (bytes.data(), bytes.size()));
        EXPECT_FALSE (settingsFile().exists());
    }
}
} // namespace

namespace
{
using vantor::test::OutsideFileKind;

/** A settings document whose one value makes it `bytes` long or a little more. */
juce::String settingsTextOfSize (juce::int64 bytes)
{
    return "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"skinmode\" val=\"5\"/><VALUE name=\"defpresetauthor\" val=\""
           + juce::String::repeatedString ("a", (int) bytes) + "\"/></PROPERTIES>";
}

/** What lies at the path, without reading anything that may not end: a link's target, the
    kind of anything but a plain file, a plain file's size and a hash of its bytes. */
juce::String whatLiesAt (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "nothing";
    if (S_ISLNK (info.st_mode))
        return "link to " + file.getLinkedTarget().getFullPathName();
    if (S_ISFIFO (info.st_mode))
        return "FIFO";
    if (S_ISDIR (info.st_mode))
        return "folder";
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return "file of " + juce::String (bytes.getSize()) + " bytes, hash "
           + juce::String::toHexString ((juce::int64) std::hash<std::string_view> {} (
               std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize())));
}

// Whatever lies where the settings file belongs, loading returns at once with the defaults, and
// what lay there is kept whole as "VANTOR.ini.damaged" for the user (a link is kept as a link):
// no device is read, no FIFO waited on, no over-size file parsed, and another program's
// document is not replaced by defaults without a copy.
TEST_F (SettingsFileTest, AnythingButThisPlugInsSettingsIsKeptAsideAndTheDefaultsUsed)
{
    const auto file = settingsFile();
    const auto aside = file.getSiblingFile ("VANTOR.ini.damaged");
    const auto text = [&] (const juce::String& t) { return [&file, t] { return file.replaceWithText (t); }; };
    const auto kind = [&] (OutsideFileKind k) { return [&file, k] { return makeOutsideFile (file, k); }; };

    const struct { const char* name; std::function<bool()> make; } cases[] = {
        { "link to /dev/zero",   kind (OutsideFileKind::linkToZero) },
        { "link to /dev/urandom", kind (OutsideFileKind::linkToRandom) },
        { "FIFO",                kind (OutsideFileKind::fifo) },
        { "folder",              kind (OutsideFileKind::folder) },
        { "over the size bound", text (settingsTextOfSize (vantor::maxSettingsFileBytes)) },
        { "another root tag",    text ("<?xml version=\"1.0\"?>\n<OTHER><VALUE name=\"skinmode\" val=\"5\"/></OTHER>") },
        { "cut short",           text ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"skinmode\" val=\"5\"/") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        file.getParentDirectory().createDirectory();
        aside.deleteRecursively();
        ASSERT_TRUE (c.make());
        const auto before = whatLiesAt (file);

        std::unique_ptr<PluginSettingState> s;
        ASSERT_TRUE (vantor::test::returnsWithin ([&] { s = open(); }, file));
        EXPECT_EQ (s->skinMode, 0);
        EXPECT_EQ (s->defaultAuthorValue.toString(), "");

        EXPECT_EQ (whatLiesAt (file), "nothing");
        EXPECT_EQ (whatLiesAt (aside), before);

        s->skinMode = 7;
        s->updateAndSaveSettingFile();
        EXPECT_EQ (keysOnDisk()["skinmode"], "7") << "a fresh file takes the next save";
        EXPECT_EQ (s->takeSettingsNotice(), "");
        file.deleteRecursively();
    }

    // Just within the bound is read as usual.
    aside.deleteRecursively();
    ASSERT_TRUE (file.replaceWithText (settingsTextOfSize (vantor::maxSettingsFileBytes - 200)));
    EXPECT_EQ (open()->skinMode, 5);
    EXPECT_FALSE (aside.exists());
}

// A file that cannot be written leaves one notice naming it and saying why; it is neither
// replaced nor lost, later failures add no notice until a save has succeeded again, and the
// change reaches the disk once it can.
TEST_F (SettingsFileTest, ASettingsFileThatCannotBeWrittenLeavesOneNoticeNamingIt)
{
    const auto file = settingsFile();
    const auto folder = file.getParentDirectory();
    const struct { const char* name; std::function<void()> block, unblock; const char* reason; } cases[] = {
        { "read-only file",
          [&] { ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0); },
          [&] { ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0); },
          "the file is read-only" },
        { "folder that cannot be made",
          [&] { ASSERT_TRUE (folder.deleteRecursively()); ASSERT_TRUE (folder.replaceWithText ("blocked")); },
          [&] { ASSERT_TRUE (folder.deleteFile()); },
          "cannot be made" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        writeFile ({ { "skinmode", "3" } });
        const auto before = file.loadFileAsString();

        auto s = open();
        c.block();
        s->skinMode = 11;
        s->updateAndSaveSettingFile();
        const auto notice = s->takeSettingsNotice();
        EXPECT_TRUE (notice.contains (file.getFullPathName())) << notice;
        EXPECT_TRUE (notice.contains (c.reason)) << notice;
        EXPECT_EQ (s->takeSettingsNotice(), "") << "taken once";

        s->skinMode = 12;
        s->updateAndSaveSettingFile();
        EXPECT_EQ (s->takeSettingsNotice(), "") << "told once, not at every save";
        if (file.existsAsFile())
        {
            EXPECT_EQ (file.loadFileAsString(), before) << "left as it was";
        }

        c.unblock();
        s->updateAndSaveSettingFile();
        EXPECT_EQ (keysOnDisk()["skinmode"], "12");
        EXPECT_EQ (s->takeSettingsNotice(), "");

        c.block();
        s->skinMode = 13;
        s->updateAndSaveSettingFile();
        EXPECT_TRUE (s->takeSettingsNotice().isNotEmpty()) << "a new failure after a save that worked is told again";
        c.unblock();
    }
}

// The lock that orders the writes of several processes is a file of the user's own: in the
// runtime folder when that is private, else in the configuration folder; never in a folder any
// user can write. It is never followed through a link.
TEST_F (SettingsFileTest, TheSettingsLockIsTheUsersOwn)
{
    const juce::String previous (std::getenv ("XDG_RUNTIME_DIR") != nullptr ? std::getenv ("XDG_RUNTIME_DIR") : "");
    const auto restore = [&previous]
    {
        if (previous.isEmpty())
            ::unsetenv ("XDG_RUNTIME_DIR");
        else
            ::setenv ("XDG_RUNTIME_DIR", previous.toRawUTF8(), 1);
    };

    const auto runtime = home.getChildFile ("run");
    ASSERT_TRUE (runtime.createDirectory());
    ASSERT_EQ (::chmod (runtime.getFullPathName().toRawUTF8(), 0700), 0);
    const auto shared = home.getChildFile ("shared");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_EQ (::chmod (shared.getFullPathName().toRawUTF8(), 01777), 0);
    const auto config = home.getChildFile (".config/Vornik");

    const struct { const char* name; const char* runtimeDir; juce::File expected; } cases[] = {
        { "private runtime folder",     runtime.getFullPathName().toRawUTF8(), runtime.getChildFile ("VANTOR-settings.lock") },
        { "no runtime folder",          nullptr,                               config.getChildFile (".VANTOR-settings.lock") },
        { "runtime folder all can write", shared.getFullPathName().toRawUTF8(), config.getChildFile (".VANTOR-settings.lock") },
        { "relative runtime folder",    "run",                                 config.getChildFile (".VANTOR-settings.lock") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.runtimeDir == nullptr)
            ::unsetenv ("XDG_RUNTIME_DIR");
        else
            ::setenv ("XDG_RUNTIME_DIR", c.runtimeDir, 1);
        c.expected.deleteFile();

        auto s = open();
        s->skinMode = 2;
        s->updateAndSaveSettingFile();
        EXPECT_EQ (PluginSettingState::settingsLockFile (config), c.expected);
        EXPECT_TRUE (c.expected.existsAsFile());
        struct stat info {};
        ASSERT_EQ (::stat (c.expected.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        EXPECT_EQ (keysOnDisk()["skinmode"], "2");
    }

    // A link in the lock's place is not followed: the save goes on unlocked, and the link's
    // target is not touched.
    ::unsetenv ("XDG_RUNTIME_DIR");
    const auto lock = config.getChildFile (".VANTOR-settings.lock");
    lock.deleteFile();
    const auto target = home.getChildFile ("elsewhere");
    ASSERT_TRUE (target.replaceWithText ("keep"));
    ASSERT_TRUE (target.createSymbolicLink (lock, true));
    ASSERT_TRUE (vantor::test::returnsWithin ([&] { auto s = open(); s->skinMode = 4; s->updateAndSaveSettingFile(); }));
    EXPECT_EQ (target.loadFileAsString(), "keep");
    EXPECT_EQ (keysOnDisk()["skinmode"], "4");
    restore();
}
} // namespace
