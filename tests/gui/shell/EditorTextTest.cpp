// Every text of the editor as a musician meets it: each page and panel opened in turn and painted
// through the text probe, which reports text cut short or squeezed out of shape, and text too
// faint against what it is drawn on, in every colour scheme.
#include "gui/EditorFixture.h"
#include "gui/TextProbe.h"
#include "gui/shell/Vantor_BtmModPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"

#include <functional>
#include <set>

namespace
{
constexpr float minSqueeze = 0.75f;    // below this a caption reads as crammed
constexpr double minContrast = 3.0;

/** One view of the editor: what to open, and which components to paint for it. */
struct View
{
    std::string name;
    std::function<std::vector<juce::Component*> (EditorFixture&)> open;
};

void setPlain (EditorFixture& f, const juce::String& id, float plain)
{
    f.setAsHost (id, f.parameter (id).convertTo0to1 (plain));
}

std::vector<juce::Component*> wholeEditor (EditorFixture& f)
{
    // Whatever the change posted (layouts, refreshes) has been handled before the text is read.
    EXPECT_TRUE (EditorFixture::pumpPosted());
    return { f.editor.get() };
}

std::vector<View> views()
{
    std::vector<View> v;
    for (int section = 0; section < 6; ++section)
        v.push_back ({ "oscillator section " + std::to_string (section), [section] (EditorFixture& f)
                       {
                           // The upper panel lays its sections out again a moment after the
                           // change: probe the layout the musician sees, not the one before.
                           setPlain (f, "oscmode", (float) section);
                           auto& osc = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel();
                           EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return osc.getOscMode() == section && ! osc.isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
                           return wholeEditor (f);
                       } });

    // The racks' pages as a new patch shows them: units scrolled half out of view would read as cut.
    for (int page = 0; page < 4; ++page)
        v.push_back ({ "bottom page " + std::to_string (page), [page] (EditorFixture& f)
                       {
                           auto& m = *f.editor->getMainPanel();
                           f.processor->midiFxTree.setProperty ("midifx_order", "", nullptr);
                           m.getMidiFxRack()->getContentPanel()->recallMidiFxState (true);
                           m.getAudioFxRack()->getContentPanel()->deleteAll();
                           setPlain (f, "bottomwndw_sel", (float) page);
                           EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return m.getBottomPanel().pageTabs.getCurrentTabIndex() == page; }));
                           return wholeEditor (f);
                       } });

    for (int source = 0; source < Vantor_MainPanel::numModSources; ++source)
    {
        v.push_back ({ "docked modulation editor " + std::to_string (source), [source] (EditorFixture& f)
                       {
                           f.editor->getMainPanel()->closeModFloatWndw();
                           f.editor->getMainPanel()->showModPanel (source);
                           return wholeEditor (f);
                       } });
        v.push_back ({ "floating modulation editor " + std::to_string (source), [source] (EditorFixture& f)
                       {
                           auto& m = *f.editor->getMainPanel();
                           m.hideModPanel();
                           m.closeModFloatWndw();
                           m.getModSrcPanel().openModFloatWndw (source);
                           return wholeEditor (f);
                       } });
    }

    v.push_back ({ "MIDI effect units", [] (EditorFixture& f)
                   {
                       setPlain (f, "bottomwndw_sel", 1.0f);
                       auto& rack = *f.editor->getMainPanel()->getMidiFxRack()->getContentPanel();
                       f.processor->midiFxTree.setProperty ("midifx_order", "MIDIFX:10 20 30 40 50 60 70 80", nullptr);
                       rack.recallMidiFxState (true);
                       EditorFixture::pumpUntil ([&] { return rack.chain.size() == 8; });
                       EXPECT_TRUE (EditorFixture::pumpPosted());
                       std::vector<juce::Component*> units;
                       for (auto* u : rack.chain)
                           units.push_back (u);
                       EXPECT_EQ (units.size(), 8u);
                       return units;
                   } });

    v.push_back ({ "audio effect units", [] (EditorFixture& f)
                   {
                       setPlain (f, "bottomwndw_sel", 2.0f);
                       auto& rack = *f.editor->getMainPanel()->getAudioFxRack()->getContentPanel();
                       rack.deleteAll();
                       for (int type = ZuRackFX_RackContentPanel::firstTypeId; type <= ZuRackFX_RackContentPanel::lastTypeId; ++type)
                           rack.addMidiFxItem ((MenuItems) type, rack.units.size());
                       EditorFixture::pumpUntil ([&] { return rack.units.size() == 25; });
                       EXPECT_TRUE (EditorFixture::pumpPosted());
                       std::vector<juce::Component*> units;
                       for (auto* u : rack.units)
                           units.push_back (u);
                       EXPECT_EQ (units.size(), 25u);
                       return units;
                   } });
    return v;
}

/** Every control in the tree that shows, children first. */
void forEachShowing (juce::Component& c, const std::function<void (juce::Component&)>& visit)
{
    for (auto* child : c.getChildren())
        if (child->isVisible())
            forEachShowing (*child, visit);
    visit (c);
}

/** Each menu shows its widest item while the text is recorded: every item must read once chosen. */
struct WidestItemsShown
{
    explicit WidestItemsShown (juce::Component& root)
    {
        forEachShowing (root, [this] (juce::Component& c)
        {
            auto* box = dynamic_cast<juce::ComboBox*> (&c);
            if (box == nullptr || box->getNumItems() == 0)
                return;
            juce::Font font;
            for (auto* child : box->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    font = label->getFont();
            int widest = 0;
            for (int i = 1; i < box->getNumItems(); ++i)
                if (font.getStringWidthFloat (box->getItemText (i)) > font.getStringWidthFloat (box->getItemText (widest)))
                    widest = i;
            chosen.push_back ({ box, box->getSelectedId() });
            box->setSelectedItemIndex (widest, juce::dontSendNotification);
        });
    }

    ~WidestItemsShown()
    {
        for (auto [box, id] : chosen)
            box->setSelectedId (id, juce::dontSendNotification);
    }

    std::vector<std::pair<juce::ComboBox*, int>> chosen;
};

/** Runs check over the text of every view. */
void forEachLine (EditorFixture& f, const std::vector<View>& list,
                  const std::function<void (const std::string&, const textprobe::Line&)>& check)
{
    for (const auto& view : list)
        for (auto* root : view.open (f))
        {
            const WidestItemsShown widest (*root);
            for (const auto& line : textprobe::paintAndRecord (*root))
                check (view.name, line);
        }
}

/** Controls that reach out of their parent, which cuts them off. */
void forEachCutControl (EditorFixture& f, const std::vector<View>& list,
                        const std::function<void (const std::string&, juce::Component&)>& report)
{
    for (const auto& view : list)
        for (auto* root : view.open (f))
            forEachShowing (*root, [&] (juce::Component& c)
            {
                // Rotated captions are placed through their transform, and a pixel over is the
                // framework's own tab-bar rounding.
                const bool control = dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::Label*> (&c) != nullptr
                                  || dynamic_cast<juce::ComboBox*> (&c) != nullptr;
                if (control && &c != root && c.getParentComponent() != nullptr && ! c.getBounds().isEmpty() && ! c.isTransformed()
                    && ! c.getParentComponent()->getLocalBounds().expanded (1).contains (c.getBounds()))
                    report (view.name, c);
            });
}

std::string where (const std::string& view, const textprobe::Line& l)
{
    return view + ": \"" + textprobe::ownText (l.owner).toStdString() + "\" in " + l.ownerPath.toStdString()
         + " [" + typeid (l.owner->getLookAndFeel()).name() + "] ink " + l.ink.toString().toStdString()
         + " owner " + l.ownerArea.toString().toStdString();
}
} // namespace

TEST (EditorText, NothingIsCutOrCrammedOnAnyPageAtFullAndHalfScale)
{
    EditorFixture f;
    std::set<std::string> faults;
    forEachLine (f, views(), [&] (const std::string& view, const textprobe::Line& l)
    {
        if (textprobe::isCut (l, minSqueeze))
            faults.insert (where (view, l) + " (dots " + std::to_string (l.trailingDots) + ", squeeze "
                           + std::to_string (l.squeeze) + ", outside " + std::to_string (l.outside) + ")");
    });

    // The main page alone at half size.
    f.editor->getMainPanel()->closeModFloatWndw();
    f.editor->getMainPanel()->hideModPanel();
    f.editor->menuItemSelected (100000019);   // 50 %
    EditorFixture::pumpUntil ([&] { return f.editor->getWidth() == 602; });
    ASSERT_EQ (f.editor->getWidth(), 602);
    forEachLine (f, { views()[0], views()[6] }, [&] (const std::string& view, const textprobe::Line& l)
    {
        if (textprobe::isCut (l, minSqueeze))
            faults.insert ("at 50 % " + where (view, l) + " (dots " + std::to_string (l.trailingDots) + ", squeeze "
                           + std::to_string (l.squeeze) + ", outside " + std::to_string (l.outside) + ")");
    });

    forEachCutControl (f, views(), [&] (const std::string& view, juce::Component& c)
    {
        faults.insert (view + ": " + textprobe::describe (c, f.editor.get()).toStdString() + " at "
                       + c.getBounds().toString().toStdString() + " reaches out of its parent's "
                       + c.getParentComponent()->getLocalBounds().toString().toStdString());
    });

    for (const auto& fault : faults)
        ADD_FAILURE() << fault;
}

TEST (EditorText, EveryTextReadsInEveryScheme)
{
    EditorFixture f;
    const auto list = views();
    std::set<std::string> faults;
    for (int scheme = 0; scheme < Vantor_ColorTheme::numSchemes; ++scheme)
    {
        f.editor->menuItemSelected (100000035 + scheme);
        forEachLine (f, list, [&] (const std::string& view, const textprobe::Line& l)
        {
            if (! l.solidInk || l.owner == nullptr || ! l.owner->isEnabled() || ! l.background.isOpaque())
                return;   // a disabled control is dimmed on purpose; over nothing there is nothing to read against
            if (const auto c = l.inkContrast(); c < minContrast)
                faults.insert ("scheme " + std::to_string (scheme) + " " + where (view, l) + ": "
                               + l.colour.toDisplayString (true).toStdString() + " on "
                               + l.background.toDisplayString (true).toStdString() + " contrast "
                               + juce::String (c, 2).toStdString());
        });
    }

    for (const auto& fault : faults)
        ADD_FAILURE() << fault;
}
