/*
 * Drives the on-screen keyboard page through a live editor and compares it with the processor's
 * state. Notes travel two ways: a key played on the drawn keys reaches the processor's keyboard
 * state at once, while notes held there are copied to the drawn keys when showHeldKeys polls.
 * Wheel moves go into the processor's queues, and host moves come back as display values with
 * pending flags that an editor command picks up. The last tests cover the portamento texts and the
 * slot outline colours. Off screen the poll does not run by itself, so the tests call it by hand.
 */
#include "gui/shell/AreasTestHelpers.h"
#include "gui/GuiTestFixture.h"

#include "gui/shell/PortPanel.h"
#include "gui/FrameworkReach.h"

namespace
{
// The returned reference points into the fixture's editor, so it is valid no longer than that
// editor.
KeyboardPanel& keyboardPanel (EditorFixture& f) { return areas::mainPanel (f).getBottomPanel().keyboardPage.keyboardPanel; }
} // namespace

TEST (KeyboardPanel, TheKeysStartAtTheLowestNoteAndTakeNoKeyboardFocus)
{
    EditorFixture f;
    EXPECT_FALSE (keyboardPanel (f).keyboard.getWantsKeyboardFocus()) << "computer keys never play notes";
    EXPECT_EQ (keyboardPanel (f).keyboard.getLowestVisibleKey(), KeyboardPanel::lowestNote);

}

TEST (KeyboardPanel, APressedBlackKeyIsDrawnTenPercentLonger)
{
    // The body is inset by 2 on each side: 14 x 90 becomes 10 x 86 when pressed, and 0.9 * 86 =
    // 77.4 high when idle.
    const juce::Rectangle<float> area { 10.0f, 0.0f, 14.0f, 90.0f };
    EXPECT_EQ (CustomKeyComp::blackKeyBody (area, true), juce::Rectangle<float> (12.0f, 2.0f, 10.0f, 86.0f));
    EXPECT_EQ (CustomKeyComp::blackKeyBody (area, false), juce::Rectangle<float> (12.0f, 2.0f, 10.0f, 0.9f * 86.0f));

    EditorFixture f;
    auto& keys = keyboardPanel (f).keyboard;
    // Note 61 is a C sharp, a black key.
    const auto key = keys.getRectangleForKey (61).toNearestInt();
    // The probe sits at 95 % of the full body length, past the idle end at 90 % but inside the
    // pressed body. The 2 and 4 repeat the inset of blackKeyBody.
    const auto probe = juce::Point<int> (key.getCentreX(), key.getY() + 2 + (int) (0.95f * (float) (key.getHeight() - 4)));
    const auto separator = keys.findColour (juce::MidiKeyboardComponent::keySeparatorLineColourId);

    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (keys), probe.x, probe.y, separator)) << "idle: shorter";
    f.processor->keyboardState.noteOn (1, 61, 1.0f);
    const auto pressed = keys.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId);
    // Off screen the panel's poll does not run; one poll by hand shows the held key.
    keyboardPanel (f).showHeldKeys();
    EditorFixture::pumpUntil ([&] { return guitest::pixelIs (guitest::snapshot (keys), probe.x, probe.y, pressed); });
    // The wait above drops its result, so this check is what fails the test if the colour never
    // appears.
    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (keys), probe.x, probe.y,
                                   keys.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId)))
        << "pressed: full length";
}

TEST (KeyboardPanel, KeysPlayThroughTheProcessorAndShowWhatItHoldsWithoutListeningToIt)
{
    EditorFixture f;
    auto& panel = keyboardPanel (f);
    auto& host = f.processor->keyboardState;
    auto& shown = panel.getShownKeys();
    // One bit for each of the sixteen MIDI channels.
    constexpr int allChannels = 0xffff;
    // The processor's state keeps its one listener, its own, whatever the panel does.
    EXPECT_EQ (frameworkreach::keyboardListeners (host), 1);

    // A key played on screen (what a click does to the drawn keys) reaches the processor at once.
    shown.noteOn (1, 60, 0.9f);
    // No messages are pumped in between, so the note has to arrive within the noteOn call itself.
    EXPECT_TRUE (host.isNoteOn (1, 60));
    EXPECT_TRUE (host.isKeyDown (60));
    shown.noteOff (1, 60, 0.0f);
    EXPECT_FALSE (host.isNoteOn (1, 60));
    EXPECT_FALSE (host.isKeyDown (60));

    // Keys the host's MIDI holds, on any channel, show with the next poll and go with it; the
    // poll sends nothing back (a note sent back would sound twice or end the host's note).
    host.noteOn (3, 64, 0.8f);
    // The same key on a second channel: releasing channel 3 alone must leave it drawn as held.
    host.noteOn (5, 64, 0.8f);
    panel.showHeldKeys();
    EXPECT_TRUE (shown.isNoteOnForChannels (allChannels, 64));
    EXPECT_FALSE (host.isNoteOn (1, 64)) << "nothing was played back on the on-screen channel";
    host.noteOff (3, 64, 0.0f);
    panel.showHeldKeys();
    EXPECT_TRUE (shown.isNoteOnForChannels (allChannels, 64)) << "channel 5 still holds the key";
    host.noteOff (5, 64, 0.0f);
    panel.showHeldKeys();
    EXPECT_FALSE (shown.isNoteOnForChannels (allChannels, 64));
    EXPECT_FALSE (host.isKeyDown (64));

    // A reset (a state load, stuck-note release) clears the copy the editor polls.
    host.noteOn (1, 67, 1.0f);
    host.reset();
    EXPECT_FALSE (host.isKeyDown (67));
    panel.showHeldKeys();
    EXPECT_FALSE (shown.isNoteOnForChannels (allChannels, 67));

    // Between polls the drawn keys do not follow the host's: nothing tells them.
    host.noteOn (2, 70, 1.0f);
    // Anything posted by the noteOn would be delivered here, so a key still up shows that no
    // message carries it over.
    EXPECT_TRUE (EditorFixture::pumpPosted());
    EXPECT_FALSE (shown.isNoteOnForChannels (allChannels, 70));
    host.noteOff (2, 70, 0.0f);

    EXPECT_EQ (frameworkreach::keyboardListeners (host), 1) << "the panel listens to the processor's keys";
    // Hiding, showing and closing are the moments at which a panel might add or remove a listener.
    // After closeEditor just host is used, since it belongs to the processor.
    panel.setVisible (false);
    panel.setVisible (true);
    f.closeEditor();
    EXPECT_EQ (frameworkreach::keyboardListeners (host), 1);
}

TEST (KeyboardPanel, WheelMovesAreQueuedAndHostMovesAreOnlyShown)
{
    EditorFixture f;
    auto& panel = keyboardPanel (f);
    auto& p = *f.processor;
    // Starts outside both wheel ranges, so a call that leaves it untouched cannot pass for a
    // queued position.
    float position = -1.0f;

    EditorFixture::moveControl (panel.modWheel, 1.0);
    ASSERT_TRUE (p.modWheelQueue.takeLatest (position));
    EXPECT_EQ (position, 127.0f);

    EditorFixture::moveControl (panel.pitchWheel, 0.9);
    // The move to 0.9 queued a position well above the centre. Reading 8192 therefore shows that
    // the release queued a later one, which takeLatest returns.
    panel.pitchWheel.mouseUp (areas::mouseAt (panel.pitchWheel, { 5.0f, 5.0f }));
    ASSERT_TRUE (p.pitchWheelQueue.takeLatest (position));
    EXPECT_EQ (position, 8192.0f) << "a released wheel queues the true MIDI centre";
    EXPECT_DOUBLE_EQ (panel.pitchWheel.getValue(), 0.5);

    // The queued positions are limited whatever the wheel reports.
    const std::tuple<double, float, float> limits[] { { -0.5, 0.0f, 0.0f }, { 2.0, 16383.0f, 127.0f }, { 0.0, 0.0f, 0.0f } };
    // Below 0 both wheels give 0; at 2.0 they stop at their tops, 16383 for pitch and 127 for
    // modulation.
    for (const auto& [value, pitch, mod] : limits)
    {
        EXPECT_EQ (KeyboardPanel::pitchWheelPosition (value), pitch) << value;
        EXPECT_EQ (KeyboardPanel::modWheelPosition (value), mod) << value;
    }

    // Stands in for a host move: value and pending flag are set for each wheel, then the editor
    // gets the command directly instead of through the message loop.
    p.pitchWheelDisplayValue = 0;
    p.pitchWheelDisplayPending = true;
    p.modWheelDisplayValue = 64;
    p.modWheelDisplayPending = true;
    f.editor->handleCommandMessage (VantorAudioProcessorEditor::wheelMovedCommand);
    EXPECT_DOUBLE_EQ (panel.pitchWheel.getValue(), 0.0);
    EXPECT_NEAR (panel.modWheel.getValue(), 64.0 / 127.0, 0.001);
    // Both queues were emptied by the takeLatest calls above, so a position found here could come
    // from nothing but the display update.
    EXPECT_FALSE (p.pitchWheelQueue.takeLatest (position)) << "a host move is not queued back";
    EXPECT_FALSE (p.modWheelQueue.takeLatest (position));
}

TEST (KeyboardPanel, PortamentoTextsFollowTheMode)
{
    juce::SharedResourcePointer<VantorTables> tables;
    // v is the knob position from 0 to 1; time selects the ms or sec text, otherwise a percentage
    // is written.
    struct Case { double v; bool time; const char* text; };
    const Case cases[] {
        { 0.0, true, "0 ms" }, { 0.25, true, "101.59 ms" }, { 0.5, true, "388.94 ms" },
        { 0.75, true, "1.2 sec" }, { 1.0, true, "3.5 sec" },
        { -1.0, true, "0 ms" }, { 2.0, true, "3.5 sec" },         // outside the range: the end values
        { 0.5, false, "50 %" }, { 0.999, false, "99 %" }, { 0.0, false, "0 %" },
    };
    // Time is not linear in the knob: half way gives 388.94 ms, the end 3.5 sec. Percentages are
    // cut, not rounded, so 0.999 reads 99 %.
    for (const auto& c : cases)
        EXPECT_EQ (PortPanel::portamentoText (c.v, c.time, *tables), c.text) << c.v << (c.time ? " time" : " rate");

    EditorFixture f;
    auto& port = areas::mainPanel (f).getBottomPanel().keyboardPage.rangePortPanel.portPanel;
    EXPECT_EQ (port.knob.slider.getTextFromValue (0.5), "388.94 ms") << "a new patch is in Time mode";
    // The knob position stays the same; the toggle alone changes how 0.5 is written.
    EditorFixture::moveControl (port.modeToggle, false);
    EXPECT_EQ (port.knob.slider.getTextFromValue (0.5), "50 %");
}

TEST (KeyboardPanel, PortamentoSlotsTakeTheSchemesAccentAsTheirOutline)
{
    EditorFixture f;
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    auto& port = areas::mainPanel (f).getBottomPanel().keyboardPage.rangePortPanel.portPanel;
    for (const int scheme : { 0, 9 })
    {
        // The menu id is a base plus the scheme number, so scheme 9 is 100000044. No messages are
        // pumped afterwards: the slots must be recoloured when the call returns.
        f.editor->menuItemSelected (100000035 + scheme);
        const auto expected = theme->getColour (Vantor_ColorTheme::accent, scheme).withAlpha (0.35f);
        for (int slot = 0; slot < port.knob.numSlots; ++slot)
            EXPECT_EQ (port.knob.modKnobs[(size_t) slot].modKnob.findColour (juce::Slider::rotarySliderOutlineColourId), expected)
                << "scheme " << scheme << " slot " << slot;
    }
}
