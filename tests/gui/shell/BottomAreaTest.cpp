#include "gui/shell/AreasTestHelpers.h"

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
