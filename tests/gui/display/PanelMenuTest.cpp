// The panel menu of the panel base, opened for real inside an editor.

#include "gui/display/DisplayRequirement.h"
#include "gui/EditorFixture.h"
#include "gui/foundation/ZuGuiBase.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

// Processors read and write their settings file under HOME: the run gets a home of its own.
[[maybe_unused]] auto* const panelMenuTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-display-home"));

namespace
{
struct CountingPanel : ZuGuiBase
{
    void panelInit() override { ++inits; }
    int inits = 0;
};

/** The open popup-menu window inside `parent`, if there is one. */
juce::Component* findMenuWindow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu")
            return child;
    return nullptr;
}

class PanelMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        f->mainPanel().addAndMakeVisible (panel);
        panel.setBounds (10, 40, 200, 100);
        panel.addAndMakeVisible (menuButton);
        menuButton.setBounds (0, 0, 40, 20);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr)
            f->mainPanel().removeChildComponent (&panel);
        f.reset();
    }

    std::unique_ptr<EditorFixture> f;
    CountingPanel panel;
    juce::TextButton menuButton;
};
} // namespace

TEST_F (PanelMenu, InitializeCallsPanelInitOnceAndDismissingCallsNothing)
{
    menuButton.setState (juce::Button::buttonDown);
    panel.openPanelMenu (&menuButton);
    EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal) << "the button is set back at once";
    ASSERT_NE (findMenuWindow (*f->editor), nullptr) << "the menu opens inside the editor";
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (EditorFixture::pumpPosted());   // the dismissed menu has answered
    EXPECT_EQ (panel.inits, 0);

    panel.openPanelMenu (&menuButton);
    auto* menu = findMenuWindow (*f->editor);
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));    // "Initialize", the one item
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EditorFixture::pumpUntil ([&] { return panel.inits > 0; });
    ASSERT_TRUE (EditorFixture::pumpPosted());
    EXPECT_EQ (panel.inits, 1);
}

TEST_F (PanelMenu, AnEditorOfNoSizeOpensNoMenuAndLeavesTheButton)
{
    f->editor->setSize (0, 0);
    menuButton.setState (juce::Button::buttonDown);
    panel.openPanelMenu (&menuButton);
    EXPECT_EQ (findMenuWindow (*f->editor), nullptr);
    EXPECT_EQ (menuButton.getState(), juce::Button::buttonDown);

    CountingPanel loose;   // and a panel in no editor at all
    juce::TextButton looseButton;
    loose.addAndMakeVisible (looseButton);
    looseButton.setState (juce::Button::buttonDown);
    loose.openPanelMenu (&looseButton);
    EXPECT_EQ (looseButton.getState(), juce::Button::buttonDown);
}
