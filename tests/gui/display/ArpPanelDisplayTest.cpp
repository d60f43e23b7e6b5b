// The arpeggiator unit's real menus in an editor window: its unit menu saves a ".midifxarp"
// preset through the chooser (answer injected), loads it back and copies layer 1 onto layer 2;
// its pattern and speed drop-downs write their parameters.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/foundation/UnitPresetDialogs.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"
#include "gui/midifx/arp/ArpUnitPanel.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>
#include "tools/common/RunWithTemporaryHome.h"

namespace displaytest
{
namespace
{
struct SaveAnswer : UnitPresetDialogs
{
    explicit SaveAnswer (juce::File f) : answer (std::move (f)) {}
    void chooseFileToSave (const juce::File&, const juce::String&, SaveCallback done) override { done (SaveFileChooser::Choice::of (answer)); }
    void chooseFolder (FileCallback done) override { done ({}); }
    void showFolder (const juce::File&) override {}
    juce::File answer;
};

class ArpPanelDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        folder = createTemporaryHome ("arp-presets");   // unique per process: display suites may run side by side
        ASSERT_TRUE (folder.createDirectory());
        f = std::make_unique<EditorFixture> ([this] (VantorAudioProcessor& p) { p.arpPresetFolder = folder.getFullPathName(); });
        showActive (*f);
        arp = std::make_unique<ZuMidiFX_ArpSeq> (f->processor->midiFxArpData, f->processor->arpMasterTree, f->processor->undoManager);
        arp->setAttachments (f->processor->parameters);
        arp->midiTypeId = 7;     // as the rack numbers it
        f->mainPanel().addAndMakeVisible (*arp);
        arp->setBounds (0, 300, (int) (ZuMidiFX_ArpSeq::widthFactor * 223), 223);
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the new panel posted is handled
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed menus are deleted
        if (f != nullptr)
        {
            if (arp != nullptr)
                f->mainPanel().removeChildComponent (arp.get());
            f->editor->removeFromDesktop();
        }
        arp.reset();
        f.reset();
        folder.deleteRecursively();
    }

    /** Presses down `downs` times in the newest open menu, then into its sub-menu when
        `intoSub`, then return. */
    void pick (int downs, bool intoSub = false)
    {
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return ! openMenus (*f->editor).empty(); })) << "a menu opens";
        auto* menu = openMenus (*f->editor).back();
        for (int i = 0; i < downs; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        if (intoSub)
        {
            menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
            ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).size() == 2; })) << "the sub-menu opens";
            menu = openMenus (*f->editor).back();   // opened by a key: its first item is highlighted
        }
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).empty(); });
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the menu's answer is handled
    }

    float plain (const juce::String& id) const
    {
        auto& p = f->parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    juce::File folder;
    std::unique_ptr<EditorFixture> f;
    std::unique_ptr<ZuMidiFX_ArpSeq> arp;
};
} // namespace

TEST_F (ArpPanelDisplay, TheUnitMenuSavesLoadsAndCopiesLayers)
{
    const auto target = folder.getChildFile ("Rise");
    arp->setPresetDialogs (std::make_unique<SaveAnswer> (target));
    auto& layer1 = arp->page (0);
    EditorFixture::moveControl (layer1.stepsKnob, 7.0);

    // An empty folder's "Preset" sub-menu takes no keys: "Save", then "Save as...".
    arp->menuButton.triggerClick();
    pick (2);
    const auto saved = folder.getChildFile ("Rise.midifxarp");
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return saved.existsAsFile(); }));
    const auto xml = juce::XmlDocument::parse (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MidiFX_Arp");
    for (auto* attribute : { "fx_harm_onoff", "minimized", "presetname" })
        EXPECT_TRUE (xml->hasAttribute (attribute)) << attribute;
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "Rise");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "arpunit1");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "arpunit2");

    // "Preset" > "Rise" brings the steps back.
    EditorFixture::moveControl (layer1.stepsKnob, 12.0);
    arp->menuButton.triggerClick();
    pick (1, true);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain ("fx_arpunit1_size") == 7.0f; }));

    // "Copy Unit1 to Unit2": Preset, Save, Save as..., then the copy.
    EXPECT_NE (plain ("fx_arpunit2_size"), 7.0f);
    arp->menuButton.triggerClick();
    pick (4);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain ("fx_arpunit2_size") == 7.0f; }));
}

TEST_F (ArpPanelDisplay, ThePatternAndSpeedDropDownsWriteTheirParameters)
{
    auto& layer1 = arp->page (0);
    ASSERT_TRUE (layer1.patternMenu.isShowing());
    layer1.patternMenu.showPopup();
    pick (3);      // nothing is highlighted at first: three steps down is the third pattern
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain ("fx_arpunit1_mode") == 2.0f; }));
    EXPECT_EQ (layer1.patternMenu.getSelectedItemIndex(), 2);

    ASSERT_TRUE (layer1.speedMenu.isShowing());
    const auto before = plain ("fx_arpunit1_spd");
    layer1.speedMenu.showPopup();
    pick (1, true); // the first group's first value
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain ("fx_arpunit1_spd") != before; }));
}
} // namespace displaytest
