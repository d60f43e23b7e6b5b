// The octave unit: layout, binding both ways with the engine behind it, value texts and the
// unit state tree.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_Oct.h"

namespace guitest
{
namespace
{
// These tests hang one octave panel on a real processor and drive it from both ends. A control
// moved here must show up as a plain parameter value, and a parameter set the way a host sets it
// must show up in the control. Notes are then run through the processor to prove that the engine
// took the same value. The base fixture is built first and torn down last, so the processor is
// there for the panel's whole life.
struct OctavePanel : UnitPanelFixture
{
    OctavePanel() { panel.setAttachments (state()); panel.setBounds (0, 0, 102, 200); }
    ZuMidiFX_Oct panel { processor->midiFxOctData };
};
} // namespace

TEST (OctavePanelLayout, OpenWidthAndKnobPlace)
{
    OctavePanel f;
    // The cast cuts off the fraction, so the factor times 200 may be anything from 102 up to just
    // below 103.
    EXPECT_EQ ((int) (ZuMidiFX_Oct::widthFactor * 200), 102);
    EXPECT_EQ (f.panel.octKnob.getBounds(), juce::Rectangle<int> (32, 48, 60, 100));
    EXPECT_FALSE (f.panel.bodyShape.isEmpty());

    // the body shape is drawn in the box colour behind the knob
    const auto image = f.panel.createComponentSnapshot (f.panel.getLocalBounds());
    // The knob ends at y = 48 + 100 = 148, so a pixel at y = 190 can only show the body and not
    // the knob.
    EXPECT_TRUE (pixelIs (image, 40, 190, f.panel.themeColour (33)));

    // Without a notification no listener hears of the new state, so the layout has to be run again
    // by hand.
    f.panel.minimizeButton.setToggleState (true, juce::dontSendNotification);
    f.panel.resized();
    EXPECT_TRUE (f.panel.bodyShape.isEmpty());
    EXPECT_EQ (f.panel.octKnob.getBounds(), juce::Rectangle<int> (32, 48, 60, 100)) << "keeps its place";
}

TEST (OctavePanelBinding, KnobAndParameterFollowEachOtherAndTheEngineShiftsNotes)
{
    OctavePanel f;
    auto& knob = f.panel.octKnob.knob;
    EXPECT_TRUE (knob.getProperties()["centerFlag"].equals (1));

    EditorFixture::moveControl (knob, 1.0);
    EXPECT_FLOAT_EQ (f.plain ("fx_oct"), 1.0f);
    // One octave up is 12 semitones: key 60 leaves as 72, and the velocity of 100 passes
    // unchanged.
    EXPECT_EQ (f.noteOnsThrough ("MIDIFX:10", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }),
               (std::vector<std::pair<int, int>> { { 72, 100 } }));

    f.setPlainAsHost ("fx_oct", -2.0f);
    EXPECT_DOUBLE_EQ (knob.getValue(), -2.0);

    // power: the header button, the parameter and the knob's enablement move together
    f.setPlainAsHost ("fx_oct_onoff", 0.0f);
    EXPECT_FALSE (f.panel.powerButton.getToggleState());
    EXPECT_FALSE (knob.isEnabled());
    EditorFixture::moveControl (f.panel.powerButton, true);
    EXPECT_FLOAT_EQ (f.plain ("fx_oct_onoff"), 1.0f);
    EXPECT_TRUE (knob.isEnabled());
}

TEST (OctavePanelTexts, SignedWholeOctaves)
{
    OctavePanel f;
    struct Case { double v; const char* text; };
    for (auto c : { Case { 2, "+2" }, Case { 1, "+1" }, Case { 0, "0" }, Case { -1, "-1" }, Case { -2, "-2" } })
        EXPECT_EQ (f.panel.octKnob.knob.getTextFromValue (c.v), c.text) << c.v;
}

TEST (OctavePanelState, TreeRoundTripsAndInitializeRestoresDefaults)
{
    OctavePanel f;
    EditorFixture::moveControl (f.panel.octKnob.knob, -1.0);
    EditorFixture::moveControl (f.panel.powerButton, false);
    // This time listeners are told, as they would be after a user's click.
    f.panel.minimizeButton.setToggleState (true, juce::sendNotification);

    juce::ValueTree rack ("MidiFxRack");
    f.panel.addLocalVtToParentVt (rack);
    ASSERT_EQ (rack.getNumChildren(), 1);
    // Going through XML turns the values into text, so the restore below also proves that strings
    // are read back as numbers.
    const auto saved = juce::ValueTree::fromXml (*rack.getChild (0).createXml());   // as a preset file keeps it
    EXPECT_EQ (saved.getType().toString(), "MidiFX_Octave");

    // The defaults differ from all three saved settings, so nothing checked after the restore can
    // be a leftover.
    f.panel.initialize();
    EXPECT_FLOAT_EQ (f.plain ("fx_oct"), 0.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_oct_onoff"), 1.0f);
    EXPECT_FALSE (f.panel.isMinimised());

    f.panel.updateFxStateFromVt (saved);
    EXPECT_FLOAT_EQ (f.plain ("fx_oct"), -1.0f);
    EXPECT_FLOAT_EQ (f.plain ("fx_oct_onoff"), 0.0f);
    EXPECT_TRUE (f.panel.isMinimised());

    // absent keys leave things alone; a value that is no number reads 0
    f.panel.updateFxStateFromVt (juce::ValueTree ("MidiFX_Octave"));
    EXPECT_FLOAT_EQ (f.plain ("fx_oct"), -1.0f);
    // The octave stands at -1 here, which tells a value read as 0 apart from one that was skipped.
    f.panel.updateFxStateFromVt (juce::ValueTree ("MidiFX_Octave").setProperty ("fx_oct", "abc", nullptr));
    EXPECT_FLOAT_EQ (f.plain ("fx_oct"), 0.0f);
}
} // namespace guitest
