#include "gui/shell/AreasTestHelpers.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"

namespace
{
void selectPage (EditorFixture& f, int page)
{
    f.setAsHost ("bottomwndw_sel", (float) page / 3.0f);
}

/** Waits until a state load has gone all the way to the bottom panel: the editor has heard of
    it and run its refresh after a load, and the panel's own later look at the page has come. */
void waitForLoadToSettle (EditorFixture& f)
{
    ASSERT_TRUE (EditorFixture::pumpPosted());
    ASSERT_TRUE (EditorFixture::pumpUntil ([&f] { return ! f.editor->isTimerRunning (VantorAudioProcessorEditor::presetChangedTimer); }));
    ASSERT_TRUE (EditorFixture::pumpPastTimers (Vantor_BottomPanel::refreshDelayMs));
}
} // namespace

TEST (BottomPanel, OnlyTheKeyboardPageAndTheAudioRackAreDisabledBehindAnotherPage)
{
    EditorFixture f;
    auto& bottom = areas::mainPanel (f).getBottomPanel();
    struct Case { int page; bool keyboard, audio; };
    for (const auto& c : { Case { 2, false, true }, Case { 3, false, false }, Case { 1, false, false }, Case { 0, true, false } })
    {
        selectPage (f, c.page);
        EXPECT_EQ (bottom.pageTabs.getCurrentTabIndex(), c.page);
        EXPECT_EQ (bottom.keyboardPage.isEnabled(), c.keyboard) << c.page;
        EXPECT_EQ (bottom.audioFxRack.isEnabled(), c.audio) << c.page;
        EXPECT_TRUE (bottom.midiFxRack.isEnabled()) << c.page;
        EXPECT_TRUE (bottom.settingsViewport.isEnabled()) << c.page;
        EditorFixture::pumpUntil ([&] { return bottom.selector.getCurrentIndex() == c.page
                                               && ! bottom.selector.isTimerRunning (BottomWndwButton::buttonTimer); });
        EXPECT_EQ (bottom.selector.getCurrentIndex(), c.page) << "lit within a tick";
        EXPECT_FALSE (bottom.selector.isTimerRunning (BottomWndwButton::buttonTimer)) << "and no polling after";
    }
}

TEST (BottomPanel, LockKeepsThePageAcrossStateLoads)
{
    for (const bool locked : { false, true })
    {
        EditorFixture f;
        auto& bottom = areas::mainPanel (f).getBottomPanel();
        selectPage (f, 1);
        juce::MemoryBlock saved;
        f.processor->getStateInformation (saved);
        // The host's first restore brings the project's own lock; the test is about later loads.
        f.processor->setStateInformation (saved.getData(), (int) saved.getSize());
        waitForLoadToSettle (f);

        EditorFixture::moveControl (bottom.lockButton, locked);
        EXPECT_EQ ((bool) f.processor->uiStateTree["bottompanel_lock"], locked);
        selectPage (f, 3);
        f.processor->setStateInformation (saved.getData(), (int) saved.getSize());
        waitForLoadToSettle (f);   // a locked page must stay put through all of it
        EditorFixture::pumpUntil ([&] { return bottom.pageTabs.getCurrentTabIndex() == (locked ? 3 : 1); });

        EXPECT_EQ (bottom.pageTabs.getCurrentTabIndex(), locked ? 3 : 1) << (locked ? "locked" : "unlocked");
        EXPECT_EQ (bottom.lockButton.getToggleState(), locked);
    }
}

TEST (BottomPanel, APageSwitchIsItsOwnUndoStepWhateverEditFollowsIt)
{
    EditorFixture f;
    auto& bottom = areas::mainPanel (f).getBottomPanel();
    auto& curve = bottom.midiFxRack.getContentPanel()->veloPanel.shapePanel.curveEditor;
    curve.setSize (400, 400);
    auto& history = f.processor->undoManager;
    const auto page = [&f]
    {
        auto& p = f.parameter ("bottomwndw_sel");
        return juce::roundToInt (p.convertFrom0to1 (p.getValue()));
    };
    const auto rightClickOnCurve = [&curve]
    {
        const juce::Point<float> at (200.0f, 100.0f);
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::ModifierKeys mods)
        {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &curve, &curve, now, at, now, 1, false);
        };
        curve.mouseDown (event (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
        curve.mouseUp (event ({}));
    };
    const auto undoOnce = [&f]
    {
        f.editor->triggerUndoRedo (0);
        // The rack rebuilds the curve's points from the tree after an undo.
        EditorFixture::pumpUntil ([&f] { return ! f.editor->isTimerRunning (VantorAudioProcessorEditor::rackUndoRedoTimer); });
    };

    // The edit comes at several times after the switch, each once the switch's step has closed
    // (30 ms after it, by the processor's timer): then it is a step of its own.
    for (const int delayMs : { 40, 120, 300, 700, 1500 })
    {
        SCOPED_TRACE (delayMs);
        ASSERT_EQ (page(), 0);
        ASSERT_EQ (curve.getNumPoints(), 2);
        history.clearUndoHistory();
        // A musician looks before clicking: meanwhile the parameter tree's own timer, which
        // copies parameter values into the tree the history records, slows down.
        EditorFixture::pump (500);

        bottom.selector.buttons[1].triggerClick();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return page() == 1; }));
        const auto switched = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&]
        {
            return juce::Time::getMillisecondCounter() - switched >= (juce::uint32) delayMs && ! f.processor->isTimerRunning (4);
        }));

        rightClickOnCurve();
        ASSERT_EQ (f.processor->veloCurveTree.getNumChildren(), 3);

        undoOnce();
        EXPECT_EQ (f.processor->veloCurveTree.getNumChildren(), 2) << "the first undo takes the point back";
        EXPECT_EQ (curve.getNumPoints(), 2);
        EXPECT_EQ (page(), 1) << "and leaves the page";

        undoOnce();
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return page() == 0; })) << "the second undo takes the page back";
        EXPECT_EQ (f.processor->veloCurveTree.getNumChildren(), 2);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return bottom.pageTabs.getCurrentTabIndex() == 0; }));
        if (page() != 0 || curve.getNumPoints() != 2)
            return;   // the next round needs the start it expects
    }
}

TEST (BtmModPanel, APageIsStoredAndComesBackAfterAPresetChange)
{
    EditorFixture f;
    auto& m = areas::mainPanel (f);
    auto& panel = m.getBtmModPanel();
    m.showModPanel (0);

    // Toggled as a click toggles it, synchronously: on a loaded machine the posted click of
    // triggerClick now and then had not taken effect, and this test is about storing the page.
    panel.selector.buttons[1].setToggleState (true, juce::sendNotificationSync);   // "S&H"
    EXPECT_EQ (panel.getPage(), 1);
    EXPECT_EQ ((int) f.processor->uiStateTree["btm_modsel"], 1);

    f.processor->uiStateTree.setProperty ("btm_modsel", 4, nullptr);
    panel.presetChanged();
    EXPECT_EQ (panel.getPage(), 4);
    EXPECT_TRUE (panel.selector.buttons[4].getToggleState());

    EditorFixture::moveControl (panel.selector.buttons[5], true);   // "Close"
    EXPECT_FALSE (m.isModPanelShown());
    EXPECT_EQ ((int) f.processor->uiStateTree["btm_modsel"], 4) << "Close is never a stored page";
}

TEST (BtmModPanel, ADamagedStoredPageOpensTheFirstPageAndNeverCloses)
{
    const juce::var stored[] { 5, 7, -3, "abc", "2x", juce::var() };
    for (const auto& value : stored)
    {
        EditorFixture f;
        auto& m = areas::mainPanel (f);
        m.showModPanel (3);
        f.processor->uiStateTree.setProperty ("btm_modsel", value, nullptr);
        m.getBtmModPanel().presetChanged();
        EXPECT_TRUE (m.isModPanelShown()) << value.toString();
        EXPECT_EQ (m.getBtmModPanel().getPage(), 0) << value.toString();
        EXPECT_EQ ((int) f.processor->uiStateTree["btm_modsel"], 0) << value.toString();
    }
}
