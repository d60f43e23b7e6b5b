// The harmonizer unit: six rows laid out, bound both ways to their own parameters, the engine
// adding a voice, value texts and the unit state.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_Harmonizer.h"

namespace guitest
{
namespace
{
// Drives a live panel against the processor of its base fixture. A test moves a control and reads
// the parameter, or sets the parameter as a host would and reads the control. The binding test
// also sends a note through the engine to see what the controls did, and the state test takes the
// unit through a tree and back. Each test builds its own fixture, so no panel setting carries
// over.
struct HarmonizerPanel : UnitPanelFixture
{
    HarmonizerPanel() { panel.setAttachments (state()); panel.setBounds (0, 0, 205, 200); }
    // The base class is constructed before this member, so the processor exists when its
    // harmonizer data is passed in.
    ZuMidiFX_Harmonizer panel { processor->midiFxHarmonizerData };
};
} // namespace

TEST (HarmonizerPanelLayout, SixRowsCentredAndTheirParts)
{
    HarmonizerPanel f;
    // The cast drops the fraction, so the product has to lie from 205 up to just under 206, the
    // width the fixture sets for a height of 200.
    EXPECT_EQ ((int) (ZuMidiFX_Harmonizer::widthFactor * 200), 205);
    // Rows 26 px high every 31 px leave gaps of 5; the last one starts at 164 and ends at 190, 10
    // px above the bottom.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (f.panel.rows[(size_t) i].getBounds(), juce::Rectangle<int> (28, 9 + 31 * i, 171, 26)) << i;

    auto& row = f.panel.rows[0];
    struct Case { juce::Component& c; juce::Rectangle<int> r; };
    for (auto& c : { Case { row.numberLabel, { 2, 0, 13, 26 } }, Case { row.pitchLabel, { 16, 0, 14, 26 } },
                     Case { row.pitchBox, { 30, 0, 58, 26 } }, Case { row.velocityLabel, { 94, 0, 14, 26 } },
                     Case { row.velocityBox, { 108, 0, 58, 26 } } })
        EXPECT_EQ (c.c.getBounds(), c.r) << c.c.getName();
}

TEST (HarmonizerPanelBinding, EveryRowFollowsItsOwnParametersAndAddsItsVoice)
{
    HarmonizerPanel f;
    for (int i = 0; i < 6; ++i)
    {
        auto& row = f.panel.rows[(size_t) i];
        const auto n = juce::String (i + 1);
        EXPECT_EQ (row.numberLabel.getText(), n + ":");
        // Each row gets a different pitch, 3 for the first up to 8 for the last, so a row bound to
        // its neighbour's parameter would fail.
        EditorFixture::moveControl (row.pitchBox.knob, 3.0 + i);
        EXPECT_FLOAT_EQ (f.plain ("fx_harm_pshift" + n), 3.0f + (float) i) << n;
        EditorFixture::moveControl (row.velocityBox.knob, 0.5);
        EXPECT_NEAR (f.plain ("fx_harm_vel" + n), 0.5f, 0.01f) << n;

        f.setPlainAsHost ("fx_harm_pshift" + n, -12.0f);
        EXPECT_DOUBLE_EQ (row.pitchBox.knob.getValue(), -12.0) << n;
        f.setPlainAsHost ("fx_harm_vel" + n, 1.0f);
        EXPECT_NEAR (row.velocityBox.knob.getValue(), 1.0, 0.01) << n;
        // Back to 0, where a row adds no note of its own; left at -12, the rows would add key 48
        // to the engine check below.
        EditorFixture::moveControl (row.pitchBox.knob, 0.0);
    }

    EditorFixture::moveControl (f.panel.rows[2].pitchBox.knob, 7.0);
    auto out = f.noteOnsThrough ("MIDIFX:30", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    std::vector<int> keys;
    for (auto [key, vel] : out)
        keys.push_back (key);
    std::sort (keys.begin(), keys.end());
    EXPECT_EQ (keys, (std::vector<int> { 60, 67 }));

    EditorFixture::moveControl (f.panel.powerButton, false);
    EXPECT_FLOAT_EQ (f.plain ("fx_harm_onoff"), 0.0f);
    for (auto& row : f.panel.rows)
        EXPECT_FALSE (row.isEnabled());
}

TEST (HarmonizerPanelTexts, PitchAndVelocity)
{
    HarmonizerPanel f;
    auto& row = f.panel.rows[5];
    struct Case { juce::Slider& s; double v; const char* text; };
    for (auto& c : { Case { row.pitchBox.knob, 36, "+36st" }, Case { row.pitchBox.knob, 0, "0st" },
                     Case { row.pitchBox.knob, -36, "-36st" }, Case { row.velocityBox.knob, 2, "200%" },
                     Case { row.velocityBox.knob, 1, "100%" }, Case { row.velocityBox.knob, 0.01, "1%" } })
        EXPECT_EQ (c.s.getTextFromValue (c.v), c.text) << c.v;
}

TEST (HarmonizerPanelState, TreeRoundTripsAndInitialize)
{
    HarmonizerPanel f;
    EditorFixture::moveControl (f.panel.rows[0].pitchBox.knob, 12.0);
    EditorFixture::moveControl (f.panel.rows[5].velocityBox.knob, 1.5);
    f.panel.minimizeButton.setToggleState (true, juce::sendNotification);

    juce::ValueTree rack ("MidiFxRack");
    f.panel.addLocalVtToParentVt (rack);
    // The trip through XML turns the properties into text and detaches the copy from the rack, as
    // a stored preset would.
    const auto saved = juce::ValueTree::fromXml (*rack.getChild (0).createXml());
    EXPECT_EQ (saved.getType().toString(), "MidiFX_Harmonizer");
    EXPECT_TRUE (saved.hasProperty ("fx_harm_onoff"));

    // Resetting first makes the last checks meaningful: pitch 12 and velocity 1.5 can then only
    // come back from the saved tree.
    f.panel.initialize();
    EXPECT_FALSE (f.panel.isMinimised());
    for (int n = 1; n <= 6; ++n)
    {
        EXPECT_FLOAT_EQ (f.plain ("fx_harm_pshift" + juce::String (n)), 0.0f);
        EXPECT_NEAR (f.plain ("fx_harm_vel" + juce::String (n)), 1.0f, 0.01f);
    }

    f.panel.updateFxStateFromVt (saved);
    EXPECT_FLOAT_EQ (f.plain ("fx_harm_pshift1"), 12.0f);
    EXPECT_NEAR (f.plain ("fx_harm_vel6"), 1.5f, 0.01f);
    EXPECT_TRUE (f.panel.isMinimised());
}
} // namespace guitest
