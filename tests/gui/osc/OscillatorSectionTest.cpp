/*
 * Drives the oscillator section of a full editor through its host parameters and checks value
 * texts, layout, the page shown and the effect of a reset. Changes go in as host values, converted
 * from plain units by setPlain, and results are read back through plainValue or from the panels.
 * Switching the section starts a timer that updates the upper panel later, so tests call
 * showSection, which waits for that timer, before they measure anything that depends on the
 * section. Delayed work runs while a test pumps the message loop, which lets a test look at the
 * state before and after the delay.
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/osc/OscValueTexts.h"
#include "gui/osc/TwoOscSubPanel.h"
#include "gui/voice/Vantor_2VcoVibPanel.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/osc/Vantor_ModOscPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/osc/WaveGraphComp.h"
#include "model/OscData.h"

#include <chrono>
#include <thread>

namespace
{
    using Rect = juce::Rectangle<int>;

    Vantor_UpperPanel& upperOf (EditorFixture& f) { return f.editor->getMainPanel()->getUpperPanel(); }
    Vantor_OscillatorMainPanel& sectionOf (EditorFixture& f) { return upperOf (f).getOscillatorPanel(); }

    void setPlain (EditorFixture& f, const juce::String& id, float plain)
    {
        f.setAsHost (id, f.parameter (id).convertTo0to1 (plain));
    }

    float plainValue (EditorFixture& f, const juce::String& id)
    {
        return f.parameter (id).convertFrom0to1 (f.hostValue (id));
    }

    // Selects a section by its oscmode value and returns once the delayed upper-panel update has
    // run. Sizes read before that would still belong to the previous section, for example 431 px
    // instead of the 562 px of section 4.
    void showSection (EditorFixture& f, int section)
    {
        setPlain (f, "oscmode", (float) section);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! sectionOf (f).isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
    }
}

// The expected strings pin down rounding as much as wording. T::fine scales by 50 and cuts towards
// zero, but takes its plus sign from the uncut value: 0.01 gives 0.5 and reads "+0 cent".
// T::fineReadout rounds instead, so 0.03 gives 1.5 and reads "+2 cent". Phase values count from 1
// in steps of 3.6 degrees, so 2 reads "3" and 51 reads "180".
TEST (OscillatorTexts, ValueTextsOfEveryPage)
{
    using T = OscValueTexts;
    struct Case { std::function<juce::String (double)> text; double v; const char* expected; };
    // The two balance figures are cut separately: 0.29 * 100 falls just below 29 in double
    // arithmetic and shows 28 beside 71, so they need not add up to 100. The rate grows
    // geometrically from 0.05 to 20 Hz, which puts 1 Hz in the middle: 0.05 * 400^0.5 = 1.
    const Case cases[] {
        { T::fine, 0.5, "+25 cent" }, { T::fine, -0.01, "0 cent" }, { T::fine, 0.01, "+0 cent" }, { T::fine, -1.0, "-50 cent" },
        { T::tune, 7.0, "+7 st" }, { T::tune, 0.0, "0 st" }, { T::tune, -12.0, "-12 st" },
        { T::pulseWidth, 0.0, "10%" }, { T::pulseWidth, 0.5, "50%" }, { T::pulseWidth, 1.0, "90%" },
        { T::phase, 0.0, "Rnd" }, { T::phase, 1.0, "0" }, { T::phase, 2.0, "3" }, { T::phase, 51.0, "180" }, { T::phase, 101.0, "360" },
        { T::provisionalPhase, 0.0, "Rnd" }, { T::provisionalPhase, 11.0, "10%" },
        { T::balance, 0.29, "Saw: 71 / Pulse: 28" },
        { T::edge, 0.5, "50%" }, { T::edge, 1.0, "100%" },
        { T::unisonAmount, 0.5, "50" },
        { T::fineReadout, 0.01, "+0 cent" }, { T::fineReadout, 0.03, "+2 cent" },
        { Vantor_2VcoVibPanel::rateText, 0.0, "0.05 Hz" }, { Vantor_2VcoVibPanel::rateText, 0.25, "0.22 Hz" },
        { Vantor_2VcoVibPanel::rateText, 0.5, "1 Hz" }, { Vantor_2VcoVibPanel::rateText, 1.0, "20 Hz" },
        { Vantor_2VcoVibPanel::timeText, 0.0, "0 ms" }, { Vantor_2VcoVibPanel::timeText, 0.25, "2.12 ms" },
        { Vantor_2VcoVibPanel::timeText, 0.5, "145.8 ms" }, { Vantor_2VcoVibPanel::timeText, 0.75, "1.72 sec" },
        { Vantor_2VcoVibPanel::timeText, 1.0, "10 sec" },
        { Vantor_2VcoVibPanel::percentText, 0.125, "12 %" }, { Vantor_2VcoVibPanel::percentText, 0.135, "14 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.v), c.expected) << c.v;

    EXPECT_NEAR (Vantor_ModOscPanel::ringPitch (0.0), 20.6, 1e-9);
    EXPECT_NEAR (Vantor_ModOscPanel::ringPitch (1.0), 19912.1, 1e-6);
}

TEST (OscillatorSection, LayoutAtTheDesignSize)
{
    EditorFixture f;
    auto& section = sectionOf (f);
    auto& upper = upperOf (f);
    EXPECT_EQ (section.getBounds(), Rect (1, 1, 431, 346));
    EXPECT_EQ (upper.getVibratoPanel().getBounds(), Rect (1, 350, 431, 46));

    const int w = section.getWidth();
    // The expected positions repeat the cast to int, so fractions of a pixel are cut, not rounded:
    // 0.76 * 431 = 327.56 gives x 327, and 0.22 * 431 = 94.82 gives width 94.
    EXPECT_EQ (section.oscModeSelector.getX(), (int) (0.76f * (float) w));
    EXPECT_EQ (section.oscModeSelector.getWidth(), (int) (0.22f * (float) w));
    EXPECT_EQ (upper.getVibratoPanel().renderedTitleFraction, Vantor_2VcoVibPanel::titleFraction);

    auto visibleBoxes = [&] { int n = 0; for (auto& b : upper.getVibratoPanel().boxes) n += b.isVisible() ? 1 : 0; return n; };
    EXPECT_EQ (visibleBoxes(), 5);

    showSection (f, 4);
    EXPECT_EQ (section.getWidth(), 562);
    EXPECT_EQ (section.oscModeSelector.getX(), (int) (0.62f * 562.0f));
    EXPECT_EQ (section.oscModeSelector.getWidth(), (int) (0.18f * 562.0f));
    EXPECT_EQ (visibleBoxes(), 7);
    EXPECT_EQ (upper.getVibratoPanel().renderedTitleFraction, Vantor_2VcoVibPanel::narrowTitleFraction);
    // The first box starts after the narrow title block in the vector section ...
    int W = upper.getVibratoPanel().getWidth() - 2;
    EXPECT_GE (upper.getVibratoPanel().boxes[0].getX(), 1 + (int) (0.12f * (float) W));

    // ... and after 0.15 of the width, under a 0.12 title, in the other sections but the first.
    showSection (f, 1);
    upper.getVibratoPanel().colorMapping();
    W = upper.getVibratoPanel().getWidth() - 2;
    EXPECT_EQ (upper.getVibratoPanel().renderedTitleFraction, Vantor_2VcoVibPanel::narrowTitleFraction);
    EXPECT_GE (upper.getVibratoPanel().boxes[0].getX(), 1 + (int) (0.15f * (float) W));
    EXPECT_EQ (visibleBoxes(), 5);

    // A header of height 0: selector and menu of no height, pages 3 px below the top.
    section.headerHeight = 0;
    // The panel's size has not changed, so nothing would lay it out again by itself; resized() is
    // called by hand to apply the new header height.
    section.resized();
    EXPECT_EQ (section.pageContainer.getY(), 3);
    EXPECT_EQ (section.oscModeSelector.getHeight(), 0);
    EXPECT_TRUE (section.menuButton.getBounds().isEmpty());

    // The sync toggle of the analogue page sits at 16.25 % of the page height.
    auto& twoOsc = section.twoOscPage;
    for (int h : { 200, 331, 500 })
    {
        twoOsc.setSize (400, h);
        EXPECT_EQ (twoOsc.syncButton.getY(), (int) (0.1625f * (float) h)) << h;
        EXPECT_EQ (twoOsc.syncCaption.getBottom() <= twoOsc.syncButton.getY(), true) << h;
    }

    // The margins fit 2 % of the width held between 1.5 and 3 px: 75 gives exactly 1.5, 100 gives
    // 2, and 300 would give 6 but stops at 3.
    for (auto [width, margin] : { std::pair { 60.0f, 1.5f }, { 74.9f, 1.5f }, { 75.0f, 1.5f }, { 100.0f, 2.0f }, { 300.0f, 3.0f } })
        EXPECT_FLOAT_EQ (TwoOscSubPanel::boxMargin (width), margin) << width;
}

TEST (OscillatorSection, SectionSwitchShowsThePageAndCoalescesTheUpperPanelUpdate)
{
    EditorFixture f;
    auto& section = sectionOf (f);
    auto& upper = upperOf (f);

    for (int value : { 6, 7 })
    {
        showSection (f, value);
        EXPECT_EQ (section.oscModeSelector.getText(), "---") << value;
        EXPECT_EQ (section.pageContainer.getCurrentContentComponent(), &section.pluckOscPage) << value;
        EXPECT_TRUE (section.pluckOscPage.isEnabled());
        for (juce::Component* page : { (juce::Component*) &section.twoOscPage, (juce::Component*) &section.threeOscPage,
                                       (juce::Component*) &section.modOscPage, (juce::Component*) &section.pdOscPage,
                                       (juce::Component*) &section.vecOscPage })
            EXPECT_FALSE (page->isEnabled()) << value;
        EXPECT_TRUE (upper.getMixerPanel().isVisible());
        EXPECT_TRUE (upper.getVibratoPanel().isEnabled());
    }

    showSection (f, 2);
    EXPECT_EQ (section.pageContainer.getCurrentContentComponent(), &section.modOscPage);

    // Vec OSC then, a little later, back to 3OSC: the mixer must never be hidden in between.
    int mixerVisibilityChanges = 0;
    // Counts visibility changes as they happen. A mixer that was hidden and shown again would look
    // right at the end, so checking isVisible() alone could not catch it.
    struct Watch : juce::ComponentListener
    {
        int& count;
        explicit Watch (int& c) : count (c) {}
        void componentVisibilityChanged (juce::Component&) override { ++count; }
    } watch { mixerVisibilityChanges };
    upper.getMixerPanel().addComponentListener (&watch);

    EditorFixture::moveControl (section.oscModeSelector, 4);
    EXPECT_TRUE (upper.getMixerPanel().isVisible());   // nothing happens before the delay
    // Time passes without the message loop, so the first change's update cannot run before
    // the second change however slow the machine is; the delay then counts from the second.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    // Taken before the second change, so the time measured below includes the whole delay. Taken
    // after it, the figure could come out shorter than the delay and fail a correct run.
    const auto secondChange = juce::Time::getMillisecondCounter();
    EditorFixture::moveControl (section.oscModeSelector, 1);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! section.isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
    EXPECT_GE ((int) (juce::Time::getMillisecondCounter() - secondChange), Vantor_OscillatorMainPanel::updateDelayMs);
    EXPECT_EQ (mixerVisibilityChanges, 0);
    EXPECT_EQ (section.getWidth(), 431);
    upper.getMixerPanel().removeComponentListener (&watch);
}

TEST (OscillatorSection, InitializeResetsOnlyTheShownPage)
{
    EditorFixture f;
    auto& section = sectionOf (f);
    const char* touched[] { "synth_osc1_tune", "synth_osc1_edge", "synth_oscsync", "synth_modosc_mode" };
    const float values[] { 5.0f, 0.25f, 1.0f, 2.0f };
    // Puts four parameters off their reset values. Tune and sync are reset by the analogue page,
    // edge and mode by the Mod OSC page, so what changes shows which page was reset.
    auto detune = [&] { for (int i = 0; i < 4; ++i) setPlain (f, touched[i], values[i]); };

    detune();
    showSection (f, 5);
    section.panelInit();
    // Nothing should change here, so there is no value to wait for. The posted messages are run
    // off instead, or a late reset would slip past the checks.
    ASSERT_TRUE (EditorFixture::pumpPosted());   // whatever the reset posted is handled
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (plainValue (f, touched[i]), values[i]) << touched[i];

    showSection (f, 0);   // the analogue page: tune and sync back, the Mod OSC edge and mode kept
    section.panelInit();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plainValue (f, "synth_oscsync") == 0.0f; }));
    EXPECT_FLOAT_EQ (plainValue (f, "synth_osc1_tune"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (f, "synth_osc1_edge"), 0.25f);
    EXPECT_FLOAT_EQ (plainValue (f, "synth_modosc_mode"), 2.0f);
    EXPECT_FLOAT_EQ (plainValue (f, "synth_sub_oct"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (f, "synth_osc2_wmorph"), 1.0f);

    // The analogue reset has undone tune and sync, so all four are set again. Sync then has to
    // stay at 1 through the Mod OSC reset, and the sub octave, which both pages reset, goes to 2
    // here against 1 there.
    detune();
    showSection (f, 2);
    section.panelInit();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plainValue (f, "synth_modosc_mode") == 0.0f; }));
    EXPECT_FLOAT_EQ (plainValue (f, "synth_osc1_edge"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (f, "synth_oscsync"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (f, "synth_sub_oct"), 2.0f);   // the Mod OSC sub resets to "0"
    EXPECT_FLOAT_EQ (plainValue (f, "synth_osc2_wave2"), 1.0f);

    showSection (f, 1);
    // Switched off first so that the wait below has a change to see; with the oscillator already
    // on it would end at once and prove nothing about the reset.
    setPlain (f, "synth_osc3_onoff", 0.0f);
    section.panelInit();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plainValue (f, "synth_osc3_onoff") == 1.0f; }));
    EXPECT_FLOAT_EQ (plainValue (f, "synth_osc3_wave"), 2.0f);
}
