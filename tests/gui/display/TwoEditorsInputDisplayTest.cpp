// Two instances in one process, each editor in a host's window of its own, side by side, as a
// host shows two tracks' plug-ins. Both editors share one copy of the framework: one list of
// desktop windows, one stack of modal components, one mouse. Whatever one editor (B) has open,
// a drag, a wheel turn or a typed name made over the other editor's window (A) acts on A and
// never on B: a form, call-out, menu or chooser left open in B closes, as a click outside it
// closes it in a single editor. Real input through the X server throughout.

#include "gui/display/DisplayRequirement.h"
#include "DisplayTestKit.h"
#include "HostWindow.h"
#include "RealInput.h"
#include "TemporaryHomeEnvironment.h"
#include "fx/ZuRackFxModels.h"
#include "gui/browser/ZuPresetManager2.h"
#include "gui/foundation/MidiLearnRightClick.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/modulation/Vantor_MacroPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/shell/Vantor_TooltipPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/voice/Vantor_FilterPanel.h"

#include <ostream>
#include <string>
#include <vector>

[[maybe_unused]] auto* const twoEditorsTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-two-editors-home"));

namespace
{
// Small enough for two editors side by side on the test screen (1600 x 1000).
constexpr float editorScale = 0.55f;
constexpr int hostTop = 80, firstHostLeft = 20, hostGap = 60;
const juce::String resonanceId = "synth_filter1_reso";

/** What editor B has open while the musician works in editor A. */
enum class OpenInB
{
    nothing,
    saveAsForm,        // the preset's name/author form
    editWindow,        // the preset browser's Edit window
    midiLearnCallOut,  // a knob's right-click learn window
    mainMenu,
    presetChooser,     // the preset's Save As file chooser
    rackChooser,       // the audio rack's "Save as..." chooser
    floatingWindow,    // the floating modulation window
    messageWindow
};

const char* nameOf (OpenInB o)
{
    switch (o)
    {
        case OpenInB::nothing:          return "Nothing";
        case OpenInB::saveAsForm:       return "SaveAsForm";
        case OpenInB::editWindow:       return "EditWindow";
        case OpenInB::midiLearnCallOut: return "MidiLearnCallOut";
        case OpenInB::mainMenu:         return "MainMenu";
        case OpenInB::presetChooser:    return "PresetChooser";
        case OpenInB::rackChooser:      return "RackChooser";
        case OpenInB::floatingWindow:   return "FloatingWindow";
        case OpenInB::messageWindow:    return "MessageWindow";
    }
    return "?";
}
void PrintTo (OpenInB o, std::ostream* out) { *out << nameOf (o); }

/** A click outside an open menu may do no more than close it, as in a single editor: the menu
    may have taken the press for its own closing before the other editor's window got it. */
bool mayOnlyClose (OpenInB o) { return o == OpenInB::mainMenu; }

/** What of an instance the musician's input can change: every parameter and the macro names. */
struct InstanceState
{
    std::vector<float> parameters;
    juce::StringArray macroNames;

    bool operator== (const InstanceState& other) const { return parameters == other.parameters && macroNames == other.macroNames; }

    /** The ids of the parameters that differ from `before`, and the macro names. */
    juce::String differencesFrom (const InstanceState& before, juce::AudioProcessor& processor) const
    {
        juce::StringArray changed;
        const auto& params = processor.getParameters();
        for (size_t i = 0; i < parameters.size() && i < before.parameters.size(); ++i)
            if (parameters[i] != before.parameters[i])
                if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[(int) i]))
                    changed.add (p->paramID);
        if (macroNames != before.macroNames)
            changed.add ("macro names [" + before.macroNames.joinIntoString (", ") + "] -> [" + macroNames.joinIntoString (", ") + "]");
        return changed.isEmpty() ? juce::String ("nothing") : changed.joinIntoString (", ");
    }
};

struct Instance
{
    std::unique_ptr<EditorFixture> fixture;
    std::unique_ptr<HostWindow> host;

    VantorAudioProcessorEditor& editor() { return *fixture->editor; }
    Vantor_MainPanel& main() { return *editor().getMainPanel(); }
    juce::Slider& resonanceKnob() { return main().getUpperPanel().getFilterPanel().strip1.resoKnob.slider; }
    juce::Label& macroName() { return main().getModSrcPanel().getMacroPanel()->getNameLabel (0); }
    juce::String tipShown() { return main().getTooltipPanel().getTooltipText().getText(); }

    InstanceState state()
    {
        InstanceState s;
        for (auto* p : fixture->processor->getParameters())
            s.parameters.push_back (p->getValue());
        for (int k = 0; k < 4; ++k)
            s.macroNames.add (main().getModSrcPanel().getMacroPanel()->getNameLabel (k).getText());
        return s;
    }
};

class TwoEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();
        VANTOR_REQUIRE_XTEST (input);
        auto left = firstHostLeft;
        for (auto* instance : { &a, &b })
        {
            instance->fixture = std::make_unique<EditorFixture> ([] (VantorAudioProcessor& p) { p.scaleFactor = editorScale; });
            ASSERT_TRUE (displaytest::showInHostWindow (*instance->fixture, instance->host, juce::Point<int> (left, hostTop)))
                << "a host's window never opened or never had the focus";
            left += instance->editor().getWidth() + hostGap;
        }
        // Both windows placed where asked, side by side.
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] {
            const auto areaA = a.host->screenArea(), areaB = b.host->screenArea();
            return ! areaA.isEmpty() && ! areaB.isEmpty() && areaA.getRight() < areaB.getX();
        })) << "the hosts' windows are not side by side: " << a.host->screenArea().toString() << " and " << b.host->screenArea().toString();
    }

    // Each editor leaves its host's window before the window goes, as a host closes it.
    void TearDown() override
    {
        for (auto* instance : { &b, &a })
        {
            instance->fixture.reset();
            instance->host.reset();
        }
    }

    /** Opens `what` in B, as its controls open it, and waits until it shows. */
    void open (OpenInB what)
    {
        auto& editor = b.editor();
        // A has nothing open: whatever modal thing shows is B's.
        const auto modalInB = [] {
            for (int i = juce::Component::getNumCurrentlyModalComponents(); --i >= 0;)
                if (auto* c = juce::Component::getCurrentlyModalComponent (i); c != nullptr && c->isShowing())
                    return true;
            return false;
        };

        switch (what)
        {
            case OpenInB::nothing:
                return;
            case OpenInB::saveAsForm:
                editor.savePreset (1);
                break;
            case OpenInB::editWindow:
                // The window opens over the browser, which shows first.
                b.main().getMenuPanel().browserButton.triggerClick();
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return b.main().getPresetBrowser()->isShowing(); }));
                b.main().getPresetBrowser()->openPresetEditWndw();
                break;
            case OpenInB::midiLearnCallOut:
                ASSERT_NE (MidiLearnRightClick::open (b.resonanceKnob(), resonanceId), nullptr);
                break;
            case OpenInB::mainMenu:
                editor.openPluginMenu (nullptr);
                break;
            case OpenInB::presetChooser:
                editor.callOutFromSaveWndw (0);
                break;
            case OpenInB::rackChooser:
                displaytest::chooseAudioRackMenuItem (*b.fixture, ZuRackFx_MainPanel::saveAsId);
                break;
            case OpenInB::floatingWindow:
                b.main().getModSrcPanel().openModFloatWndw (1);
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return b.main().getModSrcPanel().isFloatWindowShown(); }));
                return;
            case OpenInB::messageWindow:
                editor.openMessageWndw ("A notice", "It stays while the other editor is used.");
                ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return editor.getMessageWindow() != nullptr; }));
                return;
        }
        ASSERT_TRUE (EditorFixture::pumpUntil (modalInB)) << nameOf (what) << " never showed in B";
    }

    /** A drag with the real mouse over A's resonance knob, upwards, all in one go. The pointer
        is placed by the screen alone: where the framework thinks it is, is what is tested. */
    void dragInA()
    {
        auto& knob = a.resonanceKnob();
        const auto start = input.screenPointOf (knob, knob.getLocalBounds().getCentre());
        ASSERT_TRUE (start.has_value());
        input.moveTo (*start);
        ASSERT_TRUE (EditorFixture::pumpPosted());
        EditorFixture::pump (100);
        input.pressButton();
        for (int i = 1; i <= 6; ++i)
        {
            input.moveTo (*start + juce::Point<int> (0, -12 * i));
            EditorFixture::pump (15);
        }
        input.releaseButton();
        input.waitForServer();
        ASSERT_TRUE (EditorFixture::pumpPosted());
        EditorFixture::pump (200);
    }

    /** Clicks A's first macro name (one click edits it), types a name and Return. */
    void typeNameInA (const juce::String& name)
    {
        auto& label = a.macroName();
        const auto at = input.screenPointOf (label, label.getLocalBounds().getCentre());
        ASSERT_TRUE (at.has_value());
        input.moveTo (*at);
        EditorFixture::pump (100);
        input.pressButton();
        input.releaseButton();
        input.waitForServer();
        // Typed only once a field took the click (in either editor), as a user types once a
        // caret shows.
        EditorFixture::pumpUntil ([this] { return a.macroName().isBeingEdited() || b.macroName().isBeingEdited(); }, 3000);
        EditorFixture::pump (100);
        input.type (name);
        input.press (RealInput::Key::returnKey);
        input.waitForServer();
        ASSERT_TRUE (EditorFixture::pumpPosted());
        EditorFixture::pump (200);
    }

    RealInput input;
    Instance a, b;
};

class TwoEditorsWithOpenInB : public TwoEditors,
                              public ::testing::WithParamInterface<OpenInB>
{
};

INSTANTIATE_TEST_SUITE_P (EachOpenThing, TwoEditorsWithOpenInB,
                          ::testing::Values (OpenInB::nothing, OpenInB::saveAsForm, OpenInB::editWindow,
                                             OpenInB::midiLearnCallOut, OpenInB::mainMenu, OpenInB::presetChooser,
                                             OpenInB::rackChooser, OpenInB::floatingWindow, OpenInB::messageWindow),
                          [] (const auto& test) { return std::string (nameOf (test.param)); });
} // namespace

TEST_P (TwoEditorsWithOpenInB, ADragInAMovesAsKnobAndNothingOfB)
{
    ASSERT_NO_FATAL_FAILURE (open (GetParam()));
    const auto beforeA = a.state(), beforeB = b.state();

    ASSERT_NO_FATAL_FAILURE (dragInA());

    const auto afterA = a.state(), afterB = b.state();
    EXPECT_EQ (afterB, beforeB) << "B changed: " << afterB.differencesFrom (beforeB, *b.fixture->processor);
    if (mayOnlyClose (GetParam()) && afterA == beforeA)
        return;
    EXPECT_GT (a.fixture->hostValue (resonanceId), beforeA.parameters[(size_t) a.fixture->parameter (resonanceId).getParameterIndex()])
        << "A's knob did not move; A changed: " << afterA.differencesFrom (beforeA, *a.fixture->processor);
}

TEST_P (TwoEditorsWithOpenInB, ANameTypedInAGoesToAAndNothingOfB)
{
    ASSERT_NO_FATAL_FAILURE (open (GetParam()));
    const auto beforeA = a.state(), beforeB = b.state();

    ASSERT_NO_FATAL_FAILURE (typeNameInA ("lead"));

    const auto afterB = b.state();
    EXPECT_EQ (afterB, beforeB) << "B changed: " << afterB.differencesFrom (beforeB, *b.fixture->processor);
    if (mayOnlyClose (GetParam()) && a.macroName().getText() == beforeA.macroNames[0])
        return;
    EXPECT_EQ (a.macroName().getText(), "lead");
}

TEST_F (TwoEditors, AWheelTurnOverAAfterAClickInBTurnsAsKnob)
{
    // B was the last editor clicked: the framework's list of windows has it in front.
    const auto clicked = input.quickClick (b.main(), { 3, 3 });
    ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
    const auto beforeA = a.state(), beforeB = b.state();

    auto& knob = a.resonanceKnob();
    const auto at = input.screenPointOf (knob, knob.getLocalBounds().getCentre());
    ASSERT_TRUE (at.has_value());
    input.moveTo (*at);
    EditorFixture::pump (150);
    for (int i = 0; i < 4; ++i)
    {
        input.scroll (1);
        EditorFixture::pump (40);
    }
    ASSERT_TRUE (EditorFixture::pumpPosted());
    EditorFixture::pump (150);

    const auto afterA = a.state(), afterB = b.state();
    EXPECT_EQ (afterB, beforeB) << "B changed: " << afterB.differencesFrom (beforeB, *b.fixture->processor);
    EXPECT_NE (afterA, beforeA) << "the wheel over A changed nothing of A";
}

TEST_F (TwoEditors, AFormLeftOpenInBByAClosedEditorAOrADragInProgressHarmsNothing)
{
    // A form opened in B while a drag goes on in A (as a notice may open at any time): the drag
    // stays A's and B takes nothing of it. The form opens only once A's knob holds the press
    // and has moved: on a busy machine it could open before the first move arrived, and the
    // framework holds back the moves that come after it.
    auto& knob = a.resonanceKnob();
    const auto start = input.screenPointOf (knob, knob.getLocalBounds().getCentre());
    ASSERT_TRUE (start.has_value());
    const auto beforeB = b.state();
    const auto beforeResonance = a.fixture->hostValue (resonanceId);
    input.moveTo (*start);
    EditorFixture::pump (100);
    input.pressButton();
    input.moveTo (*start + juce::Point<int> (0, -10));
    input.waitForServer();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] {
        return knob.isMouseButtonDown (true) && a.fixture->hostValue (resonanceId) > beforeResonance;
    })) << "the drag never got under way in A: its knob " << (knob.isMouseButtonDown (true) ? "holds" : "does not hold")
        << " the press, its value is " << a.fixture->hostValue (resonanceId);
    const auto movedBeforeTheForm = a.fixture->hostValue (resonanceId);
    ASSERT_NO_FATAL_FAILURE (open (OpenInB::saveAsForm));
    input.moveTo (*start + juce::Point<int> (0, -50));
    EditorFixture::pump (60);
    input.releaseButton();
    input.waitForServer();
    ASSERT_TRUE (EditorFixture::pumpPosted());
    EXPECT_EQ (b.state(), beforeB) << "B changed: " << b.state().differencesFrom (beforeB, *b.fixture->processor);
    // Once the form shows, the framework holds back the rest of the drag, as it does for a form
    // of the editor's own; what the drag did before stays.
    EXPECT_GE (a.fixture->hostValue (resonanceId), movedBeforeTheForm) << "A lost what the drag had done";

    // A's editor closes while B shows its learn call-out: B's call-out still works, and its
    // window and the others' stay whole.
    ASSERT_NO_FATAL_FAILURE (open (OpenInB::midiLearnCallOut));
    a.fixture->closeEditor();
    ASSERT_TRUE (EditorFixture::pumpPosted());
    input.press (RealInput::Key::escapeKey);
    ASSERT_TRUE (EditorFixture::pumpPosted());

    // B's instance goes while its form is open, A's editor reopened in its window.
    ASSERT_NO_FATAL_FAILURE (open (OpenInB::saveAsForm));
    b.fixture.reset();
    b.host.reset();
    ASSERT_TRUE (EditorFixture::pumpPosted());
    (void) a.fixture->openEditor();
    a.fixture->editor->setTopLeftPosition (0, 0);
    a.fixture->editor->addToDesktop (0, a.host->handle());
    a.fixture->editor->setVisible (true);
    ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return a.fixture->editor->isShowing(); }));
    const auto beforeA = a.fixture->hostValue (resonanceId);
    ASSERT_NO_FATAL_FAILURE (dragInA());
    EXPECT_GT (a.fixture->hostValue (resonanceId), beforeA) << "A's reopened editor took no drag";
}

TEST_F (TwoEditors, TheTipOfTheControlUnderThePointerShowsInItsOwnEditorOnly)
{
    // Each editor's tooltip strip polls the one mouse of the process, and the control under it
    // may be the other editor's.
    for (auto [over, other] : { std::pair { &a, &b }, std::pair { &b, &a } })
    {
        // A click on the editor's margin first, as a hand settles on a window before it hovers.
        const auto clicked = input.quickClick (over->main(), { 3, 3 });
        ASSERT_TRUE (clicked.wasOk()) << clicked.getErrorMessage();
        auto& knob = over->resonanceKnob();
        const auto tip = knob.getTooltip();
        ASSERT_TRUE (tip.isNotEmpty());
        const auto at = input.screenPointOf (knob, knob.getLocalBounds().getCentre());
        ASSERT_TRUE (at.has_value());
        input.moveTo (*at);
        input.waitForServer();

        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return over->tipShown() == tip; }, 5000))
            << "waited 5 s for the strip of the editor under the pointer to show \"" << tip << "\"; it shows \"" << over->tipShown() << "\"";
        // Two polls of the other strip come before this.
        ASSERT_TRUE (EditorFixture::pumpPastTimers (2 * TooltipComponent::pollIntervalMs + 20));
        EXPECT_EQ (other->tipShown(), "") << "the other editor shows the tip of a control it does not have";
    }
}
