// Every kind of drag in the editor, made with the real pointer (XTest), leaves nothing behind
// once the button is let go: no window of the drag image or of its fade-out stays on the desktop,
// no image component stays in the editor, and the screen where the image went shows what the
// editor paints there (or, outside the editor, what was there before the drag). Each drag ends
// on a place that takes it, on a place that takes nothing and outside the editor's window, with
// the editor in a window of its own and embedded in a host's window.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/display/HostWindow.h"
#include "gui/display/RealInput.h"
#include "gui/EditorFixture.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/shell/Vantor_BottomPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "TemporaryHomeEnvironment.h"

#include <functional>
#include <ostream>
#include <set>

[[maybe_unused]] auto* const dragImageDisplayTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-drag-image-display-home"));

namespace
{
enum class Placement
{
    ownWindow,   // a window of its own on the desktop
    hostWindow   // inside a window that a host made and handed to the plug-in
};

void PrintTo (Placement placement, std::ostream* out) { *out << (placement == Placement::ownWindow ? "OwnWindow" : "InHostWindow"); }

enum class Destination
{
    target,    // a place that takes the drag
    nothing,   // a place in the editor that takes nothing
    outside    // off the editor's window, over the bare desktop
};

const char* nameOf (Destination d)
{
    return d == Destination::target ? "onto a target" : d == Destination::nothing ? "onto nothing" : "out of the window";
}

constexpr Destination allDestinations[] { Destination::target, Destination::nothing, Destination::outside };

bool isDragImagePart (juce::Component& c)
{
    // The framework's image and the copy its fade-out animation shows in its place.
    const juce::String type (typeid (c).name());
    return type.contains ("DragImageComponent") || type.contains ("ProxyComponent");
}

void findDragImageParts (juce::Component& parent, juce::StringArray& found)
{
    for (auto* child : parent.getChildren())
    {
        if (isDragImagePart (*child))
            found.add (typeid (*child).name());
        findDragImageParts (*child, found);
    }
}

class DragImageOnDisplay : public ::testing::TestWithParam<Placement>
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);

        f = std::make_unique<EditorFixture>();
        if (GetParam() == Placement::ownWindow)
        {
            displaytest::showActive (*f);
        }
        else
        {
            ASSERT_TRUE (displaytest::showInHostWindow (*f, host)) << "the host's window never opened or never had the focus";
        }
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return main().getModSrcPanel().isShowing(); }));
    }

    // The editor leaves the host's window before the window goes, as a host closes the editor
    // before it destroys the window it lent.
    void TearDown() override
    {
        if (f != nullptr && f->editor != nullptr && host == nullptr)
            f->editor->removeFromDesktop();
        f.reset();
        host.reset();
    }

    Vantor_MainPanel& main() const { return *f->editor->getMainPanel(); }
    Vantor_ModSrcPanel& strip() const { return main().getModSrcPanel(); }
    ModSrcUnit& tile (const char* code) const { return *strip().getTile (*ModSrcList::positionOf (code) + 1); }

    void showBottomPage (float page)
    {
        f->setAsHost ("bottomwndw_sel", f->parameter ("bottomwndw_sel").convertTo0to1 (page));
    }

    /** Where the editor lies on the X screen. */
    juce::Rectangle<int> editorOnScreen() const
    {
        const auto origin = input.screenPointOf (*f->editor, {});
        return origin.has_value() ? f->editor->getLocalBounds().withPosition (*origin) : juce::Rectangle<int>();
    }

    /** A point on the screen right of the editor's window, over the bare desktop. */
    juce::Point<int> outsideTheWindow() const
    {
        const auto e = editorOnScreen();
        return { e.getRight() + 150, e.getCentreY() };
    }

    /** Whether a drop at a point of `c` would reach no drop target at all. */
    bool takesNothing (juce::Component& c, juce::Point<int> local) const
    {
        for (auto* hit = f->editor->getComponentAt (f->editor->getLocalPoint (&c, local)); hit != nullptr;
             hit = hit->getParentComponent())
            if (dynamic_cast<juce::DragAndDropTarget*> (hit) != nullptr)
                return false;
        return true;
    }

    std::vector<juce::Component*> desktopWindows() const
    {
        std::vector<juce::Component*> windows;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            windows.push_back (desktop.getComponent (i));
        return windows;
    }

    /** Presses the real button on a point of `source`, holds it, carries it in steps to a point
        of the screen and lets go there, lingering long enough for the framework to look for an
        outside drop target. Returns the screen area the drag image covered on its way; fails
        the test when no drag started. */
    juce::Rectangle<int> drag (juce::Component& source, juce::Point<int> from, juce::Point<int> toOnScreen,
                               const std::function<bool()>& dragIsActive)
    {
        const auto windowsBefore = desktopWindows();
        const auto start = input.screenPointOf (source, from);
        if (! start.has_value() || ! input.pointAt (source, from))
        {
            ADD_FAILURE() << "the pointer never reached the drag source";
            return {};
        }

        input.pressButton();
        EditorFixture::pumpUntil ([&] { return source.isMouseButtonDown (true); }, 2000);
        EditorFixture::pump (150);   // held past the shortest press that starts a drag
        // A hand sets off with a small move on the source itself, where a drag may start.
        input.moveTo (*start + juce::Point<int> (2, 2));
        EditorFixture::pumpUntil (dragIsActive, 2000);

        juce::Rectangle<int> covered;
        const auto noteImage = [&]
        {
            for (auto* w : desktopWindows())
                if (std::find (windowsBefore.begin(), windowsBefore.end(), w) == windowsBefore.end() && w->isVisible())
                    covered = covered.isEmpty() ? w->getScreenBounds() : covered.getUnion (w->getScreenBounds());
        };

        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i)
        {
            input.moveTo (*start + (toOnScreen - *start) * i / steps);
            EditorFixture::pump (40);
            noteImage();
        }
        // Still over the end point: the drag has arrived there.
        EditorFixture::pump (900);
        noteImage();

        const bool started = dragIsActive();
        input.releaseButton();
        EditorFixture::pumpUntil ([&] { return ! source.isMouseButtonDown (true); }, 2000);
        if (! started)
            ADD_FAILURE() << "no drag started";
        if (covered.isEmpty())
            ADD_FAILURE() << "no drag image showed";
        return covered;
    }

    /** What is left of a drag, if anything: windows on the desktop that were not there before,
        image components in the editor, an active drag, and pixels on the screen inside `area`
        that differ from what the editor paints there (or, outside the editor, from `before`, a
        grab of the whole screen made before the drag). */
    juce::String remains (const std::vector<juce::Component*>& windowsBefore, juce::Rectangle<int> area,
                          const juce::Image& before, const std::function<bool()>& dragIsActive) const
    {
        juce::StringArray found;
        for (auto* w : desktopWindows())
            if (std::find (windowsBefore.begin(), windowsBefore.end(), w) == windowsBefore.end())
                found.add (juce::String ("a desktop window ") + typeid (*w).name() + (w->isVisible() ? " (visible)" : " (hidden)"));
        findDragImageParts (*f->editor, found);
        if (dragIsActive())
            found.add ("an active drag");

        const auto editorArea = editorOnScreen();
        const auto shown = input.grabScreen (area);
        const auto painted = f->editor->createComponentSnapshot (f->editor->getLocalBounds(), true, 1.0f);
        const juce::Image::BitmapData shownPixels (shown, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData paintedPixels (painted, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData beforePixels (before, juce::Image::BitmapData::readOnly);
        const auto screenBounds = before.getBounds();
        int differing = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const juce::Point<int> p (area.getX() + x, area.getY() + y);
                if (! editorArea.contains (p) && ! screenBounds.contains (p))
                    continue;
                const auto expected = editorArea.contains (p) ? paintedPixels.getPixelColour (p.x - editorArea.getX(), p.y - editorArea.getY())
                                                              : beforePixels.getPixelColour (p.x, p.y);
                const auto seen = shownPixels.getPixelColour (x, y);
                const auto channelGap = std::max ({ std::abs ((int) expected.getRed() - (int) seen.getRed()),
                                                    std::abs ((int) expected.getGreen() - (int) seen.getGreen()),
                                                    std::abs ((int) expected.getBlue() - (int) seen.getBlue()) });
                if (channelGap > 40)
                    ++differing;
            }
        // A stray pixel of a live display may differ between the grab and the snapshot; an
        // image left on the screen covers far more.
        if (differing * 100 > area.getWidth() * area.getHeight())
            found.add (juce::String (differing) + " of " + juce::String (area.getWidth() * area.getHeight())
                       + " pixels on the screen at " + area.toString() + " are not what lies there");
        return found.joinIntoString ("; ");
    }

    /** Drags from a point of `source` to each destination and checks after each drop that
        nothing of the drag is left. */
    void dragEverywhere (juce::Component& source, juce::Point<int> from, const std::function<juce::Point<int>(Destination)>& to,
                         const std::function<bool()>& dragIsActive)
    {
        for (const auto destination : allDestinations)
        {
            SCOPED_TRACE (nameOf (destination));
            ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! dragIsActive(); }));
            const auto windowsBefore = desktopWindows();
            const auto screen = input.grabScreen ({ 0, 0, 1600, 1000 });
            ASSERT_TRUE (screen.isValid());

            const auto covered = drag (source, from, to (destination), dragIsActive);
            ASSERT_FALSE (covered.isEmpty());

            juce::String left;
            const auto clean = EditorFixture::pumpUntil ([&]
            {
                left = remains (windowsBefore, covered.expanded (4), screen, dragIsActive);
                return left.isEmpty();
            }, 15000);
            EXPECT_TRUE (clean) << "left after the drop: " << left;
        }
    }

    RealInput input;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<EditorFixture> f;
};
} // namespace

TEST_P (DragImageOnDisplay, ModulationSourceDragsLeaveNothingBehind)
{
    auto& slot = main().getBottomPanel().keyboardPage.rangePortPanel.portPanel.knob.modKnobs[0];
    auto& bystander = tile ("ENV2").label;
    ASSERT_TRUE (slot.isShowing()) << "the keyboard page shows the portamento";
    const auto bystanderCentre = bystander.getLocalBounds().getCentre();
    ASSERT_TRUE (takesNothing (bystander, bystanderCentre));

    const auto to = [&] (Destination d)
    {
        if (d == Destination::target)
            return *input.screenPointOf (slot, slot.getLocalBounds().getCentre());
        if (d == Destination::nothing)
            return *input.screenPointOf (bystander, bystanderCentre);
        return outsideTheWindow();
    };

    struct Source { const char* name; juce::Component& item; juce::DragAndDropContainer& container; };
    auto& label = tile ("LFO1").label;
    auto& macro = strip().macroPanel.getKnobUnit (0).handle;
    auto& math = strip().mathPanel.getUnit (1).handle;
    for (const auto& s : { Source { "a source tile", label, label }, Source { "a macro handle", macro, macro },
                           Source { "a math handle", math, math } })
    {
        SCOPED_TRACE (s.name);
        ASSERT_TRUE (s.item.isShowing());
        dragEverywhere (s.item, s.item.getLocalBounds().getCentre(), to, [&] { return s.container.isDragAndDropActive(); });
    }
    EXPECT_GT (f->hostValue ("synth_port_modsrc1"), 0.0f) << "the drops onto the slot assigned a source";
}

TEST_P (DragImageOnDisplay, RackUnitDragsLeaveNothingBehind)
{
    struct Rack
    {
        const char* name;
        float page;
        std::function<juce::Array<ZuMidiFxPanelBase*>()> units;
        juce::DragAndDropContainer& container;
    };
    auto& midi = *main().getMidiFxRack()->getContentPanel();
    auto& audio = *main().getAudioFxRack()->getContentPanel();
    midi.addMidiFxItem (0, 0);
    midi.addMidiFxItem (1, 1);
    audio.addMidiFxItem (MenuItems::fxDelay, 0);
    audio.addMidiFxItem (MenuItems::fxSvf, 1);

    auto& bystander = tile ("ENV2").label;
    const auto bystanderCentre = bystander.getLocalBounds().getCentre();
    for (const auto& rack : { Rack { "the MIDI-effect rack", 1.0f, [&] { return midi.chain; }, midi },
                              Rack { "the audio-effect rack", 2.0f, [&] { return audio.units; }, audio } })
    {
        SCOPED_TRACE (rack.name);
        showBottomPage (rack.page);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return rack.units().size() == 2 && rack.units()[1]->isShowing(); }));
        ASSERT_TRUE (takesNothing (bystander, bystanderCentre));

        // The unit that sits first is dragged each time; a drop onto the other swaps them.
        const auto dragged = rack.units()[0];
        // A point of the header's grip that no button covers.
        const auto header = dragged->headerArea.toNearestInt();
        juce::Point<int> grip;
        for (int y = header.getY() + 2; y < header.getBottom() - dragged->menuButton.getHeight() && grip.isOrigin(); y += 2)
            if (f->editor->getComponentAt (f->editor->getLocalPoint (dragged, juce::Point<int> (header.getCentreX(), y))) == dragged)
                grip = { header.getCentreX(), y };
        ASSERT_FALSE (grip.isOrigin()) << "the header has a grip";
        const auto to = [&] (Destination d)
        {
            if (d == Destination::target)
            {
                auto* other = rack.units()[1];
                return *input.screenPointOf (*other, other->getLocalBounds().getCentre());
            }
            if (d == Destination::nothing)
                return *input.screenPointOf (bystander, bystanderCentre);
            return outsideTheWindow();
        };
        dragEverywhere (*dragged, grip, to, [&] { return rack.container.isDragAndDropActive(); });
        EXPECT_NE (rack.units()[0], dragged) << "the drop onto the other unit moved the dragged one";
    }
}

INSTANTIATE_TEST_SUITE_P (Placements, DragImageOnDisplay, ::testing::Values (Placement::ownWindow, Placement::hostWindow),
                          [] (const auto& paramInfo) { return paramInfo.param == Placement::ownWindow ? "OwnWindow" : "InHostWindow"; });
