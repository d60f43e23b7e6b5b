// Panels reach the editor only through ZuEditorHost, so a small stand-in for the editor is
// enough to run them: no processor, no main panel.
#include "gui/GuiTestFixture.h"
#include "tests/TempFolder.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/MidiLearnRightClick.h"
#include "gui/foundation/ZuEditorHost.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "plugin/PluginSettingState.h"

#include <gtest/gtest.h>

namespace
{
/** Records what the panels ask; the settings live in a temporary home folder. */
struct FakeEditorHost : juce::Component, ZuEditorHost
{
    // This size is the full-scale case of the menu test below; a test that needs another scale
    // calls setSize() again.
    FakeEditorHost() { setSize (1204, 750); }
    // Members are destroyed only after this body has run, so without the reset the settings object
    // would still be alive while its folder is deleted.
    ~FakeEditorHost() override { settings.reset(); home.deleteRecursively(); }

    juce::Component& popupParent() override                                  { return *this; }
    // Only the title is recorded; the message text is dropped, so a test can't check it through
    // calls.
    void openMessageWndw (juce::String title, juce::String) override         { calls.add ("message " + title); }
    void closeMessageWndw() override                                         { calls.add ("close message"); }
    void openSaveFailedWndw (const juce::String& reason) override            { calls.add ("save failed " + reason); }
    void openPresetFolderPermDeniedWndw() override                           { calls.add ("permission denied"); }
    void closeModFloatWndw() override                                        { calls.add ("close float"); }
    // Answers yes without making a folder or leaving an entry in calls.
    bool makePresetFolderOrComplain (const juce::File&) override             { return true; }
    PluginSettingState& userSettings() override                              { return *settings; }
    void valueDisplaySettingChanged (bool, int) override                     {}
    void startMidiLearn (const juce::String& id) override                    { calls.add ("learn " + id); }
    void midiUnLearn (const juce::String& id) override                       { calls.add ("unlearn " + id); }
    void pushWheelPosition (bool, float) override                            {}
    bool getModSrcPolarity (int) override                                    { return false; }
    bool isModulatorBipolar (const juce::String&) override                   { return false; }
    bool isModSrcRoutedToArp (int) const override                            { return false; }
    // The three getters hand out separate values, so a change to one doesn't notify listeners of
    // the others.
    juce::Value& getModDisplayRefreshValue() noexcept override               { return values[0]; }
    juce::Value& getModSrcSettingValue() noexcept override                   { return values[1]; }
    juce::Value& getModSrcHighlightValue() noexcept override                 { return values[2]; }
    void menuItemSelected (int) override                                     {}
    void triggerUndoRedo (int) override                                      {}
    void presetArrow (int) override                                          {}
    void openPluginMenu (juce::Button*) override                             {}
    void openPresetMenu (juce::Button*) override                             {}
    bool hasCurrentPresetFile() override                                     { return false; }
    juce::File currentPresetFile() override                                  { return {}; }
    bool loadPresetFromBrowser (juce::File) override                         { return false; }

    // Must stay declared before settings, whose initialiser reads it: members are initialised in
    // order of declaration.
    juce::File home = vantor::test::newTempFolder ("vantor-host-fake");
    std::unique_ptr<PluginSettingState> settings = std::make_unique<PluginSettingState> (home);
    juce::Value values[3];
    // One entry per recorded request, in the order made, with its argument appended, as in "learn
    // fx_oct". Overrides with an empty body or a fixed answer add nothing, so an empty list
    // doesn't prove that the host was left alone.
    juce::StringArray calls;
};


using EditorHost = guitest::LookTest;
} // namespace

TEST_F (EditorHost, LearnWindowOpensOverTheHostAndArmsOrClearsThroughIt)
{
    struct Case { int button; const char* expected; };
    for (const auto& c : { Case { ZuMidiLearnWndw::learnButton, "learn fx_oct" },
                           Case { ZuMidiLearnWndw::unlearnButton, "unlearn fx_oct" } })
    {
        // Declared before page and button so that it is destroyed after them. A new host for each
        // case also starts with an empty calls list.
        FakeEditorHost host;
        juce::Component page;
        MappableButton button;
        host.addAndMakeVisible (page);
        page.setBounds (100, 100, 400, 300);
        // The button sits two levels below the host, so the parent check on the box shows that it
        // was attached to the host and not to the button's own parent.
        page.addAndMakeVisible (button);
        button.setBounds (10, 10, 40, 20);

        auto* box = MidiLearnRightClick::open (button, "fx_oct");
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getParentComponent(), &host);
        auto* window = dynamic_cast<ZuMidiLearnWndw*> (box->getChildComponent (0));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getBounds().getWidth(), MidiLearnRightClick::windowSize (host.getWidth()).getWidth());
        EXPECT_EQ (window->getControllerLabel().getText(), "--") << "the host's settings hold no controller for it";

        auto& pressed = c.button == ZuMidiLearnWndw::learnButton ? window->getLearnButton() : window->getUnlearnButton();
        // Runs the handler directly, without a mouse event or message loop, so its effect can be
        // checked on the next line.
        pressed.onClick();
        // Compares the whole list: a second request, or one of another kind, fails as well as a
        // missing one.
        EXPECT_EQ (host.calls, juce::StringArray (c.expected));
        // Detaches the page, and the box if it is still there, while all of them still exist.
        host.removeAllChildren();
    }
}

TEST_F (EditorHost, MenusScaleWithTheEditorTheyOpenIn)
{
    struct Case { int width, height, minWidth, itemHeight; };
    // The expected sizes fit scaling with the fraction dropped at the end: at 482 by 300 the scale
    // is about 0.4, and 72 * 0.4 = 28.8 gives 28. An item height of 24 at full size but 49 at
    // double means that the unrounded height is at least 24.5, so doubling the whole number 24
    // would give 48 and fail.
    for (const auto& c : { Case { 1204, 750, 72, 24 }, Case { 482, 300, 28, 9 }, Case { 2408, 1500, 144, 49 } })
    {
        FakeEditorHost host;
        host.setSize (c.width, c.height);
        // The fake doesn't override menuOptions(), so this runs the code it inherits from
        // ZuEditorHost. The 8 is the column limit, read back below.
        const auto options = host.menuOptions (8);
        EXPECT_EQ (options.getMinimumWidth(), c.minWidth) << c.width;
        EXPECT_EQ (options.getStandardItemHeight(), c.itemHeight) << c.height;
        EXPECT_EQ (options.getMaximumNumColumns(), 8);
        EXPECT_EQ (options.getParentComponent(), &host);
    }
}
