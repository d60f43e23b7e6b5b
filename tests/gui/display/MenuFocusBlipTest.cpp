// A menu of the editor through a moment without the input focus. A window manager that focuses
// on click hands the input focus to the window around the editor as the button goes down over a
// menu item; the framework's menu closes, unchosen, at its first timer tick that finds no window
// of the plug-in focused, and on a busy machine such a tick comes before the editor reacts. The
// menu must outlive that moment, and still close when the user goes elsewhere.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "gui/osc/Vantor_OscillatorMainPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_MenuPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"

#include <ostream>
#include <string>

[[maybe_unused]] auto* const menuFocusBlipTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-menu-blip-home"));

namespace
{
enum class Where
{
    hostWindow,   // the editor inside a host's window
    ownWindow     // the editor in a window of its own
};

/** What happens while the menu is open. */
enum class Move
{
    blipDuringPress,     // the button goes down on an item, the focus goes to the window around
                         // the editor (the host's) or to another window, and the button comes up
    pressOutside,        // the button goes down away from the editor, on another window's side
    focusAwayNoButton    // another application comes forward with the pointer resting on the menu
};

/** The menu, and the item clicked in it. */
enum class Menu
{
    comboBox,    // a box's list: an item the box does not show
    pluginMenu   // the plug-in menu of the menu bar: "About", which shows the message window
};

struct Case
{
    Where where;
    Move move;
    Menu menu = Menu::comboBox;
};

std::string nameOf (const Case& c)
{
    std::string name = std::string (c.menu == Menu::comboBox ? "ComboBox_" : "PluginMenu_")
                     + (c.where == Where::hostWindow ? "HostWindow" : "OwnWindow");
    switch (c.move)
    {
        case Move::blipDuringPress:   return name + "_FocusGoneForAMomentDuringTheClick_ChoosesTheItem";
        case Move::pressOutside:      return name + "_APressOutsideTheEditor_ClosesUnchosen";
        case Move::focusAwayNoButton: return name + "_AnotherWindowBroughtForward_ClosesUnchosen";
    }
    return "?";
}
void PrintTo (const Case& c, std::ostream* out) { *out << nameOf (c); }

class MenuFocusBlip : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);
        // Another application's window, opened first: the window manager focuses a window as it
        // maps, and the editor must be the one focused when its menu opens.
        other = std::make_unique<HostWindow> (200, 150);
        ASSERT_TRUE (other->isOpen());
        ASSERT_TRUE (displaytest::awaitShown (*other)) << "the other window never showed";

        f = std::make_unique<EditorFixture>();
        if (GetParam().where == Where::hostWindow)
            ASSERT_TRUE (displaytest::showInHostWindow (*f, host)) << "the host's window never opened or never had the focus";
        else
        {
            displaytest::showActive (*f);
            ASSERT_TRUE (f->editor->getPeer() != nullptr && f->editor->getPeer()->isFocused()) << "the editor's window never had the focus";
        }
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        f.reset();
        host.reset();
        other.reset();
    }

    juce::ComboBox& box() { return f->editor->getMainPanel()->getUpperPanel().getOscillatorPanel().oscModeSelector; }

    /** What the click opens the menu on. */
    juce::Component& opener()
    {
        if (GetParam().menu == Menu::comboBox)
            return box();
        auto* button = f->editor->getMainPanel()->getMenuPanel().findChildWithID ("menu");
        jassert (button != nullptr);
        return *button;
    }

    /** Whether the menu's item was chosen: the box shows it, or the message window is open. */
    bool itemChosen()
    {
        if (GetParam().menu == Menu::comboBox)
            return box().getSelectedItemIndex() == chosenIndex;
        return f->editor->getMessageWindow() != nullptr;
    }

    /** The row of the item to click in the open menu (the menu shows one row per item of the box,
        in their order; the plug-in menu's rows carry their text for accessibility). */
    juce::Component* itemRow()
    {
        juce::Array<juce::Component*> rows;
        for (auto* child : openMenu()->getChildren())
            if (child->isVisible() && ! child->getBounds().isEmpty())
                rows.add (child);

        if (GetParam().menu == Menu::pluginMenu)
        {
            for (auto* row : rows)
                if (auto* handler = row->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == "About")
                    return row;
            return nullptr;
        }

        for (int i = 0; i < box().getNumItems(); ++i)
            if (box().isItemEnabled (box().getItemId (i)) && i != indexBefore)
                chosenIndex = i;
        return chosenIndex >= 0 && rows.size() == box().getNumItems() ? rows[chosenIndex] : nullptr;
    }

    juce::Component* openMenu() const
    {
        const auto menus = displaytest::openMenus (*f->editor);
        return menus.empty() ? nullptr : menus.front();
    }

    /** Where the input focus lies, whether the menu is open, what the box shows and whether the
        message window is open. */
    std::string state()
    {
        std::string focus = "elsewhere";
        if (auto* peer = f->editor->getPeer(); peer != nullptr && peer->isFocused())
            focus = "on the editor's window";
        else if (host != nullptr && host->hasFocus())
            focus = "on the host's window";
        else if (other->hasFocus())
            focus = "on the other window";
        return "the input focus is " + focus + ", the menu is " + (openMenu() != nullptr ? "open" : "closed")
             + ", the box shows item " + std::to_string (box().getSelectedItemIndex()) + " (it showed "
             + std::to_string (indexBefore) + "), the message window is "
             + (f->editor->getMessageWindow() != nullptr ? "open" : "closed");
    }

    /** The window the focus goes to for a moment: the one around the editor. */
    HostWindow& aroundEditor() { return host != nullptr ? *host : *other; }

    RealInput input;
    std::unique_ptr<HostWindow> other, host;
    std::unique_ptr<EditorFixture> f;
    int indexBefore = -1, chosenIndex = -1;
};

// The button goes down and up on an item of the menu, or away from the editor.
TEST_P (MenuFocusBlip, TheMenuKeepsOrLosesItsClickAsTheUserMeantIt)
{
    const auto& c = GetParam();
    indexBefore = box().getSelectedItemIndex();

    const auto opened = input.quickClick (opener(), opener().getLocalBounds().getCentre());
    ASSERT_TRUE (opened.wasOk()) << opened.getErrorMessage();
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return openMenu() != nullptr && openMenu()->isShowing(); })) << "the menu did not open";
    auto* item = itemRow();
    ASSERT_NE (item, nullptr) << "the menu shows no row for the item to click";

    // The menu takes no release in its first quarter of a second.
    ASSERT_TRUE (input.pointAt (*item, item->getLocalBounds().getCentre())) << "the menu never saw the pointer on its item";
    EditorFixture::pump (300);

    const auto away = juce::Point<int> (1590, 990);   // a corner of the screen the editor leaves free
    if (c.move == Move::pressOutside)
    {
        const auto editorOnScreen = f->editor->getScreenBounds();
        ASSERT_FALSE (editorOnScreen.contains (away) || other->screenArea().contains (away)) << "no free spot away from the editor";
        input.moveTo (away);
        input.waitForServer();
    }

    if (c.move == Move::focusAwayNoButton)
    {
        other->takeFocus();
    }
    else
    {
        input.pressButton();
        input.waitForServer();
        if (c.move == Move::blipDuringPress)
        {
            ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return item->isMouseButtonDown (true); }))
                << "waited for the menu to see the button go down on its item: " << state();
        }
        // The window manager's move, held for a moment while the editor runs.
        (c.move == Move::blipDuringPress ? aroundEditor() : *other).takeFocus();
        EditorFixture::pump (100);
        input.releaseButton();
        input.waitForServer();
    }

    const bool closed = EditorFixture::pumpUntil ([this] { return openMenu() == nullptr; });
    ASSERT_TRUE (closed) << "waited for the menu to close: " << state();
    if (c.move == Move::blipDuringPress)
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return itemChosen(); })) << "waited for the clicked item to be chosen: " << state();
    else
    {
        EditorFixture::pump (200);
        EXPECT_EQ (box().getSelectedItemIndex(), indexBefore) << "a menu left for another window chose an item: " << state();
        EXPECT_EQ (f->editor->getMessageWindow(), nullptr) << "a menu left for another window chose an item: " << state();
    }
}

INSTANTIATE_TEST_SUITE_P (Moves, MenuFocusBlip,
                          ::testing::Values (Case { Where::hostWindow, Move::blipDuringPress }, Case { Where::hostWindow, Move::pressOutside },
                                             Case { Where::hostWindow, Move::focusAwayNoButton }, Case { Where::ownWindow, Move::blipDuringPress },
                                             Case { Where::ownWindow, Move::pressOutside }, Case { Where::ownWindow, Move::focusAwayNoButton },
                                             Case { Where::hostWindow, Move::blipDuringPress, Menu::pluginMenu },
                                             Case { Where::hostWindow, Move::pressOutside, Menu::pluginMenu },
                                             Case { Where::ownWindow, Move::blipDuringPress, Menu::pluginMenu }),
                          [] (const auto& test) { return nameOf (test.param); });
} // namespace
