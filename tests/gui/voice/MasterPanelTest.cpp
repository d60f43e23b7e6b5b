/*
 * Checks the master page's number texts and its link to the parameters, using an amp panel built
 * on its own and attached to the fixture's processor.
 */
#include "gui/EditorFixture.h"
#include "gui/voice/Vantor_AmpPanel.h"
#include "gui/voice/Vantor_MasterPanel.h"

TEST (MasterPanelTexts, VolumeAndSignedNumbers)
{
    // The middle is 0 and each end 100, so 0.685 gives (0.685 - 0.5) * 200 = +37. The sign comes
    // from the value before its fraction is cut: 0.503 is +0.6 and reads "+0".
    const std::pair<double, const char*> volume[] = { { 0.0, "-100" }, { 0.5, "0" }, { 0.503, "+0" }, { 0.685, "+37" }, { 1.0, "+100" } };
    for (auto [v, text] : volume)
        EXPECT_EQ (Vantor_MasterPanel::volumeText (v), text) << v;

    const std::pair<double, const char*> signedNumbers[] = { { -5.0, "-5" }, { 5.0, "+5" }, { 0.0, "0" }, { 100.0, "+100" } };
    for (auto [v, text] : signedNumbers)
        EXPECT_EQ (Vantor_MasterTranspFinePanel::signedText (v), text) << v;
}

TEST (MasterPanel, FollowsItsParametersHidesTheCountOutsidePolyAndInitializesAllButLimitAndBoost)
{
    EditorFixture f;
    juce::Component host;
    Vantor_AmpPanel amp { juce::ValueTree ("ui") };
    host.setBounds (0, 0, 300, 200);
    host.addAndMakeVisible (amp);
    amp.setBounds (0, 0, 300, 200);
    amp.setAttachments (f.processor->parameters);
    auto& master = amp.getMasterMathMacroPanel().getMasterPage();

    // The parameter's plain value is not the voice count itself: 14 is shown as 16.
    f.setAsHost ("synth_voicenumb", f.parameter ("synth_voicenumb").convertTo0to1 (14.0f));
    EXPECT_EQ (master.voicePanel.countBox.getText(), "16");

    f.setAsHost ("synth_transp", f.parameter ("synth_transp").convertTo0to1 (-5.0f));
    EXPECT_EQ (master.transpPanel.transpBox.getTextFromValue (master.transpPanel.transpBox.getValue()), "-5");

    for (auto [mode, countShown] : { std::pair { 1.0f, false }, { 2.0f, false }, { 0.0f, true } })
    {
        // Mode 0 comes last, so the box has to reappear after being hidden.
        f.setAsHost ("synth_voicemode", f.parameter ("synth_voicemode").convertTo0to1 (mode));
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return master.voicePanel.countBox.isVisible() == countShown; })) << mode;
    }

    EditorFixture::moveControl (master.limitButton, true);
    EditorFixture::moveControl (master.boostButton, true);
    EditorFixture::moveControl (master.volumeKnob, 0.9);
    // Leaves poly mode again, so the reset has a mode to undo as well as the volume.
    f.setAsHost ("synth_voicemode", f.parameter ("synth_voicemode").convertTo0to1 (1.0f));

    amp.panelInit();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (f.hostValue ("synth_mastervol") - 0.5f) < 1e-4f
                                                        && f.hostValue ("synth_voicemode") == 0.0f; }));
    EXPECT_FLOAT_EQ (f.parameter ("synth_voicenumb").convertFrom0to1 (f.hostValue ("synth_voicenumb")), 6.0f);
    EXPECT_FLOAT_EQ (f.parameter ("synth_transp").convertFrom0to1 (f.hostValue ("synth_transp")), 0.0f);
    // Switched on above and still on: the reset must leave these two alone.
    EXPECT_EQ (f.hostValue ("synth_masterlim"), 1.0f);
    EXPECT_EQ (f.hostValue ("synth_masterboost"), 1.0f);
}
