#pragma once
// What the display tests of the editor share: showing the editor as the active window or in a
// host's window, and finding the menus and call-outs it opens.
#include "gui/EditorFixture.h"
#include "gui/display/DisplayRequirement.h"
#include "gui/display/HostWindow.h"
#include "gui/display/RealInput.h"
#include "gui/fx/ZuRackFx_MainPanel.h"

#include <memory>
#include <vector>

namespace displaytest
{
/** How long a test's setup waits for the window manager to show a window, focus it or publish
    the room it leaves to windows, and how often it asks again meanwhile. Right after it started,
    a window manager on a loaded machine has left the first map request unanswered for over a
    minute (the window showed as soon as it was mapped again), and on a busy two-core machine an
    answered one can take seconds: the test then fails on what it checks, not on the window
    manager. */
constexpr juce::uint32 windowManagerWaitMs = 60000, askAgainMs = 3000;

/** Runs the message loop until `done` holds, calling `askAgain` every few seconds while it does
    not, for up to a minute; returns `done`. For waits on the window manager only: checks of the
    editor's own behaviour keep their limits (EditorFixture::pumpUntil). */
template <typename Done, typename AskAgain>
bool awaitWindowManager (Done&& done, AskAgain&& askAgain)
{
    const auto start = juce::Time::getMillisecondCounter();
    auto askAt = start + askAgainMs;
    while (! done())
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now - start >= windowManagerWaitMs)
            return done();
        if (now >= askAt)
        {
            askAgain();
            askAt = now + askAgainMs;
        }
        EditorFixture::pump (10);
    }
    return true;
}

/** Runs the message loop until the host's window shows on the screen, mapping it again every
    few seconds while it does not (see awaitWindowManager); true once it does. */
inline bool awaitShown (HostWindow& window)
{
    return awaitWindowManager ([&window] { return ! window.screenArea().isEmpty(); }, [&window] { window.askAgain(); });
}

/** Runs the message loop until `window` has the focus as the active application's window, and
    has kept it for a moment; true when it has. An open menu, call-out or tooltip closes as soon
    as no window of the plug-in has the focus, as when the user clicks into another application.
    The server may give a window the focus before the framework has read the focus event that
    makes it the active application, and the window manager focuses a new window only once it has
    placed it: a call-out opened before then closes again. When the focus goes elsewhere the
    window asks for it back, as a user's click would, and while it has none it asks again every
    few seconds (shown again and activated: see awaitWindowManager). */
inline bool awaitActive (juce::Component& window)
{
    constexpr juce::uint32 steadyMs = 300;
    juce::uint32 activeSince = 0;
    const auto isActive = [&window]
    {
        return window.getPeer() != nullptr && window.getPeer()->isFocused() && juce::Process::isForegroundProcess();
    };
    window.toFront (true);
    return awaitWindowManager ([&]
    {
        const bool active = isActive();
        if (! active)
        {
            if (activeSince != 0)
                window.toFront (true);
            activeSince = 0;
            return false;
        }
        const auto now = juce::Time::getMillisecondCounter();
        if (activeSince == 0)
            activeSince = now;
        return now - activeSince >= steadyMs;
    },
    [&]
    {
        if (! isActive())
            window.toFront (true);
    });
}

/** Puts the editor on the screen as the active window (see awaitActive). */
inline void showActive (EditorFixture& f)
{
    f.editor->setTopLeftPosition (20, 20);
    f.editor->addToDesktop (0);
    f.editor->setVisible (true);
    awaitActive (*f.editor);
}

/** Attaches the editor to a host's window, as the plug-in wrapper attaches it to the window the
    host hands it; true once it shows there and the window manager has focused that window (asked
    again every few seconds: see awaitWindowManager). */
inline bool showInHostWindow (EditorFixture& f, std::unique_ptr<HostWindow>& host,
                              std::optional<juce::Point<int>> position = std::nullopt)
{
    host = std::make_unique<HostWindow> (f.editor->getWidth(), f.editor->getHeight(), position);
    if (! host->isOpen())
        return false;
    f.editor->setVisible (false);
    f.editor->setTopLeftPosition (0, 0);
    f.editor->addToDesktop (0, host->handle());
    f.editor->setVisible (true);
    return awaitWindowManager ([&f, &host] { return f.editor->isShowing() && host->hasFocus(); }, [&host] { host->askAgain(); });
}

/** Runs an item of the audio rack's menu as the musician does: the rack's page shown, its menu
    opened (which reads the rack's preset folder from the settings) and the item chosen. */
inline void chooseAudioRackMenuItem (EditorFixture& f, int id)
{
    constexpr float audioRackPage = 2.0f;
    f.setAsHost ("bottomwndw_sel", f.parameter ("bottomwndw_sel").convertTo0to1 (audioRackPage));
    auto* rack = f.editor->getMainPanel()->getAudioFxRack();
    rack->openMidiFxMenu (nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    rack->midiFxMenuHandler (id);
}

/** Every open menu window, the editor's own and the desktop's, oldest first. */
inline std::vector<juce::Component*> openMenus (juce::Component& editor)
{
    std::vector<juce::Component*> found;
    for (auto* child : editor.getChildren())
        if (child->getName() == "menu")
            found.push_back (child);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu")
            found.push_back (c);
    return found;
}

/** The call-out box over the editor that holds a `Content`, if one is open. */
template <typename Content>
juce::CallOutBox* callOutWith (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            for (auto* inner : box->getChildren())
                if (dynamic_cast<Content*> (inner) != nullptr)
                    return box;
    return nullptr;
}
/** A test of the editor in a host's window, driven by real input: the window opens and holds the
    focus before each test, and the editor leaves it before the window goes, as a host closes it. */
template <typename Base = ::testing::Test>
class EditorInHostWindowTest : public Base
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);
        f = std::make_unique<EditorFixture>();
        ASSERT_TRUE (showInHostWindow (*f, host)) << "the host's window never opened or never had the focus";
    }

    void TearDown() override
    {
        f.reset();
        host.reset();
    }

    RealInput input;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<EditorFixture> f;
};
} // namespace displaytest
