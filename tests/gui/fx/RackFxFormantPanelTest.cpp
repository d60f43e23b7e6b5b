// The formant filter panel: texts, binding, the character selector and the vowel the engine sings.
#include "gui/fx/RackFxPanelFixture.h"
#include "gui/fx/RackFxPanelSetup.h"

namespace
{
// Puts the formant unit into the rack's first slot and lays the rack out, so each test starts from
// a placed panel. The tests then act as the host through setAsHost, as the user through clicks, or
// as the engine through runAudio, and read the result from the panel or the parameter.
struct FormantFixture : RackFxPanelFixture
{
    FormantFixture()
    {
        rack().addMidiFxItem (fxFormant, 0);
        // The height of 200 is what the width check in ValueTextsAndBounds multiplies by.
        rack().calcChildBounds ({ 0, 0, 1200, 200 });
    }
    ZuRackFx_FormantPanel& panel() { return rack().formantPanel; }
};
}

TEST (RackFxFormantPanel, ValueTextsAndBounds)
{
    FormantFixture f;
    auto& p = f.panel();
    // The vowel cases pin the edge between two names: five vowels share 0..1, so each spans 0.2,
    // and 0.2 itself still reads "A" while 0.2005 reads "E". The gain is linear over -1..1, so 0.5
    // gives 6 dB.
    const std::vector<std::tuple<ZuModulatableNumbBox2*, double, const char*>> cases {
        { &p.vowelBox, 0.0, "A" }, { &p.vowelBox, 0.2, "A" }, { &p.vowelBox, 0.2005, "E" }, { &p.vowelBox, 1.0, "U" },
        { &p.mixBox, 1.0, "0 / 100" }, { &p.mixBox, 0.0, "100 / 0" }, { &p.mixBox, 0.5, "50 / 50" },
        { &p.gainBox, -1.0, "-12 dB" }, { &p.gainBox, 0.0, "0 dB" }, { &p.gainBox, 1.0, "12 dB" },
        { &p.gainBox, 0.5, "6 dB" }, { &p.smoothBox, 0.5, "50 %" },
    };
    for (const auto& [box, value, want] : cases)
        EXPECT_EQ (RackFxPanelFixture::text (*box, value), want) << box->valueBox.getTooltip() << " at " << value;

    // 0.768889 * 200 is 153.78, and the tolerance of 1 admits either whole pixel beside it.
    EXPECT_NEAR (p.getWidth(), 0.768889 * 200, 1.0) << "a factor of the rack height";
    // Selector left of the vowel box, both above the two rows of boxes.
    EXPECT_LE (p.charSelector.getRight(), (int) p.vowelArea.getX());
    EXPECT_LE ((int) p.vowelArea.getBottom(), p.vowelBox.getY());
    EXPECT_LT (p.vowelBox.getRight(), p.smoothBox.getX());
    EXPECT_LT (p.vowelBox.getBottom(), p.gainBox.getY());
}

TEST (RackFxFormantPanel, BindsBothWaysAndTheSelectorNeverWritesBack)
{
    FormantFixture f;
    auto& p = f.panel();
    for (auto [box, id] : std::initializer_list<std::pair<ZuModulatableNumbBox2*, const char*>> {
             { &p.vowelBox, "fx_formant_vowel" }, { &p.smoothBox, "fx_formant_smth" }, { &p.mixBox, "fx_formant_dw" },
             { &p.gainBox, "fx_formant_gain" } })
        f.expectBoxBound (*box, id);

    int writes = 0;
    // Counts value changes only; gestures are ignored, as a click may begin and end one without
    // changing anything.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int& n;
        explicit Counter (int& c) : n (c) {}
        void parameterValueChanged (int, float) override { ++n; }
        void parameterGestureChanged (int, bool) override {}
    } counter (writes);
    auto& character = f.parameter ("fx_formant_char");
    // Set before the listener is attached, so this change from the host is not counted.
    f.setAsHost ("fx_formant_char", 1.0f);
    EXPECT_TRUE (p.charSelector.buttons[2]->getToggleState());

    character.addListener (&counter);
    // This button is already on, so clicking it must write nothing. triggerClick only posts a
    // message, hence the pump before the count is read.
    p.charSelector.buttons[2]->triggerClick();
    EditorFixture::pump();
    EXPECT_EQ (writes, 0);
    // The counterpart: a different button must write, which also proves that the listener was able
    // to count.
    p.charSelector.buttons[0]->triggerClick();
    EditorFixture::pump();
    EXPECT_GT (writes, 0);
    EXPECT_EQ (f.hostValue ("fx_formant_char"), 0.0f);
    // The parameter outlives the local counter and would otherwise keep a dangling pointer to it.
    character.removeListener (&counter);

    f.setAsHost ("fx_formant_onoff", 0.0f);
    for (auto* c : { (juce::Component*) &p.vowelBox, (juce::Component*) &p.gainBox, (juce::Component*) &p.charSelector })
        EXPECT_FALSE (c->isEnabled());
}

TEST (RackFxFormantPanel, ShowsTheVowelTheEngineSingsWhileShown)
{
    FormantFixture f;
    auto& p = f.panel();
    // 0.7 * 5 is 3.5, which falls in the fourth vowel, index 3. Setting the parameter alone must
    // not move the display; only the audio run below does.
    f.setAsHost ("fx_formant_vowel", 0.7f);      // "O"
    EditorFixture::pump();
    EXPECT_EQ (p.shownVowel, 0) << "A until the effect has played";
    ASSERT_TRUE (p.isPolling());

    f.runAudio();
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.shownVowel == 3; }));

    // The box draws the name in the title colour; the power off leaves the plain card.
    const auto ink = p.themeColour (RackFxPanelSetup::title).darker (0.35f);
    auto inkPixels = [&]
    {
        // At scale 1 and taken from the whole panel, the snapshot shares the panel's coordinates,
        // so vowelArea applies to it unchanged.
        const auto snap = p.createComponentSnapshot (p.getLocalBounds(), true, 1.0f);
        return RackFxPanelFixture::countNear (snap, p.vowelArea.toNearestInt(), ink, 30);
    };
    EXPECT_GT (inkPixels(), 10);
    f.setAsHost ("fx_formant_onoff", 0.0f);
    EXPECT_EQ (inkPixels(), 0);
    f.setAsHost ("fx_formant_onoff", 1.0f);

    // Hidden or minimised, nothing polls; shown and open again, it polls.
    p.setVisible (false);
    EXPECT_FALSE (p.isPolling());
    p.setVisible (true);
    EXPECT_TRUE (p.isPolling());
    p.minimizeButton.setToggleState (true, juce::sendNotificationSync);
    // Hiding is checked at once, but minimising is given time to reach the polling through the
    // message loop.
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return ! p.isPolling(); }));
    p.minimizeButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (RackFxPanelFixture::pumpUntil ([&] { return p.isPolling(); }));
}

TEST (RackFxFormantPanel, RestoreAndInitialize)
{
    FormantFixture f;
    auto& p = f.panel();
    f.setAsHost ("fx_formant_char", 1.0f);
    f.setAsHost ("fx_formant_smth", 0.25f);
    // Saved before initialize, which moves both values away, so the later checks can pass only if
    // the child restores them.
    const auto child = RackFxPanelFixture::savedChild (p);
    EXPECT_EQ (child.getType().toString(), "AudioFX_Formant");
    p.initialize();
    EXPECT_TRUE (p.charSelector.buttons[0]->getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_formant_dw"), 1.0f, 1e-4f);
    EXPECT_NEAR (f.hostValue ("fx_formant_smth"), 0.5f, 1e-4f);
    p.updateFxStateFromVt (child);
    EXPECT_TRUE (p.charSelector.buttons[2]->getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_formant_smth"), 0.25f, 1e-3f);
    // No character in the child: the first.
    p.updateFxStateFromVt (juce::ValueTree ("AudioFX_Formant"));
    EXPECT_TRUE (p.charSelector.buttons[0]->getToggleState());
    EXPECT_NEAR (f.hostValue ("fx_formant_smth"), 0.25f, 1e-3f);
}
