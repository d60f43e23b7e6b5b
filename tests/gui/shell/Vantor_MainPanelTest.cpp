/*
 * Opens a real editor and checks its main panel by exact pixel bounds, parent components, stored
 * state and painted colours. Expected colours are looked up in the shared theme by role and
 * scheme, so a test names the role a surface takes instead of a literal colour. Showing or hiding
 * the modulation panel writes "btmmodpanel" in the processor's UI state, and a later editor reads
 * it back only after reopenDelayMs. Tests of that path therefore have to run the message loop
 * before they look.
 */
#include "gui/EditorFixture.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/GuiTestFixture.h"
#include "TemporaryHomeEnvironment.h"

namespace
{
using Rect = juce::Rectangle<int>;

juce::SharedResourcePointer<Vantor_ColorTheme> theme;

juce::Colour role (int r, int scheme) { return theme->getColour (r, scheme); }

/** Opens an editor whose stored "uistate" holds `modPanel` under "btmmodpanel" (none when void). */
EditorFixture editorWithStoredModPanel (const juce::var& modPanel)
{
    // The callback holds modPanel by reference, so it may only run while the fixture is being
    // constructed. The fixture is returned as a temporary and so is built directly in the caller's
    // variable, without a copy or move.
    return EditorFixture ([&] (VantorAudioProcessor& p)
    {
        if (! modPanel.isVoid())
            p.uiStateTree.setProperty ("btmmodpanel", modPanel, nullptr);
    });
}
} // namespace

TEST (MainPanel, LaysOutItsAreasAtTheBaseSize)
{
    EditorFixture f;
    auto& m = *f.editor->getMainPanel();
    // The rectangles below only hold at this size, so the test stops here if it differs.
    ASSERT_EQ (m.getBounds(), Rect (0, 0, 1204, 750));

    // The bounds are copied while the table is built, so they describe the layout before
    // showModPanel moves anything. The browser has bounds here although it is not yet a child of
    // the panel.
    const std::pair<const char*, Rect> closed[] {
        { "background", m.getBackground().getBounds() },
        { "body", m.getBodyBounds().toNearestInt() },
        { "top menu bar", m.getMenuPanel().getBounds() },
        { "upper panel", m.getUpperPanel().getBounds() },
        { "modulation-source strip", m.getModSrcPanel().getBounds() },
        { "bottom panel", m.getBottomPanel().getBounds() },
        { "tooltip strip", m.getTooltipPanel().getBounds() },
        { "preset browser", m.getPresetBrowser()->getBounds() },
    };
    // Rows match the table above by index. The body ends at 27 + 699 = 726, where the tooltip
    // strip starts; the strip ends at 748, which leaves two rows of background at the bottom.
    const Rect expected[] { { 0, 0, 1204, 750 }, { 0, 27, 1204, 699 }, { 0, 3, 1204, 21 }, { 2, 29, 1200, 397 },
                            { 3, 427, 1198, 67 }, { 2, 496, 1200, 227 }, { 0, 726, 1204, 22 }, { 5, 28, 1194, 695 } };

    for (size_t i = 0; i < std::size (closed); ++i)
        EXPECT_EQ (closed[i].second, expected[i]) << closed[i].first;
    EXPECT_EQ (m.getBottomShadowRadius(), 18);

    // The bottom panel gives up width for the modulation panel: it now ends at 2 + 660 = 662, and
    // the other spans 668 to 1198.
    m.showModPanel (3);
    EXPECT_EQ (m.getBottomPanel().getBounds(), Rect (2, 496, 660, 227));
    EXPECT_EQ (m.getBtmModPanel().getBounds(), Rect (668, 498, 530, 222));
    EXPECT_EQ (m.getBtmModPanel().getParentComponent(), &m);
    EXPECT_EQ (m.getBtmModPanel().getPage(), 3);
    EXPECT_EQ ((int) f.processor->uiStateTree["btmmodpanel"], 3);

    m.hideModPanel();
    EXPECT_EQ (m.getBottomPanel().getBounds(), Rect (2, 496, 1200, 227));
    EXPECT_EQ (m.getBtmModPanel().getParentComponent(), nullptr);
    // Hiding stores -1 and does not remove the property; the reopen test below expects a stored -1
    // to stay closed.
    EXPECT_EQ ((int) f.processor->uiStateTree["btmmodpanel"], -1);
}

TEST (MainPanel, TheBrowserCoversTheMiddleAreasOnly)
{
    EditorFixture f;
    auto& m = *f.editor->getMainPanel();
    auto* browser = m.getPresetBrowser();
    // The modulation panel is opened first so that the stacking check further down has something
    // for the browser to cover.
    m.showModPanel (1);
    EXPECT_EQ (browser->getParentComponent(), nullptr) << "hidden at start";

    // The same handler both shows and hides the browser, and only the toggle state differs, so the
    // state must be set before the call. No notification is sent, because the handler is called by
    // hand.
    m.getMenuPanel().browserButton.setToggleState (true, juce::dontSendNotification);
    m.presetBrowserButtonClicked();
    EXPECT_EQ (browser->getParentComponent(), &m);
    EXPECT_TRUE (browser->isVisible() && browser->isEnabled());
    EXPECT_EQ (browser->getBounds(), Rect (5, 28, 1194, 695));
    // JUCE paints children in index order, so the higher index lies on top.
    EXPECT_GT (m.getIndexOfChildComponent (browser), m.getIndexOfChildComponent (&m.getBtmModPanel()))
        << "the modulation panel lies underneath";

    const std::pair<const char*, juce::Component*> others[] {
        { "upper panel", &m.getUpperPanel() }, { "strip", &m.getModSrcPanel() }, { "bottom panel", &m.getBottomPanel() },
        { "top menu bar", &m.getMenuPanel() }, { "tooltip strip", &m.getTooltipPanel() },
        { "modulation panel", &m.getBtmModPanel() } };
    // Same order as the table above. The modulation panel stays visible although the browser
    // covers it; the three middle areas are hidden.
    const bool visibleWithBrowser[] { false, false, false, true, true, true };

    for (size_t i = 0; i < std::size (others); ++i)
        EXPECT_EQ (others[i].second->isVisible(), visibleWithBrowser[i]) << others[i].first;

    m.getMenuPanel().browserButton.setToggleState (false, juce::dontSendNotification);
    m.presetBrowserButtonClicked();
    EXPECT_EQ (browser->getParentComponent(), nullptr);
    EXPECT_FALSE (browser->isEnabled());
    for (const auto& [name, child] : others)
        EXPECT_TRUE (child->isVisible()) << name;
}

TEST (MainPanel, ReopensTheModulationPanelOnTheStoredSourceOnly)
{
    struct Case { juce::var stored; int shown; };
    // Sources 0 to 4 open and 5 is the first one refused. A plain integer conversion would turn
    // "abc" into 0 and "3x" into 3, both valid sources, so those rows fail unless the whole text
    // is checked.
    const Case cases[] {
        { 3, 3 }, { 0, 0 }, { 4, 4 }, { "2", 2 },     // a restored state carries text
        { juce::var(), -1 }, { -1, -1 },
        { 5, -1 }, { 42, -1 }, { -7, -1 }, { "abc", -1 }, { "", -1 }, { "3x", -1 },   // damaged: closed
    };

    for (const auto& c : cases)
    {
        auto f = editorWithStoredModPanel (c.stored);
        auto& m = *f.editor->getMainPanel();
        EXPECT_FALSE (m.isModPanelShown()) << "not before the delay";
        // An opening can be polled for and ends the wait early. That nothing opens is only proven
        // once the full delay has passed.
        if (c.shown >= 0)
            EditorFixture::pumpUntil ([&m] { return m.isModPanelShown(); });
        else
            EXPECT_TRUE (EditorFixture::pumpPastTimers (Vantor_MainPanel::reopenDelayMs)) << "the reopen is due by now";

        EXPECT_EQ (m.isModPanelShown(), c.shown >= 0) << c.stored.toString();
        if (c.shown >= 0)
        {
            EXPECT_EQ (m.getBtmModPanel().getPage(), c.shown);
            EXPECT_EQ (m.getBottomPanel().getWidth(), 660);
        }
        else
        {
            EXPECT_EQ (m.getBottomPanel().getWidth(), 1200) << c.stored.toString();
        }
    }
}

// The reopen still pending when the editor closes does nothing once it falls due. The state is
// changed after the close to a source written as text (as a restore brings it), which a reopen
// that still ran would read and store back as a number: nothing may touch it.
TEST (MainPanel, AnEditorClosedBeforeTheReopenLeavesNothingBehind)
{
    // A valid source is stored so that a reopen really is pending, and the editor is closed
    // without running the message loop in between. The processor lives on in the fixture.
    auto f = editorWithStoredModPanel (2);
    f.closeEditor();

    struct Writes : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { changed.add (id.toString()); }
        juce::StringArray changed;
    } writes;
    auto& uiState = f.processor->uiStateTree;
    // Written before the listener is attached, so the test's own change is not recorded.
    uiState.setProperty ("btmmodpanel", " 3", nullptr);
    uiState.addListener (&writes);
    EXPECT_TRUE (EditorFixture::pumpPastTimers (Vantor_MainPanel::reopenDelayMs)) << "the reopen is due by now";
    // The tree belongs to the fixture, which outlives the local listener, so the listener must be
    // taken off before it is destroyed.
    uiState.removeListener (&writes);

    EXPECT_TRUE (writes.changed.isEmpty()) << "the closed editor's reopen wrote " << writes.changed.joinIntoString (", ");
    // The leading space makes a rewrite visible: even the same source stored back as a number
    // would read "3".
    EXPECT_EQ (uiState["btmmodpanel"].toString(), " 3") << "the stored source is kept for the next editor";
}

TEST (MainPanel, BackgroundAndBodyShowTheSchemesFirstTwoRoles)
{
    for (const int scheme : { 0, 7 })
    {
        EditorFixture f ([scheme] (VantorAudioProcessor& p) { p.skinMode = scheme; });
        auto& m = *f.editor->getMainPanel();
        ASSERT_EQ (m.skinMode, scheme);
        // If both roles had one colour, the pixel checks could not tell background from body.
        ASSERT_NE (role (0, scheme), role (1, scheme));
        const auto image = guitest::snapshot (m);

        // Above the bar and below the tooltip strip the background shows; between them the body.
        EXPECT_TRUE (guitest::pixelIs (image, 600, 1, role (0, scheme))) << scheme;
        // The tooltip strip covers rows 726 to 747, so row 748 is the first one below it.
        EXPECT_TRUE (guitest::pixelIs (image, 1, 748, role (0, scheme))) << scheme;
        // The upper panel starts at x = 2, which leaves column 1 to the body.
        EXPECT_TRUE (guitest::pixelIs (image, 1, 300, role (1, scheme))) << scheme;   // beside the upper panel
        EXPECT_TRUE (guitest::pixelIs (image, 1, 600, role (1, scheme))) << scheme;
        // The modulation-source strip ends at 3 + 1198 = 1201, so column 1202 is just to its
        // right.
        EXPECT_TRUE (guitest::pixelIs (image, 1202, 460, role (1, scheme))) << scheme;
    }
}

TEST (MainPanel, ColorMappingReachesEveryNamedChild)
{
    EditorFixture f;
    auto& m = *f.editor->getMainPanel();
    const int scheme = 7;
    ASSERT_NE (role (1, scheme), role (1, 0));

    // A colour no role has, so every recolouring shows, also of a role all schemes share.
    const juce::Colour unset (0x01020304);
    struct Child { const char* name; ZuGuiBase& panel; int role; };
    const Child children[] {
        { "upper panel", m.getUpperPanel(), 1 }, { "bottom panel", m.getBottomPanel(), 1 },
        { "modulation-source strip", m.getModSrcPanel(), 1 }, { "top menu bar", m.getMenuPanel(), 0 },
        { "tooltip strip", m.getTooltipPanel(), 0 },    // recoloured through updateCompColor
    };
    for (const auto& c : children)
        c.panel.baseColor = unset;
    m.baseColor = unset;
    m.getBackground().setColour (unset);

    // Setting skinMode alone recolours nothing that is checked here; colorMapping takes the scheme
    // from it and hands it on to the children, so it has to be set first.
    m.skinMode = scheme;
    m.colorMapping();

    EXPECT_EQ (m.baseColor, role (0, scheme));
    EXPECT_EQ (m.getBackground().getColour(), role (0, scheme));
    for (const auto& c : children)
    {
        EXPECT_EQ (c.panel.skinMode, scheme) << c.name;
        EXPECT_EQ (c.panel.baseColor, c.role < 0 ? unset : role (c.role, scheme)) << c.name;
    }
    EXPECT_EQ (m.getBtmModPanel().skinMode, scheme);

    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (m), 1, 300, role (1, scheme))) << "the body follows";
}

TEST (MainPanel, ASchemeChangeRecoloursTheMacroNames)
{
    EditorFixture f;
    auto& macros = *f.editor->getMainPanel()->getModSrcPanel().getMacroPanel();
    for (const int scheme : { 7, 12, 0 })
    {
        // The scheme entries count up from 100000035, so scheme 7 is chosen with 100000042. The
        // checks follow without running the message loop, so the labels must be recoloured before
        // this call returns.
        f.editor->menuItemSelected (100000035 + scheme);
        EXPECT_EQ (macros.skinMode, scheme);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (macros.getNameLabel (k).findColour (juce::Label::backgroundColourId), role (1, scheme))
                << "scheme " << scheme << " name " << k;
    }
}
