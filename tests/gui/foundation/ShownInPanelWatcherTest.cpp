// The shown state that lets displays poll only while someone can see them.
#include "gui/EditorFixture.h"
#include "gui/foundation/ShownInPanelWatcher.h"

TEST (ShownInPanelWatcher, APageTakenOutOfTheEditorStaysHidden)
{
    EditorFixture f;   // rendered off screen: the editor's own window state does not count
    juce::Component page, leaf;
    page.addAndMakeVisible (leaf);
    f.mainPanel().addAndMakeVisible (page);
    std::vector<bool> reports;
    ShownInPanelWatcher watcher (leaf, [&] (bool shown) { reports.push_back (shown); });
    EXPECT_TRUE (watcher.isShown());

    // A tab component hides the page it leaves, then takes it out of the window.
    page.setVisible (false);
    f.mainPanel().removeChildComponent (&page);
    EXPECT_FALSE (watcher.isShown());
    EXPECT_FALSE (ShownInPanelWatcher::isShownInPanel (leaf));
    EXPECT_EQ (reports, std::vector<bool> { false });

    f.mainPanel().addChildComponent (page);
    page.setVisible (true);
    EXPECT_TRUE (watcher.isShown());
    EXPECT_EQ (reports.back(), true);
    f.mainPanel().removeChildComponent (&page);

    // A lone visible component counts as its own window.
    juce::Component lone;
    lone.setVisible (true);
    EXPECT_TRUE (ShownInPanelWatcher::isShownInPanel (lone));
}
