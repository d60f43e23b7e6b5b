#include "gui/EditorFixture.h"
#include "gui/display/DisplayRequirement.h"
#include "gui/foundation/DesktopWorkArea.h"
#include "gui/foundation/ReadableText.h"
#include "TemporaryHomeEnvironment.h"

#include <atomic>
#include <thread>

// Every processor reads and writes its settings file under HOME: the run gets a home of its own.
[[maybe_unused]] auto* const editorTestHome = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment ("vantor-gui-home"));

namespace
{
using Editor = VantorAudioProcessorEditor;

/** The scale factor the settings file holds now. */
double scaleInSettingsFile (VantorAudioProcessor& p)
{
    const auto file = p.appProperties.getUserSettings()->getFile();
    juce::PropertiesFile::Options options;
    juce::PropertiesFile read (file, options);
    return read.getDoubleValue ("window_scalefactor", -1.0);
}

void stopAllTimers (Editor& e)
{
    for (int id = 0; id < 16; ++id)
        e.stopTimer (id);
}

/** The ids of the running editor timers with their intervals. */
std::vector<std::pair<int, int>> runningTimers (Editor& e)
{
    std::vector<std::pair<int, int>> running;
    for (int id = 0; id < 16; ++id)
        if (e.isTimerRunning (id))
            running.emplace_back (id, e.getTimerInterval (id));
    return running;
}

/** A display without room for `width` x `height` and the host's frame would shrink the window;
    such a run cannot check the unshrunk size. */
bool displayTooSmallFor (int width, int height)
{
    if (auto* d = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        const auto room = DesktopWorkArea::of (*d);
        return room.getWidth() < width + Editor::hostFrameWidth || room.getHeight() < height + Editor::hostFrameHeight;
    }
    return false;
}
} // namespace

TEST (Editor, OpensAtTheStoredScale)
{
    struct Case { float stored; int width, height; };
    const Case cases[] {
        { 1.0f, 1204, 750 },       // also the size without a settings file
        { 0.2f, 481, 300 },        // raised to 0.4
        { 0.5f, 602, 375 },
        { 0.75f, 903, 562 },
    };

    for (const auto& c : cases)
    {
        if (displayTooSmallFor (c.width, c.height))
            VANTOR_DISPLAY_UNAVAILABLE ("the display is smaller than " << c.width << " x " << c.height);

        EditorFixture f ([&] (VantorAudioProcessor& p) { p.scaleFactor = c.stored; });
        EXPECT_EQ (f.editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (f.editor->getHeight(), c.height) << c.stored;
    }
}

TEST (Editor, OpeningScaleFitsTheWorkAreaLessTheHostsFrameButNeverBelowTheSmallest)
{
    struct Case { float stored; juce::Rectangle<int> workArea; float expected; };
    const Case cases[] {
        { 1.0f, {}, 1.0f },
        { 0.2f, {}, 0.4f },
        { 100.0f, {}, 8.0f },
        { std::numeric_limits<float>::quiet_NaN(), {}, 1.0f },
        { 1.0f, { 0, 0, 1920, 1080 }, 1.0f },
        { 3.0f, { 0, 0, 1920, 1080 }, 980.0f / 750.0f },    // the height decides, less 100 px
        { 3.0f, { 0, 0, 1244, 2000 }, 1.0f },               // the width decides, less 40 px
        { 8.0f, { 0, 0, 400, 200 }, 0.4f },                 // never below 0.4
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (Editor::openingScale (c.stored, c.workArea), c.expected) << c.stored << " " << c.workArea.toString();
}

TEST (Editor, EveryResizeStepLeavesRoomOnTheScreenForTheHostsToolbarAndTheTitleBar)
{
    // Above the editor: a host's plug-in window toolbar (40 px) and the window manager's title
    // bar (20 px). Below them the whole editor, its info line and corner resizer included, must
    // stay on the work area.
    constexpr int hostToolbarAndTitleBar = 60;

    struct Case { juce::Rectangle<int> workArea; float largestStepKept; };
    const Case cases[] {
        { { 0, 0, 1600, 1000 }, 1.2f },
        { { 0, 0, 1920, 1080 }, 1.3f },
        { { 0, 32, 1600, 968 }, 1.1f },     // a desktop panel along the top
        { { 0, 0, 1920, 1032 }, 1.2f },     // a desktop panel along the bottom
    };

    for (const auto& c : cases)
    {
        for (int step = 0; step < Editor::numResizeSteps; ++step)
        {
            const auto stepScale = Editor::resizeStepScale (Editor::firstResizeId + step);
            const auto s = Editor::openingScale (stepScale, c.workArea);
            const auto width = (int) (1204.0f * s), height = (int) (750.0f * s);
            const auto where = c.workArea.toString() + " at " + juce::String (juce::roundToInt (stepScale * 100.0f)) + " %";

            EXPECT_LE (height + hostToolbarAndTitleBar, c.workArea.getHeight()) << where;
            EXPECT_LE (width, c.workArea.getWidth()) << where;
            // Reduced only where the step does not fit, and then no further than the steps that fit.
            if (stepScale <= c.largestStepKept + 0.01f)
                EXPECT_FLOAT_EQ (s, stepScale) << where;
            else
                EXPECT_GE (s, c.largestStepKept - 1.0e-6f) << where;
        }
    }
}

TEST (Editor, ConstructionStartsTheLimitsAndValueDisplayTimers)
{
    EditorFixture f;
    EXPECT_EQ (runningTimers (*f.editor), (std::vector<std::pair<int, int>> { { 6, 600 }, { 8, 600 }, { 9, 10 } }));

    auto& e = *f.editor;
    EditorFixture::pumpUntil ([&] { return ! e.isTimerRunning (9); });
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 481);
    EXPECT_EQ (constrainer->getMinimumHeight(), 300);
    EXPECT_EQ (constrainer->getMaximumWidth(), 9632);
    EXPECT_EQ (constrainer->getMaximumHeight(), 6000);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1204.0 / 750.0);
    EXPECT_TRUE (e.isResizable());
    EXPECT_NE (e.resizableCorner, nullptr);
    EXPECT_FALSE (e.isTimerRunning (9));
}

TEST (Editor, AResizeStoresTheScaleAndScalesTheLayoutAsAWhole)
{
    EditorFixture f;
    auto& e = *f.editor;

    // Below the corner's smallest size (481 x 300) a size is no one's choice: a window a host
    // destroyed reads 0 x 0, then asks for 1 x 1. The layout follows it; the stored scale stays.
    struct Case { int width; float scale, stored; };
    const Case cases[] { { 602, 0.5f, 0.5f }, { 1204, 1.0f, 1.0f }, { 2408, 2.0f, 2.0f }, { 482, 482.0f / 1204.0f, 482.0f / 1204.0f },
                         { 30, 50.0f / 1204.0f, 482.0f / 1204.0f }, { 1, 50.0f / 1204.0f, 482.0f / 1204.0f } };

    for (const auto& c : cases)
    {
        e.setSize (c.width, (int) ((float) c.width * 750.0f / 1204.0f));
        EXPECT_FLOAT_EQ (f.processor->scaleFactor, c.stored) << c.width;

        // Children stay at the base size; one transform scales them.
        for (auto* child : { static_cast<juce::Component*> (e.getMainPanel()), e.getChildComponent (0) })
        {
            EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (0, 0, 1204, 750)) << c.width;
            EXPECT_EQ (child->getTransform().mat00, c.scale);
            EXPECT_EQ (child->getTransform().mat11, c.scale);
        }
    }
}

TEST (Editor, ADisplayScaleFromTheHostIsNotMultipliedIn)
{
    EditorFixture f;
    f.editor->setScaleFactor (2.0f);
    EXPECT_EQ (f.editor->getWidth(), 1204);
    EXPECT_TRUE (f.editor->getTransform().isIdentity());
    EXPECT_EQ (f.editor->getScreenBounds().getWidth(), 1204);
}

TEST (Editor, ALiveDragWritesTheSettingsOnceItRestsAndTheLastScaleIsAlwaysStored)
{
    EditorFixture f;
    auto& p = *f.processor;
    const auto before = scaleInSettingsFile (p);

    for (int w = 1300; w <= 1800; w += 50)
        f.editor->setSize (w, w * 750 / 1204);
    EXPECT_EQ (scaleInSettingsFile (p), before);              // not yet: the drag goes on
    EditorFixture::pumpUntil ([&] { return std::abs (scaleInSettingsFile (p) - 1800.0 / 1204.0) <= 1e-6; });
    EXPECT_NEAR (scaleInSettingsFile (p), 1800.0 / 1204.0, 1e-6);

    // Closed right after a drag, with the size not kept on close.
    p.rightCornerResize = false;
    f.editor->setSize (903, 562);
    f.closeEditor();
    EXPECT_NEAR (scaleInSettingsFile (p), 0.75, 1e-6);

    // With the size kept on close, the close writes it.
    p.rightCornerResize = true;
    f.openEditor();
    f.editor->setSize (602, 375);
    f.closeEditor();
    EXPECT_NEAR (scaleInSettingsFile (p), 0.5, 1e-6);
    EXPECT_EQ (p.lastWidth, 602);
}

TEST (Editor, CommandMessagesStartTheirTimers)
{
    EditorFixture f;
    auto& e = *f.editor;

    struct Case { int command; std::vector<std::pair<int, int>> timers; };
    const Case cases[] {
        { 0, {} }, { 1, { { 0, 30 } } }, { 2, { { 7, 20 } } }, { 3, {} }, { -1, {} }, { 99, {} },
    };
    for (const auto& c : cases)
    {
        stopAllTimers (e);
        e.handleCommandMessage (c.command);
        EXPECT_EQ (runningTimers (e), c.timers) << c.command;
    }
}

TEST (Editor, UndoAndRedoRefreshTheRacksOnlyWhenAStepWasTaken)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto& p = *f.processor;
    p.undoManager.clearUndoHistory();

    stopAllTimers (e);
    e.triggerUndoRedo (0);                              // nothing to undo
    EXPECT_EQ (runningTimers (e), (std::vector<std::pair<int, int>> { { 7, 20 } }));

    p.undoManager.beginNewTransaction();
    p.uiStateTree.setProperty ("editor_test", 1, &p.undoManager);
    stopAllTimers (e);
    e.triggerUndoRedo (0);
    EXPECT_EQ (runningTimers (e), (std::vector<std::pair<int, int>> { { 3, 20 }, { 7, 20 } }));
    EXPECT_FALSE (p.uiStateTree.hasProperty ("editor_test"));

    stopAllTimers (e);
    e.triggerUndoRedo (1);
    EXPECT_EQ (runningTimers (e), (std::vector<std::pair<int, int>> { { 3, 20 }, { 7, 20 } }));
    EXPECT_TRUE (p.uiStateTree.hasProperty ("editor_test"));

    // Every timer stops itself once it has run.
    EditorFixture::pumpUntil ([&] { return runningTimers (e).empty(); });
    EXPECT_TRUE (runningTimers (e).empty());
}

// The command shows each pending wheel move on its wheel (as a fraction of the MIDI range, on
// the wheel's 0.001 grid) and takes it; a wheel with no move pending stays where it is.
TEST (Editor, WheelCommandShowsThePendingWheelMovesOnTheWheels)
{
    EditorFixture f;
    auto& p = *f.processor;
    auto& pitchWheel = *f.editor->getMainPanel()->getPitchWheel();
    auto& modWheel = *f.editor->getMainPanel()->getModWheel();

    const struct { bool pitchPending; int pitch; bool modPending; int mod; double pitchShown, modShown; } steps[] = {
        { true, 16383, true, 127, 1.0, 1.0 },
        { true, 4096, true, 32, 0.25, 0.252 },
        { true, 0, false, 100, 0.0, 0.252 },        // the mod wheel had nothing new
        { false, 9000, true, 0, 0.0, 0.0 },         // nor the pitch wheel here
        { true, 8192, true, 64, 0.5, 0.504 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (testing::Message() << "pitch " << s.pitch << ", mod " << s.mod);
        p.pitchWheelDisplayValue = s.pitch;
        p.pitchWheelDisplayPending = s.pitchPending;
        p.modWheelDisplayValue = s.mod;
        p.modWheelDisplayPending = s.modPending;

        f.editor->handleCommandMessage (VantorAudioProcessorEditor::wheelMovedCommand);
        EXPECT_FALSE (p.pitchWheelDisplayPending.load());
        EXPECT_FALSE (p.modWheelDisplayPending.load());
        EXPECT_NEAR (pitchWheel.getValue(), s.pitchShown, 1.0e-9);
        EXPECT_NEAR (modWheel.getValue(), s.modShown, 1.0e-9);
    }
}

TEST (Editor, KeysNoChildTakesReachTheHost)
{
    EditorFixture f;
    for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::spaceKey),
                             juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0) })
        EXPECT_FALSE (f.editor->keyPressed (key)) << key.getTextDescription();
    EXPECT_FALSE (f.editor->getWantsKeyboardFocus());
}

TEST (Editor, TheSharedLookIsTheDefaultWithTheFrameworkColours)
{
    EditorFixture f;
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&look);
    ASSERT_NE (v4, nullptr);
    EXPECT_EQ (v4->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground),
               juce::Colour (0xff2f3032));

    const juce::Colour a (0xff4a4a4a), l (0xffe5e5e5);   // neutral: the file choosers look like the editor's dialogs
    const std::pair<int, juce::Colour> expected[] {
        { 0x1000700, juce::Colour (0xff2f3032) }, { 0x1000600, juce::Colour (0xffc5c5c5) },
        { 0x1000800, juce::Colour (0xff101010) }, { 0x1000900, juce::Colour (0xffa5a5a5) },
        { 0x1000400, juce::Colour (0xffcccccc) }, { 0x1000640, a.darker (0.6f) }, { 0x1000643, a.darker (0.6f) },
        { 0x1000644, l }, { 0x1000641, l }, { 0x1000642, l }, { 0x1001800, a }, { 0x1001810, l },
        { 0x1000100, a.darker (0.6f) }, { 0x1000101, a.brighter (0.9f) }, { 0x1000102, l },
        { 0x1000103, l.darker (0.9f) }, { 0x1000541, l }, { 0x1000540, a.darker (1.5f) },
        { 0x1002800, a.darker (0.6f) },
    };
    for (const auto& [id, colour] : expected)
        EXPECT_EQ (look.findColour (id), colour) << std::hex << id;

    // What a chooser draws its names and buttons with reads on its fills.
    for (const auto& [text, fill] : { std::pair { 0x1000644, 0x1000643 }, { 0x1000641, 0x1000640 }, { 0x1001810, 0x1001800 },
                                     { 0x1000102, 0x1000100 }, { 0x1000541, 0x1002800 }, { 0x1000541, 0x1000540 } })
        EXPECT_GE (ReadableText::contrast (look.findColour (text), look.findColour (fill)), 4.5) << std::hex << text;
}

TEST (Editor, EveryZoomStepShowsTheSameLayoutScaled)
{
    EditorFixture f;
    auto& e = *f.editor;

    // A marker at a fixed design point of the main panel.
    struct Marker : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    } marker;
    f.mainPanel().addAndMakeVisible (marker);
    marker.setBounds (600, 400, 40, 40);

    // Around it the body shows, in theme role 1 of the default scheme.
    const auto body = juce::SharedResourcePointer<Vantor_ColorTheme>()->getColour (Vantor_ColorTheme::frameBg, 0);

    for (int percent = 50; percent <= 200; percent += 10)
    {
        const float s = (float) percent / 100.0f;
        e.setSize ((int) (1204.0f * s), (int) (750.0f * s));
        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        ASSERT_EQ (image.getWidth(), e.getWidth());

        auto at = [&] (float x, float y) { return image.getPixelAt ((int) (x * s), (int) (y * s)); };
        EXPECT_EQ (at (620, 420), juce::Colours::red) << percent;
        // Points where no panel covers the body: the margin left of the upper and bottom panels.
        EXPECT_EQ (at (1, 300), body) << percent;
        EXPECT_EQ (at (1, 600), body) << percent;
    }
}

TEST (Editor, FixtureChecksABindingBothWays)
{
    EditorFixture f;
    juce::Slider slider;
    f.mainPanel().addAndMakeVisible (slider);
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (f.processor->parameters, "pbrange_lo", slider);

    EditorFixture::moveControl (slider, 24.0);                  // 0..48 semitones
    EXPECT_FLOAT_EQ (f.hostValue ("pbrange_lo"), 0.5f);

    f.setAsHost ("pbrange_lo", 0.25f);
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.0);
}

TEST (Editor, BuiltAndDestroyedAHundredTimesWhileBlocksRender)
{
    auto processor = std::make_unique<VantorAudioProcessor>();
    processor->setPlayConfigDetails (0, 2, 48000.0, 256);
    processor->prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int n = 0;
        while (! stop.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (n * 97) % 16384), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, n % 128), 1);
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 2);
            buffer.clear();
            processor->processBlock (buffer, midi);
            ++n;
            blocks = n;
        }
    });

    for (int i = 0; i < 100; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setSize (602 + i, 375);
        EditorFixture::pump (i % 10 == 0 ? 30 : 2);     // some timers and command messages run
        editor.reset();
        EXPECT_EQ (processor->getActiveEditor(), nullptr);
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (EditorFixture::pumpPosted());          // messages posted to closed editors go nowhere
    processor.reset();
}
