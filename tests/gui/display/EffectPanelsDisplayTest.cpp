// The reverse, modulated, lo-fi and grain delays, the state-variable filter, the formant filter,
// the three-band EQ and both comb filters in a real editor window: their drop-downs, the MIDI-learn
// call-out of a right click, minimising and opening again, and a display scale of 2.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/foundation/ZuMidiLearnWndw.h"
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "TemporaryHomeEnvironment.h"

#include <cmath>
#include <cstdlib>

namespace displaytest
{
namespace
{
juce::CallOutBox* learnCallOut (juce::Component& editor) { return callOutWith<ZuMidiLearnWndw> (editor); }

/** Counts the ticks of a timer started at construction. */
struct TickCounter : juce::Timer
{
    explicit TickCounter (int intervalMs) { startTimer (intervalMs); }
    ~TickCounter() override { stopTimer(); }
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};

class EffectPanelsDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_X_DISPLAY();

        f = std::make_unique<EditorFixture>();
        showActive (*f);
        f->setAsHost ("bottomwndw_sel", f->parameter ("bottomwndw_sel").convertTo0to1 (2.0f));
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return header().isShowing() && header().isEnabled(); }));
        for (auto type : { fxRevDelay, fxModDelay, fxLofiDelay, fxGrainDelay, fxSvf, fxFormant, fxEq, fxComb, fxDualComb })
            rack().addMidiFxItem (type, (int) rack().units.size());
        ASSERT_TRUE (EditorFixture::pumpPosted());   // the rack has laid the units out
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (auto* box = f != nullptr && f->editor != nullptr ? learnCallOut (*f->editor) : nullptr)
            box->dismiss();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        EXPECT_TRUE (EditorFixture::pumpPosted());   // the dismissed windows are deleted
        if (f != nullptr && f->editor != nullptr)
            f->editor->removeFromDesktop();
        f.reset();
    }

    ZuRackFx_MainPanel& header() { return *f->editor->getMainPanel()->getAudioFxRack(); }
    ZuRackFX_RackContentPanel& rack() { return *header().getContentPanel(); }

    float plain (const juce::String& id) const
    {
        auto& p = f->parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    /** Runs a few blocks of a held note, so that the engines hand their data over. */
    void runAudio()
    {
        if (! prepared)
            f->processor->prepareToPlay (44100.0, 512);
        prepared = true;
        juce::AudioBuffer<float> buffer (2, 512);
        for (int b = 0; b < 4; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            buffer.clear();
            f->processor->processBlock (buffer, midi);
        }
    }

    static void setMinimised (ZuMidiFxPanelBase& unit, bool on)
    {
        unit.minimizeButton.setToggleState (on, juce::sendNotificationSync);
    }

    std::unique_ptr<EditorFixture> f;
    bool prepared = false;
};
} // namespace

TEST_F (EffectPanelsDisplay, TheDropDownsWriteTheirParameters)
{
    auto& r = rack();
    for (auto* combo : std::initializer_list<ZuComboBox*> { &r.revDelayPanel.syncCombo, &r.modDelayPanel.syncCombo,
                                                            &r.modDelayPanel.waveCombo(), &r.lofiDelayPanel.syncCombo,
                                                            &r.lofiDelayPanel.modeCombo(), &r.grainDelayPanel.syncCombo })
    {
        const auto id = combo->paramID;
        ASSERT_TRUE (id.isNotEmpty());
        f->setAsHost (id, 0.0f);
        ASSERT_EQ (combo->getSelectedItemIndex(), 0) << id;
        combo->showPopup();
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return ! openMenus (*f->editor).empty(); })) << id;
        auto* menu = openMenus (*f->editor).back();
        for (int i = 0; i < 2; ++i)     // nothing is highlighted at first: two steps is the second item
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return plain (id) == 1.0f; })) << id;
        EXPECT_EQ (combo->getSelectedItemIndex(), 1) << id;
        EditorFixture::pumpUntil ([this] { return openMenus (*f->editor).empty(); });
    }
}

TEST_F (EffectPanelsDisplay, ARightClickOpensTheLearnCallOutAndChangesNothing)
{
    auto& r = rack();
    const std::vector<std::pair<juce::Component*, const char*>> learnable {
        { &r.revDelayPanel.pingPongButton, "fx_revdelay_ppong" }, { &r.modDelayPanel.waveCombo(), nullptr },
        { &r.lofiDelayPanel.syncCombo, "fx_lofidelay_sync" },     { &r.grainDelayPanel.crossFbButton, "fx_graindelay_xfb" },
        { r.svfPanel.typeSelector.buttons[1], "fx_svf_ftype" },   { r.formantPanel.charSelector.buttons[1], nullptr },
        { &r.eqPanel.lowPassKnob, "fx_eq3_lp" },                  { &r.combPanel.powerButton, nullptr },
        { &r.dualCombPanel.long1Button, nullptr },
    };
    const auto before = f->processor->parameters.copyState().toXmlString();
    for (const auto& [control, id] : learnable)
    {
        ASSERT_TRUE (control->isShowing());
        const juce::Point<float> p (3.0f, 3.0f);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::rightButtonModifier,
                                  1.0f, 0.0f, 0.0f, 0.0f, 0.0f, control, control, now, p, now, 1, false);
        control->mouseDown (e);
        ASSERT_TRUE (EditorFixture::pumpUntil ([this] { return learnCallOut (*f->editor) != nullptr; }))
            << "the learn window opens for " << (id != nullptr ? id : control->getName());
        learnCallOut (*f->editor)->dismiss();
        EditorFixture::pumpUntil ([this] { return learnCallOut (*f->editor) == nullptr; });
    }
    EXPECT_EQ (f->processor->parameters.copyState().toXmlString(), before) << "a right click moves nothing";
}

TEST_F (EffectPanelsDisplay, MinimisedPanelsStopPollingAndResumeWhenOpened)
{
    auto& r = rack();
    auto& svf = r.svfPanel.display;
    auto& eq = r.eqPanel.display;
    auto& formant = r.formantPanel;
    // The curves are drawn when painted: the filter, formant and EQ units in view.
    header().viewport.setViewPosition (r.svfPanel.getX() - 10, 0);
    ASSERT_GT (header().viewport.getViewArea().getRight(), r.eqPanel.getRight());
    runAudio();
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return svf.isPolling() && eq.isPolling() && formant.isPolling(); }));

    for (auto* unit : std::initializer_list<ZuMidiFxPanelBase*> { &r.svfPanel, &r.eqPanel, &r.formantPanel })
        setMinimised (*unit, true);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! svf.isPolling() && ! eq.isPolling() && ! formant.isPolling(); }));

    // Changed while minimised, the curves follow once the panels are open again.
    const auto svfCurve = svf.getCurve().toString();
    const auto eqCurve = eq.getCurve().toString();
    f->setAsHost ("fx_svf_cf", 0.2f);
    f->setAsHost ("fx_eq3_midgain", 0.9f);
    runAudio();
    for (auto* unit : std::initializer_list<ZuMidiFxPanelBase*> { &r.svfPanel, &r.eqPanel, &r.formantPanel })
        setMinimised (*unit, false);
    // Each curve's first change, counted from the restore in ticks of a timer at the display's
    // own poll interval: a loaded machine delays these ticks as it delays the displays' timers.
    // The next watchdog check starts the polls again, and the take-over (and for the filter a
    // redraw) and a paint later the curve shows: one watchdog interval in polls, three polls more.
    TickCounter svfTicks (SvfDispPanel::pollMs), eqTicks (Eq3DispPanel2::pollMs);
    int svfAfter = -1, eqAfter = -1;
    EditorFixture::pumpUntil ([&]
    {
        runAudio();
        if (svfAfter < 0 && svf.getCurve().toString() != svfCurve)
            svfAfter = svfTicks.ticks;
        if (eqAfter < 0 && eq.getCurve().toString() != eqCurve)
            eqAfter = eqTicks.ticks;
        return svfAfter >= 0 && eqAfter >= 0;
    });
    EXPECT_GE (svfAfter, 0) << "the filter curve never followed";
    EXPECT_GE (eqAfter, 0) << "the EQ curve never followed";
    EXPECT_LE (svfAfter, SvfDispPanel::watchdogMs / SvfDispPanel::pollMs + 3);
    EXPECT_LE (eqAfter, Eq3DispPanel2::watchdogMs / Eq3DispPanel2::pollMs + 3);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return svf.isPolling() && eq.isPolling() && formant.isPolling(); }))
        << svf.isPolling() << eq.isPolling() << formant.isPolling();

    // The header images are drawn again when a panel opens.
    for (auto* delay : std::initializer_list<ZuRackFx_DelayPanel*> { &r.revDelayPanel, &r.modDelayPanel, &r.lofiDelayPanel, &r.grainDelayPanel })
    {
        setMinimised (*delay, true);
        rack().calcChildBounds (rack().lastArea);
        const int builds = delay->dispImageBuilds;
        setMinimised (*delay, false);
        rack().calcChildBounds (rack().lastArea);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return delay->dispImageBuilds > builds; })) << delay->titleLabel.getText();
    }
    auto& dual = r.dualCombPanel;
    setMinimised (dual, true);
    const int dualBuilds = dual.dispImageBuilds;
    setMinimised (dual, false);
    rack().calcChildBounds (rack().lastArea);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return dual.dispImageBuilds > dualBuilds; }));
}

TEST_F (EffectPanelsDisplay, ADisplayScaleOfTwoDoublesTheImagesAndTheGridLines)
{
    auto& r = rack();
    auto& eq = r.eqPanel.display;
    // The EQ grid's ink: how far its pixels stand above the dark card, summed inside the card.
    auto gridInk = [] (const juce::Image& img, int inset)
    {
        double ink = 0.0;
        for (int y = inset; y < img.getHeight() - inset; ++y)
            for (int x = inset; x < img.getWidth() - inset; ++x)
                if (const int v = img.getPixelAt (x, y).getRed(); v <= 0x50)
                    ink += juce::jmax (0, v - 0x16);
        return ink;
    };
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return eq.getBackground().getWidth() == eq.getWidth(); }));
    const double inkAtOne = gridInk (eq.getBackground(), 6);

    juce::Desktop::getInstance().setGlobalScaleFactor (2.0f);
    ASSERT_TRUE (EditorFixture::pumpUntil ([] { return RackFxResponseGrid::displayScale() == 2.0f; }));
    for (auto* unit : r.units)
        unit->resized();
    r.svfPanel.display.resized();
    eq.resized();

    const std::vector<std::pair<ZuRackFx_DelayPanel*, int>> delays { { &r.revDelayPanel, 0 }, { &r.modDelayPanel, 0 },
                                                                    { &r.lofiDelayPanel, 0 }, { &r.grainDelayPanel, 0 } };
    for (auto [delay, unused] : delays)
    {
        EXPECT_EQ (delay->dispScale, 2.0f);
        EXPECT_TRUE (EditorFixture::pumpUntil ([d = delay] { return d->dispImage.getWidth() == juce::roundToInt (d->dispArea.getWidth() * 2.0f); }))
            << delay->titleLabel.getText();
        EXPECT_EQ (delay->dispImage.getHeight(), juce::roundToInt (delay->dispArea.getHeight() * 2.0f));
    }
    for (auto* comb : std::initializer_list<juce::Component*> { &r.combPanel, &r.dualCombPanel })
    {
        auto image = [&]
        {
            if (comb == &r.combPanel)
                return std::make_pair (r.combPanel.dispImage, r.combPanel.dispArea);
            return std::make_pair (r.dualCombPanel.dispImage, r.dualCombPanel.dispArea);
        };
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return image().first.getWidth() == juce::roundToInt (image().second.getWidth() * 2.0f); }))
            << comb->getName();
    }
    for (auto* display : std::initializer_list<juce::Component*> { &r.svfPanel.display, &eq })
    {
        const auto& bg = display == &eq ? eq.getBackground() : r.svfPanel.display.getBackground();
        EXPECT_EQ (bg.getWidth(), 2 * display->getWidth());
        EXPECT_EQ (bg.getHeight(), 2 * display->getHeight());
    }
    // Twice as long and twice as thick: four times the ink (lines of one pixel would give two).
    EXPECT_NEAR (gridInk (eq.getBackground(), 12) / inkAtOne, 4.0, 0.6);
}
} // namespace displaytest
