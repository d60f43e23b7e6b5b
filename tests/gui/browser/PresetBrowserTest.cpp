// The preset browser inside a real editor, on temporary preset trees: layout, row drawing,
// clicks and keys, loading, Reload, and the edit and delete windows behind its buttons.

#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/browser/ZuDeletePresetWndw.h"
#include "gui/foundation/ZuMessageWindow.h"
#include "gui/browser/ZuPresetEditWndw.h"
#include "gui/browser/ZuPresetHeadCache.h"
#include "gui/browser/ZuPresetManager2.h"
#include "gui/browser/ZuPresetScan.h"
#include "gui/browser/PresetTreeFixture.h"
#include "gui/browser/ScopedDataHome.h"
#include "model/ZuFilePath.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

namespace
{
/** Records the names of the properties a tree sets, in order. */
struct PropertyLog : juce::ValueTree::Listener
{
    explicit PropertyLog (juce::ValueTree t) : tree (t) { tree.addListener (this); }
    ~PropertyLog() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { names.add (id.toString()); }
    juce::ValueTree tree;
    juce::StringArray names;
};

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

/** An editor whose preset folder is a temporary tree the test fills before it opens. */
struct BrowserTest : ::testing::Test
{
    /** Long enough for a preset load started before to have been restored and faded back in. */
    static constexpr int loadLandedMs = 300;

    /** cache: what the scans read through (the process's own when null); waitForScan: whether
        to run the message loop until the editor's first scan has ended. */
    void open (std::shared_ptr<ZuPresetHeadCache> cache = nullptr, bool waitForScan = true)
    {
        f = std::make_unique<EditorFixture> ([this, cache] (VantorAudioProcessor& p)
        {
            p.setPresetFolderPath (tree.root.getFullPathName());
            if (cache != nullptr)
                p.presetDataBase.scanCache = cache;
        });
        showBrowser();
        if (waitForScan)
        {
            ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return ! browser().getModel().isScanning(); }));
        }
    }

    /** The browser as the top bar's toggle shows it: inside the editor, which loads for it. */
    void showBrowser()
    {
        auto& main = *f->editor->getMainPanel();
        main.getMenuPanel().browserButton.setToggleState (true, juce::dontSendNotification);
        main.presetBrowserButtonClicked();
        browser().setBounds (0, 0, 1000, 600);
    }

    void TearDown() override { f.reset(); }

    ZuPresetManager2& browser() { return *f->editor->getMainPanel()->getPresetBrowser(); }
    ZuListBox& presets() { return browser().getList (ZuListBoxModel::presetList); }
    juce::ValueTree info() { return f->processor->presetInfo; }

    juce::StringArray shownPresets()
    {
        juce::StringArray names;
        for (const auto& [name, id] : browser().getModel().getListModel (ZuListBoxModel::presetList).presetRows)
            names.add (name);
        return names;
    }

    /** Clicks the Preset row showing that file, as the list reports a click. */
    void clickPresetOf (const juce::File& file)
    {
        auto& rows = browser().getModel().getListModel (ZuListBoxModel::presetList).presetRows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (browser().getModel().findRow (std::get<1> (rows[i]))->file == ZuFilePath::of (file))
            {
                presets().selectRow ((int) i);
                browser().getModel().getListModel (ZuListBoxModel::presetList).onRowChosen (ZuListBoxModel::presetList, (int) i);
                return;
            }
        ADD_FAILURE() << "no row shows " << file.getFullPathName();
    }

    PresetTree tree;
    std::unique_ptr<EditorFixture> f;
};
} // namespace

TEST_F (BrowserTest, LaysOutA1000By600BrowserAsDesigned)
{
    open();
    auto& b = browser();

    struct Case { juce::Component* c; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { &b.getList (0), { 0, 30, 130, 537 } },   { &b.getList (1), { 132, 30, 136, 537 } },
        { &b.getList (2), { 270, 30, 136, 537 } }, { &b.getList (3), { 408, 30, 136, 537 } },
        { &b.getList (4), { 546, 30, 454, 537 } },
        { &b.getLabel (0), { 1, 8, 129, 18 } },    { &b.getLabel (1), { 133, 8, 129, 18 } },
        { &b.getLabel (2), { 271, 8, 129, 18 } },  { &b.getLabel (3), { 409, 8, 129, 18 } },
        { &b.getLabel (4), { 547, 8, 363, 18 } },
        { &b.getEditButton(), { 964, 4, 30, 22 } },
        { &b.getReloadButton(), { 4, 572, 28, 24 } }, { &b.getTrashButton(), { 968, 572, 28, 24 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.bounds) << c.c->getName() << " " << c.c->getComponentID();

    EXPECT_EQ (b.getList (4).getRowHeight(), 26);
    const juce::StringArray labels { "Folder", "Category", "Author", "Rating", "Preset Name" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (b.getLabel (i).getText(), labels[i]);
}

TEST_F (BrowserTest, RowsShowSelectionTextAndStars)
{
    open();
    auto& ratingModel = browser().getModel().getListModel (ZuListBoxModel::ratingList);
    const juce::Colour background (0xff101010);
    const auto row = [&] (int r, bool selected)
    { return guitest::render (136, 26, background, [&] (juce::Graphics& g) { ratingModel.paintListBoxItem (r, g, 136, 26, selected); }); };

    // Stars k sit in slots 22 wide from x 5, 16 high from y 5: their centres lie at y 13.
    const auto starCentre = [] (int k) { return 5 + 22 * k + 11; };
    const auto inked = [&] (const juce::Image& image, int k) { return image.getPixelAt (starCentre (k), 13) != background; };

    const auto five = row (1, false), none = row (6, false), three = row (3, false);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_TRUE (inked (five, k)) << "\"5 Star\" fills star " << k;
        EXPECT_FALSE (inked (none, k)) << "\"0 Star\" only outlines star " << k;
        EXPECT_EQ (inked (three, k), k < 3) << "\"3 Star\", star " << k;
    }

    // A selected row lies on the selection colour; its stars are drawn at full opacity.
    const auto selected = row (1, true);
    EXPECT_TRUE (guitest::pixelIs (selected, 2, 2, background.interpolatedWith (juce::Colour (0xff04c597), 0.7f), 3));
    const auto text = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::Label::textColourId);
    EXPECT_TRUE (guitest::pixelIs (selected, starCentre (0), 13, text, 40));
    EXPECT_FALSE (guitest::sameColour (five.getPixelAt (starCentre (0), 13), text, 40)) << "unselected stars are at half opacity";
}

TEST_F (BrowserTest, AClickLoadsThatRowsOwnFileAndMakesItCurrentAfterTheLoad)
{
    tree.preset ("A/Pad.vantor", { { "preset_author", "Ann" }, { "preset_cate", "100009" } });
    const auto second = tree.preset ("B/Pad.vantor", { { "preset_author", "Bob" }, { "preset_cate", "100002" }, { "preset_rating", "400001" } });
    open();
    ASSERT_EQ (shownPresets(), juce::StringArray ({ "Pad", "Pad" }));
    EXPECT_FALSE (browser().getEditButton().isVisible());

    PropertyLog log (info());
    clickPresetOf (second);

    EXPECT_EQ (f->processor->curPresetPath, second.getFullPathName()) << "the clicked row's own file, not the first of that name";
    EXPECT_EQ (log.names, juce::StringArray ({ "preset_name", "preset_author", "preset_cate", "preset_rating", "preset_folder" }));
    EXPECT_EQ (info()["preset_author"].toString(), "Bob");
    EXPECT_EQ ((int) info()["preset_rating"], 400001);
    EXPECT_EQ (info()["preset_folder"].toString(), "B");
    EXPECT_TRUE (browser().getEditButton().isVisible());

    // The editor selects the current preset's row again once the load has gone through: the
    // loaded file's own row, not the first of that name.
    int secondRow = -1;
    const auto& rows = browser().getModel().getListModel (ZuListBoxModel::presetList).presetRows;
    for (size_t i = 0; i < rows.size(); ++i)
        if (browser().getModel().findRow (std::get<1> (rows[i]))->file == ZuFilePath::of (second))
            secondRow = (int) i;
    presets().deselectAllRows();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return presets().getSelectedRow() == secondRow && browser().getTrashButton().isVisible(); }));
    EXPECT_EQ (secondRow, 1) << "the rows of one name keep the scan's order, so the old rule picks the other";
}

TEST_F (BrowserTest, AFileThatIsNoPresetOrIsGoneChangesNothing)
{
    const auto broken = tree.raw ("A/Broken.vantor", "not xml at all");
    const auto good = tree.preset ("A/Good.vantor");
    open();
    ASSERT_EQ (shownPresets(), juce::StringArray ({ "Good" }));

    // The scan skips the broken file; make it broken after the scan, and remove another.
    broken.deleteFile();
    good.replaceWithText ("<<< garbage");
    info().setProperty ("preset_name", "Before", nullptr);
    clickPresetOf (good);

    EXPECT_TRUE (f->processor->curPresetPath.isEmpty());
    EXPECT_EQ (info()["preset_name"].toString(), "Before");
    EXPECT_FALSE (browser().getEditButton().isVisible());
    auto* message = f->editor->getMessageWindow();
    ASSERT_NE (message, nullptr) << "a click that loads nothing says why";
    EXPECT_EQ (message->getTitle(), "The preset was not loaded.");
}

TEST_F (BrowserTest, OnlyKeysThatMoveTheSelectionLoadAndOthersGoOnToTheHost)
{
    const auto first = tree.preset ("A/One.vantor");
    const auto second = tree.preset ("A/Two.vantor");
    open();

    // No selected row: a key changes nothing and nothing is indexed.
    presets().deselectAllRows();
    EXPECT_FALSE (presets().keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (f->processor->curPresetPath.isEmpty());

    presets().selectRow (0);
    EXPECT_TRUE (presets().keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (f->processor->curPresetPath, second.getFullPathName()) << "Down selects and loads the next row";

    f->processor->curPresetPath = {};
    EXPECT_FALSE (presets().keyPressed (juce::KeyPress ('a'))) << "a letter is the host's";
    EXPECT_TRUE (f->processor->curPresetPath.isEmpty()) << "a key that moved nothing loads nothing";
    (void) first;
}

TEST_F (BrowserTest, ReloadKeepsTheScrollProportionAndFindsNewFiles)
{
    for (int i = 0; i < 80; ++i)
        tree.preset ("A/P" + juce::String (i).paddedLeft ('0', 2) + ".vantor");
    open();

    presets().setVerticalPosition (0.5);
    const auto before = presets().getVerticalPosition();
    tree.preset ("A/Zz.vantor");
    browser().getReloadButton().triggerClick();
    EditorFixture::pumpUntil ([&] { return shownPresets().contains ("Zz"); });

    EXPECT_TRUE (shownPresets().contains ("Zz"));
    EXPECT_NEAR (presets().getVerticalPosition(), before, 0.02);
}

TEST_F (BrowserTest, AReopenedEditorShowsTheHolderWithoutScanning)
{
    tree.preset ("A/One.vantor", { { "preset_cate", "100002" } });
    tree.preset ("B/Two.vantor", { { "preset_cate", "100003" } });
    open();

    auto& category = browser().getList (ZuListBoxModel::categoryList);
    category.selectRow (2);
    browser().boxRowClicked (ZuListBoxModel::categoryList);
    ASSERT_EQ (shownPresets(), juce::StringArray ({ "One" }));

    tree.preset ("A/Three.vantor", { { "preset_cate", "100002" } });
    f->openEditor();
    showBrowser();

    EXPECT_EQ (shownPresets(), juce::StringArray ({ "One" })) << "no scan: the new file is not there yet";
    EXPECT_TRUE (browser().getList (ZuListBoxModel::categoryList).isRowSelected (2));
    EXPECT_FALSE (browser().getList (ZuListBoxModel::categoryList).isRowSelected (0));
}

TEST_F (BrowserTest, ClickingThroughRowsWhileNotesPlayStaysSafe)
{
    std::vector<juce::File> files;
    for (int i = 0; i < 6; ++i)
        files.push_back (tree.preset ("Set" + juce::String (i / 3) + "/P" + juce::String (i) + ".vantor"));
    open();
    auto& p = *f->processor;
    p.setPlayConfigDetails (0, 2, 48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false }, finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int n = 0; ! stop.load(); ++n)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 0);
            if (n % 3 == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n + 12) % 24), 100);
            buffer.clear();
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    finite = finite && std::isfinite (buffer.getSample (ch, s));
            blocks = n + 1;
        }
    });

    for (int i = 0; i < 40; ++i)
    {
        clickPresetOf (files[(size_t) (i * 5 % 6)]);
        EditorFixture::pump (i % 4 == 0 ? 70 : 10);
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (finite.load());
}

//==============================================================================
TEST_F (BrowserTest, TheEditWindowRenamesAndRewritesTheCurrentFileThenTheBrowserRescans)
{
    const auto file = tree.preset ("Leads/Old.vantor", { { "presetName", "Old" }, { "extra", "kept" } });
    open();
    clickPresetOf (file);
    ASSERT_EQ (f->processor->curPresetPath, file.getFullPathName());

    browser().getEditButton().triggerClick();
    ZuPresetEditWndw* window = nullptr;
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (window = openCallOut<ZuPresetEditWndw> (browser())) != nullptr; }));
    EXPECT_EQ (window->getNameField().getText(), "Old");

    window->getNameField().setText ("Lead 1.2", true);
    window->getAuthorField().setText ("Eve", true);
    window->getCategoryMenu().setSelectedItemIndex (16, juce::sendNotificationSync);
    window->getRatingMenu().setSelectedItemIndex (5, juce::sendNotificationSync);
    window->getUpdateButton().triggerClick();

    const auto renamed = file.getSiblingFile ("Lead 1.2.vantor");
    // The new file lands before the old one goes and the shown name follows: wait for all of it.
    // The row's load is restored by a timer, before or after the rename as the machine's speed
    // has it: what the editor shows once it has been restored is checked too.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return renamed.existsAsFile() && ! file.exists()
                                                        && f->processor->presetNameValue.toString() == "Lead 1.2"; }))
        << "renamed file there: " << renamed.existsAsFile() << ", old file there: " << file.exists()
        << ", shown name: " << f->processor->presetNameValue.toString();
    ASSERT_TRUE (EditorFixture::pumpPastTimers (loadLandedMs));
    EXPECT_FALSE (file.exists());
    const auto xml = juce::XmlDocument::parse (renamed);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Lead 1.2");
    EXPECT_EQ (xml->getStringAttribute ("preset_author"), "Eve");
    EXPECT_EQ (xml->getIntAttribute ("preset_cate"), 100016);
    EXPECT_EQ (xml->getIntAttribute ("preset_rating"), 400006);
    EXPECT_EQ (xml->getStringAttribute ("extra"), "kept");
    EXPECT_EQ (info()["preset_name"].toString(), "Lead 1.2");
    EXPECT_EQ (f->processor->curPresetPath, renamed.getFullPathName());
    EXPECT_EQ (f->processor->presetNameValue.toString(), "Lead 1.2");
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return shownPresets().contains ("Lead 1.2"); })) << "the browser rescans";
}

TEST_F (BrowserTest, ARenameBeforeTheChosenPresetIsRestoredIsWhatTheLoadShows)
{
    // The load of a chosen row is restored only after the sound has faded out; a rename of the
    // file meanwhile must not be undone by it.
    const auto file = tree.preset ("Leads/Old.vantor", { { "presetName", "Old" }, { "preset_author", "Ann" },
                                                          { "preset_cate", "100002" }, { "extra", "kept" } });
    open();
    clickPresetOf (file);
    info().setProperty ("preset_name_new", "New", nullptr);
    info().setProperty ("preset_author", "Eve", nullptr);
    info().setProperty ("preset_cate", 100016, nullptr);
    browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::typed);
    const auto renamed = file.getSiblingFile ("New.vantor");
    ASSERT_TRUE (renamed.existsAsFile());

    ASSERT_TRUE (EditorFixture::pumpPastTimers (loadLandedMs));
    EXPECT_EQ (f->processor->presetNameValue.toString(), "New");
    EXPECT_EQ (f->processor->presetNamePathTree["preset_n"].toString(), "New");
    EXPECT_EQ (info()["preset_name"].toString(), "New");
    EXPECT_EQ (info()["preset_author"].toString(), "Eve");
    EXPECT_EQ ((int) info()["preset_cate"], 100016);
    EXPECT_EQ (f->processor->curPresetPath, renamed.getFullPathName());

    juce::MemoryBlock chunk;
    f->processor->getStateInformation (chunk);
    const auto saved = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "New");
}

TEST_F (BrowserTest, ARenameIsWhatTheHostSavesAndWhatSaveWrites)
{
    const auto file = tree.preset ("Leads/Wob.vantor", { { "presetName", "Wob" } });
    open();
    clickPresetOf (file);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f->processor->presetNamePathTree["preset_n"].toString() == "Wob"; }));

    info().setProperty ("preset_name_new", "Renamed1", nullptr);
    browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::typed);
    const auto renamed = file.getSiblingFile ("Renamed1.vantor");
    ASSERT_TRUE (renamed.existsAsFile());

    // The host saves the project and later reopens it in a new instance.
    juce::MemoryBlock chunk;
    f->processor->getStateInformation (chunk);
    const auto saved = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "Renamed1");

    VantorAudioProcessor reopened;
    reopened.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return reopened.getPresetName() == "Renamed1"; })) << reopened.getPresetName();

    // "Save" writes the whole sound into the renamed file (the small test file had none of it)
    // and brings no file of the old name back.
    f->editor->savePreset (0);
    EXPECT_FALSE (file.exists());
    const auto written = juce::XmlDocument::parse (renamed);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getStringAttribute ("presetName"), "Renamed1");
    EXPECT_TRUE (written->hasAttribute ("pluginVersion"));
}

TEST_F (BrowserTest, AnEditNeverDestroysAPreset)
{
    const auto file = tree.preset ("Leads/Mine.vantor", { { "preset_author", "Ann" } });
    const auto other = tree.preset ("Leads/Other.vantor", { { "preset_author", "Bob" } });
    open();
    clickPresetOf (file);

    struct Case { const char* typed; const char* why; const char* told; };
    const Case refused[] = {
        { "Other", "names another existing file", "already" },
        { "", "empty", "needs a name" },
        { ".hidden", "would hide the file", "hidden" },
        { "Sub/Name", "names a file in another folder", "\"/\"" },
        { "   ", "only spaces", "needs a name" },
        { nullptr, "250 bytes, too long for a file name with its extension", "too long" },
    };
    const auto longName = juce::String::repeatedString ("n", 250);
    for (const auto& c : refused)
    {
        info().setProperty ("preset_name_new", c.typed != nullptr ? juce::String (c.typed) : longName, nullptr);
        info().setProperty ("preset_author", "Changed", nullptr);
        browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::typed);

        // The refusal is told, with its reason.
        auto* message = f->editor->getMessageWindow();
        ASSERT_NE (message, nullptr) << c.why;
        EXPECT_EQ (message->getTitle(), "The preset was not changed.") << c.why;
        EXPECT_TRUE (message->getMessage().contains (c.told)) << c.why << ": " << message->getMessage();
        f->editor->closeMessageWndw();

        EXPECT_TRUE (file.existsAsFile()) << c.why;
        EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("preset_author"), "Ann") << c.why;
        EXPECT_EQ (juce::XmlDocument::parse (other)->getStringAttribute ("preset_author"), "Bob") << c.why;
        EXPECT_EQ (f->processor->curPresetPath, file.getFullPathName()) << c.why;
    }

    // Any answer but 0 is a cancel.
    info().setProperty ("preset_name_new", "Fine", nullptr);
    browser().callOutFromEditWndw (1, ZuPresetManager2::EditedName::typed);
    EXPECT_TRUE (file.existsAsFile());

    // The name unchanged: the file is rewritten in place.
    info().setProperty ("preset_name_new", "Mine", nullptr);
    browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::kept);
    EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("preset_author"), "Changed");

    // Odd names that are still names are taken as typed, and no other file is touched.
    auto current = file;
    for (const auto* name : { "-rf", "two\nlines" })
    {
        info().setProperty ("preset_name_new", juce::String (name), nullptr);
        browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::typed);
        const auto renamed = current.getSiblingFile (juce::String (name) + ".vantor");
        EXPECT_TRUE (renamed.existsAsFile()) << name;
        EXPECT_FALSE (current.exists()) << name;
        EXPECT_EQ (f->processor->curPresetPath, renamed.getFullPathName()) << name;
        EXPECT_EQ (juce::XmlDocument::parse (other)->getStringAttribute ("preset_author"), "Bob") << name;
        current = renamed;
    }
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST_F (BrowserTest, AnEditThatLeavesTheNameAloneKeepsTheFilesNameByteForByte)
{
    // Names the name field does not give back as they are: longer than it takes, holding
    // characters it removes from typed names, bytes that are no text.
    const std::string names[] = { std::string (60, 'L'), "Pad: Warm \"A\"?", "latin1-\xe9\xff" };
    const auto bank = ZuFilePath::of (tree.folder ("Bank"));
    for (const auto& name : names)
        std::ofstream (bank.child (name + ".vantor").getBytes(), std::ios::binary) << "<VANTOR presetName=\"x\" preset_author=\"Ann\"/>";
    const auto namesInBank = [&bank]
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator (bank.getBytes()))
            found.insert (entry.path().filename().string());
        return found;
    };
    const auto before = namesInBank();
    open();

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        const auto path = bank.child (name + ".vantor");
        clickPresetOf (path.toFile());

        browser().getEditButton().triggerClick();
        ZuPresetEditWndw* window = nullptr;
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (window = openCallOut<ZuPresetEditWndw> (browser())) != nullptr; }));
        window->getAuthorField().setText ("Eve", true);
        window->getCategoryMenu().setSelectedItemIndex (3, juce::sendNotificationSync);
        window->getUpdateButton().triggerClick();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return openCallOut<ZuPresetEditWndw> (browser()) == nullptr; }));
        ASSERT_TRUE (EditorFixture::pumpPosted());

        EXPECT_EQ (namesInBank(), before);
        EXPECT_EQ (ZuFilePath::of (f->editor->currentPresetFile()).getBytes(), path.getBytes());
        const auto written = juce::parseXML (path.toFile());
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (written->getStringAttribute ("preset_author"), "Eve");
        EXPECT_EQ (written->getIntAttribute ("preset_cate"), 100003);
        EXPECT_EQ (written->getStringAttribute ("presetName"), path.stemText()) << "the name a load gives it";
    }
}

TEST_F (BrowserTest, TheRescanAfterAnEditIsSkippedWhenTheBrowserIsGone)
{
    const auto file = tree.preset ("Leads/Mine.vantor");
    open();
    clickPresetOf (file);
    info().setProperty ("preset_name_new", "Renamed", nullptr);
    browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::typed);
    f->closeEditor();
    // The rescan the edit asked for falls due before a timer of twice its delay started now.
    EXPECT_TRUE (EditorFixture::pumpPastTimers (2 * ZuPresetManager2::refreshAfterEditDelay));
    EXPECT_TRUE (file.getSiblingFile ("Renamed.vantor").existsAsFile());
}

TEST_F (BrowserTest, TheDeleteQuestionTrashesOnYesOnlyMakingTheTrashAndSaysWhyWhenItCannot)
{
    const auto file = tree.preset ("Pads/Bright Pad.vantor");
    const auto kept = tree.preset ("Pads/Lead 1.2.vantor");
    open();
    f->editor->setSize (1204, 750);

    const auto ask = [&] (const juce::File& current) -> ZuDeletePresetWndw*
    {
        f->processor->curPresetPath = current.getFullPathName();
        browser().deleteSelectedPreset();
        return openCallOut<ZuDeletePresetWndw> (*f->editor);
    };
    const auto dismissAll = [&]
    {
        for (auto* child : f->editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                box->dismiss();
        EditorFixture::pumpUntil ([&] { return openCallOut<ZuDeletePresetWndw> (*f->editor) == nullptr; });
    };

    auto* question = ask (kept);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getMessage(), "Are you sure to move Lead 1.2 to the Recycle Bin");
    EXPECT_EQ (question->getBounds().getWidth(), 301);
    EXPECT_EQ (question->getBounds().getHeight(), 120);
    question->getNoButton().triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return openCallOut<ZuDeletePresetWndw> (*f->editor) == nullptr; }));
    EXPECT_TRUE (kept.existsAsFile()) << "No keeps the file";

    // A fresh account: the data folder holds no trash yet. It is made, and the preset moves
    // there with the record a file manager puts it back from; nothing is reported.
    ScopedDataHome data;
    const auto trash = data.folder.getChildFile ("Trash");
    ask (file)->getYesButton().triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! file.exists(); }));
    EXPECT_EQ (f->editor->getMessageWindow(), nullptr);
    EXPECT_TRUE (trash.getChildFile ("files/Bright Pad.vantor").existsAsFile());
    const auto record = trash.getChildFile ("info/Bright Pad.vantor.trashinfo").loadFileAsString();
    EXPECT_TRUE (record.startsWith ("[Trash Info]\nPath=/")) << record;
    EXPECT_TRUE (record.contains ("/Pads/Bright%20Pad.vantor\nDeletionDate=")) << record;
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! shownPresets().contains ("Bright Pad"); })) << "the browser rescans";
    dismissAll();

    // A trash that cannot be made is a real failure: the file stays and the user is told why.
    ASSERT_TRUE (trash.deleteRecursively() && trash.replaceWithText ("not a folder"));
    ask (kept)->getYesButton().triggerClick();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->editor->getMessageWindow() != nullptr; }));
    EXPECT_TRUE (kept.existsAsFile());
    if (auto* message = f->editor->getMessageWindow())
    {
        EXPECT_EQ (message->getTitle(), "Could not move Lead 1.2 to the trash.");
        EXPECT_TRUE (message->getMessage().startsWith ("The preset file was kept. ")) << message->getMessage();
        EXPECT_TRUE (message->getMessage().contains (trash.getFullPathName())) << message->getMessage();
    }
    f->editor->closeMessageWndw();
}

TEST_F (BrowserTest, NamesThatAreNoTextAreLoadedSavedRenamedAndTrashedByTheirBytes)
{
    // Names as old archives and other locales leave them: each is shown with U+FFFD where its
    // bytes are no UTF-8, and every operation from its row reaches that file and no other.
    const std::pair<std::string, juce::String> names[] = {
        { "latin1-\xe9\xff", juce::String::fromUTF8 ("latin1-\xef\xbf\xbd\xef\xbf\xbd") },
        { "cut \xf0\x9f\x8e", juce::String::fromUTF8 ("cut \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd") },
        { "line\nbreak", "line\nbreak" },
        { "-rf", "-rf" },
    };
    const auto bank = ZuFilePath::of (tree.folder ("Bank"));
    const auto neighbour = tree.preset ("Bank/Neighbour.vantor", { { "preset_author", "N" } });
    for (const auto& [bytes, shown] : names)
        std::ofstream (bank.child (bytes + ".vantor").getBytes(), std::ios::binary)
            << "<VANTOR presetName=\"x\" preset_author=\"old\"></VANTOR>";
    open();

    ScopedDataHome data;
    for (const auto& [bytes, shown] : names)
    {
        SCOPED_TRACE (bytes);
        const auto path = bank.child (bytes + ".vantor");
        ASSERT_TRUE (shownPresets().contains (shown));

        // Load: the state takes the name as text, the current path keeps the bytes.
        clickPresetOf (path.toFile());
        EXPECT_EQ (ZuFilePath::of (f->editor->currentPresetFile()), path);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->processor->presetNameValue.toString() == shown; }));
        EXPECT_EQ (browser().getModel().getCurrentPresetRow (f->editor->currentPresetFile()),
                   shownPresets().indexOf (shown));

        // Save over it, then an edit that keeps the shown name: both rewrite that very file.
        f->editor->savePreset (0);
        EXPECT_EQ (juce::parseXML (path.toFile())->getStringAttribute ("presetName"), shown);
        info().setProperty ("preset_name_new", shown, nullptr);
        info().setProperty ("preset_author", "Edited", nullptr);
        browser().callOutFromEditWndw (0, ZuPresetManager2::EditedName::kept);
        EXPECT_EQ (f->editor->getMessageWindow(), nullptr);
        EXPECT_EQ (juce::parseXML (path.toFile())->getStringAttribute ("preset_author"), "Edited");
        EXPECT_EQ (ZuFilePath::of (f->editor->currentPresetFile()), path);

        // Trash it from the question the Trash button opens.
        browser().deleteSelectedPreset();
        auto* question = openCallOut<ZuDeletePresetWndw> (*f->editor);
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getMessage(), "Are you sure to move " + shown + " to the Recycle Bin");
        question->getYesButton().triggerClick();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! path.toFile().exists(); }));
        EXPECT_TRUE (ZuFilePath::of (data.folder).child ("Trash/files/" + bytes + ".vantor").toFile().existsAsFile());
        EditorFixture::pumpUntil ([&] { return openCallOut<ZuDeletePresetWndw> (*f->editor) == nullptr; });
    }

    // Every other file as it was: the bank holds its neighbour alone.
    EXPECT_EQ (bank.toFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (juce::parseXML (neighbour)->getStringAttribute ("preset_author"), "N");
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return shownPresets() == juce::StringArray ("Neighbour"); }));
}

namespace
{
/** Reads presets as the browser does, counting the files read, and can hold every read back
    until it is let through (or slow each read down, as a slow disk does). */
struct ReaderProbe
{
    ZuPresetHead read (const std::string& path)
    {
        {
            std::unique_lock<std::mutex> l (lock);
            ++waiting;
            // Bounded, so a browser that waits for its scan fails instead of hanging.
            gate.wait_for (l, std::chrono::seconds (20), [this] { return letThrough; });
            --waiting;
        }
        if (delay.count() > 0)
            std::this_thread::sleep_for (delay);
        ++reads;
        return ZuPresetScan::readHead (path);
    }

    void hold()    { const std::lock_guard<std::mutex> l (lock); letThrough = false; }
    void release() { { const std::lock_guard<std::mutex> l (lock); letThrough = true; } gate.notify_all(); }
    bool isHolding() { const std::lock_guard<std::mutex> l (lock); return waiting > 0; }

    std::shared_ptr<ZuPresetHeadCache> cache()
    {
        return std::make_shared<ZuPresetHeadCache> ([this] (const std::string& path) { return read (path); });
    }

    std::mutex lock;
    std::condition_variable gate;
    bool letThrough = true;
    int waiting = 0;
    std::chrono::milliseconds delay { 0 };
    std::atomic<int> reads { 0 };
};
} // namespace

TEST_F (BrowserTest, TheEditorOpensWithoutWaitingForAScanOfAHugeTree)
{
    // As many folders as a badly set preset folder brings; the presets lie in the last ones.
    for (int i = 0; i < 10000; ++i)
        tree.folder ("T" + juce::String (i / 100) + "/F" + juce::String (i % 100));
    tree.preset ("T99/F99/a.vantor");
    tree.preset ("T99/F99/b.vantor");

    // The walk over the folders takes a few seconds here and many times that on a loaded
    // two-core machine; the waits end as soon as it has got there.
    constexpr int walkLimitMs = 180000;

    ReaderProbe reader;
    reader.hold();
    open (reader.cache(), false);

    // The editor is open and keeps answering while its scan waits for the disk.
    EXPECT_TRUE (browser().getModel().isScanning());
    EXPECT_TRUE (shownPresets().isEmpty());
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return reader.isHolding(); }, walkLimitMs));
    browser().getList (ZuListBoxModel::categoryList).selectRow (2);
    browser().boxRowClicked (ZuListBoxModel::categoryList);
    EXPECT_TRUE (browser().getList (ZuListBoxModel::categoryList).isRowSelected (2));

    reader.release();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! browser().getModel().isScanning(); }, walkLimitMs));
    browser().getList (ZuListBoxModel::categoryList).selectRow (0);
    browser().boxRowClicked (ZuListBoxModel::categoryList);
    EXPECT_EQ (shownPresets(), juce::StringArray ({ "a", "b" }));
}

// A Reload whose scan takes long enough to show part of the library first (a slow disk, a
// loaded machine): the part is too short to scroll, and the whole list comes back where the user
// had scrolled it, not at the top.
TEST_F (BrowserTest, ReloadKeepsTheScrollProportionThroughAPartOfTheList)
{
    for (int i = 0; i < 80; ++i)
        tree.preset ("A/P" + juce::String (i).paddedLeft ('0', 2) + ".vantor");
    open();
    presets().setVerticalPosition (0.5);
    const auto before = presets().getVerticalPosition();
    ASSERT_GT (before, 0.3);

    // The next scan reads every file again, and waits at the first.
    ReaderProbe reader;
    reader.hold();
    f->processor->presetDataBase.scanCache = reader.cache();
    tree.preset ("A/Zz.vantor");
    browser().getReloadButton().triggerClick();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return shownPresets().isEmpty(); }))
        << "the scan never showed the part it had read";

    reader.release();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! browser().getModel().isScanning(); }));
    EXPECT_TRUE (shownPresets().contains ("Zz"));
    EXPECT_NEAR (presets().getVerticalPosition(), before, 0.02);
}

TEST_F (BrowserTest, ClosingTheEditorStopsItsScan)
{
    constexpr int numPresets = 600;
    for (int i = 0; i < numPresets; ++i)
        tree.preset ("F" + juce::String (i / 50) + "/p" + juce::String (i) + ".vantor");

    // A slow disk: the whole library would take 6 s to read.
    ReaderProbe reader;
    reader.delay = std::chrono::milliseconds (10);
    open (reader.cache(), false);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return reader.reads.load() > 0; }));

    f->closeEditor();
    const int readsAtClose = reader.reads.load();
    EXPECT_LT (readsAtClose, numPresets / 2) << "the editor waited for its scan to finish";
    EXPECT_TRUE (EditorFixture::pumpPastTimers (ZuPresetBrowserModel::pollIntervalMs * 3));
    EXPECT_EQ (reader.reads.load(), readsAtClose) << "the scan went on after the editor closed";
}

TEST_F (BrowserTest, ReloadAndSavesReadOnlyTheFilesThatChanged)
{
    for (int i = 0; i < 20; ++i)
        tree.preset ((i % 2 == 0 ? "A/p" : "B/p") + juce::String (i) + ".vantor");

    ReaderProbe reader;
    open (reader.cache());
    ASSERT_EQ (shownPresets().size(), 20);
    EXPECT_EQ (reader.reads.load(), 20);

    browser().refresh();   // what Reload does
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! browser().getModel().isScanning(); }));
    EXPECT_EQ (reader.reads.load(), 20) << "Reload read unchanged files again";

    // "Save as" a new preset: listed at once, by reading that file alone. A file another
    // program put there meanwhile waits for the next scan.
    tree.preset ("A/Unlisted.vantor");
    const auto saved = tree.root.getChildFile ("B/Saved.vantor");
    f->editor->saveAsChosen (saved);
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (browser().getModel().isScanning());
    EXPECT_TRUE (shownPresets().contains ("Saved"));
    EXPECT_FALSE (shownPresets().contains ("Unlisted")) << "the save rescanned the library";
    EXPECT_EQ (reader.reads.load(), 21);

    // "Save" over it with another author: its row follows, the others are not read.
    info().setProperty ("preset_author", "Zed", nullptr);
    f->editor->savePreset (0);
    EXPECT_FALSE (browser().getModel().isScanning());
    EXPECT_EQ (reader.reads.load(), 22);
    EXPECT_EQ (shownPresets().size(), 21);
    EXPECT_TRUE (browser().getModel().getListModel (ZuListBoxModel::authorList).itemTexts.back() == "Zed");
}

// A library beyond a limit of the scan shows the presets of the first folders (in the order of
// their paths), or the first presets, and says that only part of it was read, naming the limits.
TEST_F (BrowserTest, AScanThatALimitEndsListsTheFirstPresetsAndSaysSo)
{
    for (int i = 0; i < 6; ++i)
        tree.preset ("F" + juce::String (i) + "/p" + juce::String (i) + ".vantor");

    ZuPresetScanLimits threeFolders, twoPresets;
    threeFolders.maxFolders = 3;
    twoPresets.maxPresetFiles = 2;
    const struct { const char* name; ZuPresetScanLimits limits; juce::StringArray shown; const char* why; } cases[] = {
        { "folders", threeFolders, { "p0", "p1", "p2" }, "The preset folder holds more than 3 folders or 100000 presets: choose a smaller one" },
        { "presets", twoPresets, { "p0", "p1" }, "The preset folder holds more than 20000 folders or 2 presets: choose a smaller one" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f = std::make_unique<EditorFixture> ([this, &c] (VantorAudioProcessor& p)
        {
            p.setPresetFolderPath (tree.root.getFullPathName());
            p.presetDataBase.scanLimits = c.limits;
        });
        showBrowser();
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return ! browser().getModel().isScanning(); }));
        EXPECT_EQ (shownPresets(), c.shown);
        EXPECT_EQ (browser().getNotice().getText(), "only part of the folder was read");
        EXPECT_EQ (browser().getNotice().getTooltip(), c.why);
    }
}

TEST_F (BrowserTest, SaysWhichFilesItLeftOutAndWhy)
{
    tree.preset ("A/Good.vantor");
    tree.raw ("A/Broken.vantor", "<VANTOR preset_author=\"cut");
    tree.raw ("B/Empty.vantor", "");
    // More broken files than a tooltip names, in a folder whose name alone is not where it is.
    for (int i = 0; i < 10; ++i)
        tree.raw ("Pads/Old/Bad " + juce::String (i) + ".vantor", "<OTHER/>");
    open();

    EXPECT_EQ (shownPresets(), juce::StringArray ({ "Good" }));
    EXPECT_EQ (browser().getNotice().getText(), "12 files left out");
    EXPECT_TRUE (browser().getNotice().isVisible());
    EXPECT_EQ (browser().getNotice().getTooltip(),
               "Left out: A/Broken.vantor: cut short; B/Empty.vantor: empty; Pads/Old/Bad 0.vantor: not a preset file and 9 more");

    // A click on the notice says the same in the message window, for hands that do not hover.
    browser().showLeftOutFiles();
    ASSERT_NE (f->editor->getMessageWindow(), nullptr);
    EXPECT_EQ (f->editor->getMessageWindow()->getMessage(),
               "A/Broken.vantor: cut short; B/Empty.vantor: empty; Pads/Old/Bad 0.vantor: not a preset file and 9 more");
    f->editor->closeMessageWndw();

    // Mended files come back with the next scan, and the notice goes.
    tree.preset ("A/Broken.vantor");
    tree.root.getChildFile ("B/Empty.vantor").deleteFile();
    tree.root.getChildFile ("Pads").deleteRecursively();
    browser().refresh();   // what Reload does
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! browser().getModel().isScanning(); }));
    EXPECT_EQ (shownPresets(), juce::StringArray ({ "Broken", "Good" }));
    EXPECT_TRUE (browser().getNotice().getText().isEmpty());
}
