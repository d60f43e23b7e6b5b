// The modulation-source strip in the real editor on a display, driven through the editor
// window's peer as the window system's mouse events arrive: hover, double click, the 80 ms press
// rule, the floating drag image and a drop of a source onto the portamento knob's first slot.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/shell/Vantor_BottomPanel.h"
#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "TemporaryHomeEnvironment.h"

#include <cstdlib>

// Processors read and write their settings file under HOME: the run gets a home of its own.
[[maybe_unused]] auto* const stripDisplayTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-strip-display-home"));

namespace
{
const juce::ModifierKeys leftDown { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys rightDown { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys noButton {};

/** The open popup-menu window inside `parent`, if there is one. */
juce::Component* findMenuWindow (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            return child;
    return nullptr;
}

class StripOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        f->editor->setTopLeftPosition (20, 20);
        f->editor->addToDesktop (0);
        f->editor->setVisible (true);
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return strip().isShowing() && f->editor->getPeer() != nullptr; }));
        ASSERT_TRUE (displaytest::awaitActive (*f->editor));
        // Event times run a minute ahead of the clock: the framework's own fake moves, stamped with
        // the clock, then never look like a press held longer than the test's events say, however
        // slowly a loaded machine runs the test.
        time = juce::Time::currentTimeMillis() + 60000;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (f != nullptr && f->editor != nullptr)
            f->editor->removeFromDesktop();
        f.reset();
    }

    Vantor_MainPanel& main() const { return *dynamic_cast<Vantor_MainPanel*> (&f->mainPanel()); }
    Vantor_ModSrcPanel& strip() const { return main().getModSrcPanel(); }
    static int number (const char* code) { return *ModSrcList::positionOf (code) + 1; }
    ModSrcUnit& tile (const char* code) const { return *strip().getTile (number (code)); }
    ZuModulatableKnob& portKnob() const { return main().getBottomPanel().keyboardPage.rangePortPanel.portPanel.knob; }

    /** A mouse event at a point of `c`, `dtMs` after the previous one, through the window's peer. */
    void mouse (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods, int dtMs = 20)
    {
        auto* peer = f->editor->getPeer();
        ASSERT_NE (peer, nullptr);
        time += dtMs;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, f->editor->getLocalPoint (&c, p),
                                mods, juce::MouseInputSource::defaultPressure, 0.0f, time);
        EditorFixture::pumpPosted();   // what the event posted is handled before the next
    }

    static juce::Point<float> centre (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    /** Desktop windows besides the editor that are showing: the floating drag image while one is up. */
    int otherShowingWindows() const
    {
        auto n = 0;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != f->editor.get() && c->isVisible())
                ++n;
        return n;
    }

    float source (const juce::String& id) const { return f->parameter (id).convertFrom0to1 (f->hostValue (id)); }

    std::unique_ptr<EditorFixture> f;
    juce::int64 time = 0;
};
} // namespace

TEST_F (StripOnDisplay, DraggingATileOntoThePortamentoSlotAssignsItsSourceAndShowsItsRing)
{
    f->setAsHost ("synth_port_moddep1", 0.95f);   // a deep slot, so its ring is wide
    auto& knob = portKnob();
    auto& slot = knob.modKnobs[0];
    auto& label = tile ("LFO1").label;
    ASSERT_TRUE (slot.isShowing()) << "the keyboard page shows the portamento";

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    const auto lfoGroup = theme->getEntry (1065);
    const auto pixelsInLfoColour = [&]
    {
        const auto image = guitest::snapshot (knob.slider);
        auto n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 200 && guitest::sameColour (image.getPixelAt (x, y), lfoGroup, 24))
                    ++n;
        return n;
    };
    const auto ringPixelsBefore = pixelsInLfoColour();

    mouse (label, centre (label), leftDown, 0);
    mouse (label, centre (label) + juce::Point<float> (2.0f, 2.0f), leftDown, 120);
    ASSERT_TRUE (label.isDragAndDropActive()) << "a press held past 80 ms starts the drag";
    EXPECT_EQ (label.getCurrentDragDescription().toString(), "LFO1");
    EXPECT_EQ (otherShowingWindows(), 1) << "the drag image floats as its own window";

    // Over to the slot in a few steps, as a hand moves, and let go.
    const auto target = slot.getLocalBounds().getCentre().toFloat();
    const auto start = slot.getLocalPoint (&label, centre (label));
    for (const float t : { 0.25f, 0.5f, 0.75f, 1.0f })
        mouse (slot, start + (target - start) * t, leftDown);
    mouse (slot, target, noButton);

    EXPECT_EQ (source ("synth_port_modsrc1"), (float) number ("LFO1"));
    EXPECT_NEAR (f->hostValue ("synth_port_moddep1"), 0.95f, 1e-4f) << "a drop keeps the depth";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return otherShowingWindows() == 0 && ! label.isDragAndDropActive(); }))
        << "the drag image vanishes after the drop";

    // The knob draws the slot's ring in the LFO group's colour.
    EXPECT_EQ (knob.slider.getProperties()["mod1trkcolor"].toString(), lfoGroup.toString());
    EXPECT_EQ (slot.modKnob.getProperties()["modsrc"].toString(), "1");
    EXPECT_GT (pixelsInLfoColour(), ringPixelsBefore + 20) << "the ring is drawn in the source's colour";

    // The editor closes cleanly straight after a drag: no window or drag left behind.
    f->editor->removeFromDesktop();
    f->closeEditor();
    EditorFixture::pumpUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_EQ (source ("synth_port_modsrc1"), (float) number ("LFO1")) << "the assignment outlives the editor";
}

TEST_F (StripOnDisplay, OnlyAPressLongerThanEightyMillisecondsStartsADrag)
{
    auto& label = tile ("ENV2").label;
    mouse (label, centre (label), leftDown, 0);
    mouse (label, centre (label) + juce::Point<float> (3.0f, 0.0f), leftDown, 40);
    mouse (label, centre (label) + juce::Point<float> (6.0f, 0.0f), leftDown, 30);
    EXPECT_FALSE (label.isDragAndDropActive()) << "70 ms: still a click";
    EXPECT_EQ (otherShowingWindows(), 0);

    mouse (label, centre (label) + juce::Point<float> (8.0f, 0.0f), leftDown, 30);
    EXPECT_TRUE (label.isDragAndDropActive()) << "100 ms: a drag";

    // Let go over no slot: nothing is assigned and the image goes away.
    mouse (label, centre (label), noButton);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return otherShowingWindows() == 0 && ! label.isDragAndDropActive(); }));
    EXPECT_EQ (source ("synth_port_modsrc1"), 0.0f);
}

TEST_F (StripOnDisplay, HoverHighlightsTheSourceAndADoubleClickSwitchesTheGenerator)
{
    auto& unit = tile ("LFO2");
    auto& label = unit.label;
    auto& highlight = f->editor->getModSrcHighlightValue();

    mouse (label, centre (label), noButton);
    EXPECT_EQ (highlight.toString(), "LFO2");
    mouse (strip(), { 1.0f, 1.0f }, noButton);
    EXPECT_EQ (highlight.toString(), "off");

    const bool before = f->hostValue ("lfo2_onoff") > 0.5f;
    for (int click = 0; click < 2; ++click)
    {
        mouse (label, centre (label), leftDown, 60);
        mouse (label, centre (label), noButton, 30);
    }
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return (f->hostValue ("lfo2_onoff") > 0.5f) != before; }))
        << "a double click on the name switches the generator";
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return unit.isActive() != before; })) << "and the tile follows";
    EXPECT_FALSE (label.isDragAndDropActive());
}

TEST_F (StripOnDisplay, ARightButtonDragOnPressureOrWheelOpensTheSourceMenu)
{
    struct Case { const char* code; const char* setting; };
    for (const auto& c : { Case { "PS", "settings_modsrc1" }, Case { "MW", "settings_modsrc2" } })
    {
        SCOPED_TRACE (c.code);
        auto& label = tile (c.code).label;
        mouse (label, centre (label), rightDown, 200);
        mouse (label, centre (label) + juce::Point<float> (3.0f, 0.0f), rightDown, 120);
        EXPECT_FALSE (label.isDragAndDropActive()) << "a right-button drag carries no source";

        juce::Component* menu = nullptr;
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return (menu = findMenuWindow (*f->editor)) != nullptr; }));
        mouse (label, centre (label), noButton);

        // Second item: the arpeggiator's mod unit takes the place of the MIDI source.
        menu = findMenuWindow (*f->editor);
        ASSERT_NE (menu, nullptr) << "the menu stays open after the button is let go";
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return f->hostValue (c.setting) > 0.5f; }));
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return findMenuWindow (*f->editor) == nullptr; }));
    }
}

TEST_F (StripOnDisplay, MacroAndMathHandlesStartTheirDragOnTheFirstMove)
{
    auto& macros = strip().macroPanel;
    auto& maths = strip().mathPanel;
    for (auto* handle : { &macros.getKnobUnit (0).handle, &macros.getButtonUnit (1).handle, &maths.getUnit (0).handle,
                          &maths.getUnit (1).handle })
    {
        SCOPED_TRACE (handle->sourceId);
        ASSERT_TRUE (handle->isShowing());
        // Apart from the last handle's release by more than a double-click time.
        mouse (*handle, centre (*handle), leftDown, 600);
        mouse (*handle, centre (*handle) + juce::Point<float> (3.0f, 0.0f), leftDown, 1);
        EXPECT_TRUE (handle->isDragAndDropActive()) << "a press moved 1 ms later is already a drag";
        EXPECT_EQ (handle->getCurrentDragDescription().toString(), handle->sourceId);

        mouse (*handle, centre (*handle), noButton);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return otherShowingWindows() == 0 && ! handle->isDragAndDropActive(); }));
    }
    EXPECT_EQ (source ("synth_port_modsrc1"), 0.0f);
}
