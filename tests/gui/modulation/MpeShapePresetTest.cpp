// Envelope shape presets: the folder tree in the menu, save and load between units, the save
// dialog when there is no current file, and the mends (cancel keeps the folder, a damaged file
// changes nothing and does not become current, a save never loses the old file first).
#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"

namespace
{
/** The strip's choosers, answered by the test. */
struct AnsweringDialogs : UnitPresetDialogs
{
    AnsweringDialogs (int& asked, juce::File& answer) : saveChoosers (asked), chooserAnswer (answer) {}
    void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override
    {
        ++saveChoosers;
        done (SaveFileChooser::Choice::of (chooserAnswer));
    }
    void chooseFolder (FileCallback done) override { done (chooserAnswer); }
    void showFolder (const juce::File&) override {}

    int& saveChoosers;
    juce::File& chooserAnswer;
};

struct ShapePresets : ::testing::Test
{
    EditorFixture f;
    juce::TemporaryFile tempDir;
    juce::File folder;
    int saveChoosers = 0;
    juce::File chooserAnswer;

    void SetUp() override
    {
        folder = tempDir.getFile();
        folder.createDirectory();
        f.processor->mpePresetFolder = folder.getFullPathName();
        for (int u = 0; u < 3; ++u)
            ctrl (u).setPresetDialogs (std::make_unique<AnsweringDialogs> (saveChoosers, chooserAnswer));
    }
    void TearDown() override { folder.deleteRecursively(); }

    Vantor_StepSeqUnitPanel& unit (int u) { return f.editor->getMainPanel()->getBtmModPanel().getStepSeqPanel (u); }
    /** The unit's page is shown first: only the shown page lies inside the editor. */
    Vantor_StepSeqCtrlPanel& ctrl (int u)
    {
        auto& bottom = f.editor->getMainPanel()->getBtmModPanel();
        if (bottom.getParentComponent() == nullptr)   // the bottom panel is added when opened
            f.editor->getMainPanel()->addAndMakeVisible (bottom);
        auto& tabs = bottom.pageTabs;
        for (int i = 0; i < tabs.getNumTabs(); ++i)
            if (tabs.getTabContentComponent (i) == &unit (u))
                tabs.setCurrentTabIndex (i, false);
        return unit (u).getCtrlPanel();
    }

    std::vector<std::pair<float, float>> points (int u)
    {
        std::vector<std::pair<float, float>> out;
        auto tree = unit (u).getEnvDrawPanel().getUnitState();
        for (const auto& p : tree)
            out.push_back ({ (float) p.getProperty ("xfactor"), (float) p.getProperty ("yfactor") });
        return out;
    }
};
} // namespace

TEST_F (ShapePresets, SavedShapeLoadsIntoAnotherUnitUnchanged)
{
    unit (1).getEnvDrawPanel().trigRndRst (0);   // a random shape
    chooserAnswer = folder.getChildFile ("Soft Attack");
    ctrl (1).getMyMenu (true);
    ctrl (1).menuHandler (Vantor_StepSeqCtrlPanel::saveId, nullptr);
    EXPECT_EQ (saveChoosers, 1) << "Save without a current file opens the dialog";

    const auto saved = folder.getChildFile ("Soft Attack.mpeshape");
    ASSERT_TRUE (saved.existsAsFile());
    const auto xml = juce::parseXML (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "mpenv_unit2");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "Soft Attack");

    ctrl (2).getMyMenu (true);
    ASSERT_EQ (ctrl (2).listedFiles.size(), 1u);
    ctrl (2).menuHandler (Vantor_StepSeqCtrlPanel::firstFileId, nullptr);
    unit (2).getEnvDrawPanel().updateValueTreeState();
    EXPECT_EQ (points (2), points (1));
    EXPECT_EQ (ctrl (2).currentPresetFile, saved.getFullPathName());

    // "Save" now overwrites the loaded file without a dialog.
    ctrl (2).menuHandler (Vantor_StepSeqCtrlPanel::saveId, nullptr);
    EXPECT_EQ (saveChoosers, 1);
    EXPECT_EQ (juce::parseXML (saved)->getTagName(), "mpenv_unit3");
}

TEST_F (ShapePresets, MenuListsTheFolderTreeAndTicksTheLoadedPreset)
{
    folder.getChildFile ("a/b").createDirectory();
    const auto shape = juce::String ("<mpenv_unit1><poinst0 xfactor=\"0\" yfactor=\"1\" breakflag=\"1\" ptype=\"0\"/>"
                                     "<poinst1 xfactor=\"1\" yfactor=\"0\" breakflag=\"1\" ptype=\"0\"/></mpenv_unit1>");
    folder.getChildFile ("a/b/deep.mpeshape").replaceWithText (shape);
    folder.getChildFile ("x.mpeshape").replaceWithText (shape);
    folder.getChildFile ("notes.txt").replaceWithText ("no");

    auto menu = ctrl (0).getMyMenu (true);
    juce::StringArray top;
    const juce::PopupMenu* presets = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Preset")
            presets = it.getItem().subMenu.get();
    ASSERT_NE (presets, nullptr);
    for (juce::PopupMenu::MenuItemIterator it (*presets); it.next();)
        top.add (it.getItem().text);
    EXPECT_EQ (top, juce::StringArray ({ "a", "b", "x" }));
    ASSERT_EQ (ctrl (0).listedFiles.size(), 2u);

    // The folder's own presets come after those of the folders below it.
    EXPECT_EQ (ctrl (0).listedFiles[1], ZuFilePath::of (folder.getChildFile ("x.mpeshape")));
    ctrl (0).presetLoadHandler (1);
    menu = ctrl (0).getMyMenu (true);
    bool ticked = false;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == "x")
            ticked = it.getItem().isTicked;
    EXPECT_TRUE (ticked);
}

TEST_F (ShapePresets, BadFilesAndCancelledDialogsChangeNothing)
{
    unit (0).getEnvDrawPanel().updateValueTreeState();
    const auto before = points (0);
    folder.getChildFile ("broken.mpeshape").replaceWithText ("this is not xml <<");
    ctrl (0).getMyMenu (true);
    ctrl (0).presetLoadHandler (0);
    EXPECT_TRUE (ctrl (0).currentPresetFile.isEmpty()) << "a damaged file does not become current";
    EXPECT_EQ (points (0), before);

    chooserAnswer = juce::File();   // cancelled
    ctrl (0).menuHandler (Vantor_StepSeqCtrlPanel::setFolderId, nullptr);
    EXPECT_EQ (f.processor->mpePresetFolder, folder.getFullPathName()) << "cancelling keeps the folder";

    // A typed name with another extension keeps it and gains ours.
    chooserAnswer = folder.getChildFile ("lead.txt");
    ctrl (0).menuHandler (Vantor_StepSeqCtrlPanel::saveAsId, nullptr);
    EXPECT_TRUE (folder.getChildFile ("lead.txt.mpeshape").existsAsFile());
}
