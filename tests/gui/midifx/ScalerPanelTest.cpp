// The scaler unit: layout, root and root shift bound both ways, a map edit reaching the engine,
// its texts, unit state and unit presets stepped through with the arrows.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_Scaler.h"
#include "tools/common/RunWithTemporaryHome.h"

namespace guitest
{
namespace
{
// These tests drive the scaler panel through its controls, through host-style parameter changes
// and through presses on the note map. The root and the root shift live in parameters, while the
// map is text in the processor's scale tree, "SCALE:" followed by one number per input note. A
// press on the map must therefore show up in that text and in the notes that leave the engine.
// Presets carry the map, and the last test steps through a folder of them with the arrow buttons.
struct ScalerPanel : UnitPanelFixture
{
    ScalerPanel() { panel.setAttachments (state()); panel.setBounds (0, 0, 296, 200); }
    ZuMidiFX_Scaler panel { processor->scaleTree, processor->midiFxScaleData };

    // Calls the editor's mouse handler directly, so the edit has been made when this returns and
    // no message loop is needed. The column is the incoming note and the row the note it becomes,
    // both counted from C = 0.
    void pressCell (int column, int row)
    {
        const auto p = panel.mapEditor.cellBounds (column, row).getCentre().toFloat();
        // The editor is both the event's component and its originator, so the cell centre is
        // already in the right coordinates.
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &panel.mapEditor, &panel.mapEditor, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
        panel.mapEditor.mouseDown (e);
    }
};

// Writes a unit preset as XML. The name serves both as the file name, which places it in the
// folder, and as the stored title that the panel shows once it is loaded.
juce::File presetIn (const juce::File& folder, const char* name, const char* table)
{
    auto file = folder.getChildFile (juce::String (name) + ".midifxscale");
    juce::XmlElement xml ("MidiFX_Scale");
    xml.setAttribute ("fx_scale_table", table);
    xml.setAttribute ("presetname", name);
    file.replaceWithText (xml.toString());
    return file;
}
} // namespace

TEST (ScalerPanelLayout, MapSquareAndRightColumn)
{
    ScalerPanel f;
    EXPECT_EQ ((int) (ZuMidiFX_Scaler::widthFactor * 200), 296);
    auto& p = f.panel;
    struct Case { juce::Component& c; juce::Rectangle<int> r; };
    // The case holds a reference to the component, so the bounds are read from the live panel. The
    // column's parts differ in width but share a centre line near x = 254: the knob spans 224 to
    // 285 and the button 226 to 283.
    for (auto& c : { Case { p.mapEditor, { 32, 10, 180, 180 } }, Case { p.previousButton, { 228, 10, 23, 25 } },
                     Case { p.nextButton, { 258, 10, 23, 25 } }, Case { p.rootKnob, { 224, 44, 61, 95 } },
                     Case { p.rootShiftButton, { 226, 148, 57, 37 } } })
        EXPECT_EQ (c.c.getBounds(), c.r) << c.c.getName();

    p.minimizeButton.setToggleState (true, juce::dontSendNotification);
    p.resized();
    EXPECT_TRUE (p.bodyShape.isEmpty());
    EXPECT_EQ (p.mapEditor.getBounds(), juce::Rectangle<int> (32, 10, 180, 180));
}

TEST (ScalerPanelBinding, RootShiftAndAMapEditReachTheEngine)
{
    ScalerPanel f;
    EditorFixture::moveControl (f.panel.rootKnob.knob, 11.0);
    EXPECT_FLOAT_EQ (f.plain ("fx_scale_root"), 11.0f);
    // Roots count semitones up from C = 0, which makes 11 the last one, B.
    EXPECT_EQ (f.panel.rootKnob.knob.getTextFromValue (11.0), "B");
    f.setPlainAsHost ("fx_scale_root", 0.0f);
    EXPECT_DOUBLE_EQ (f.panel.rootKnob.knob.getValue(), 0.0);

    EditorFixture::moveControl (f.panel.rootShiftButton, true);
    EXPECT_FLOAT_EQ (f.plain ("fx_scale_rootshft"), 1.0f);
    f.setPlainAsHost ("fx_scale_rootshft", 0.0f);
    EXPECT_FALSE (f.panel.rootShiftButton.getToggleState());

    // C now becomes D: the stored text says so and the engine follows it
    f.pressCell (0, 2);
    // The space after the 2 closes the first entry, so a longer number beginning with 2 would not
    // pass.
    EXPECT_TRUE (f.processor->scaleTree["scale_map"].toString().startsWith ("SCALE:2 "));
    // Root and root shift were both set back to 0 above, so the step from 60 to 62 comes from the
    // map edit alone.
    EXPECT_EQ (f.noteOnsThrough ("MIDIFX:40", { juce::MidiMessage::noteOn (1, 60, (juce::uint8) 80) }),
               (std::vector<std::pair<int, int>> { { 62, 80 } }));

    EditorFixture::moveControl (f.panel.powerButton, false);
    EXPECT_FALSE (f.panel.rootKnob.knob.isEnabled());
    EXPECT_FALSE (f.panel.rootShiftButton.isEnabled());
    EXPECT_FALSE (f.panel.mapEditor.isEnabled());
}

TEST (ScalerPanelState, TreeKeepsTheMapAndLeavesRootToItsParameter)
{
    ScalerPanel f;
    // Column 1 now holds 0, the same as column 0: two input notes may share one output note.
    f.pressCell (1, 0);   // C# becomes C
    EditorFixture::moveControl (f.panel.rootKnob.knob, 5.0);

    const auto xml = f.panel.getXmlStateForSaveingPreset ("Mine");
    EXPECT_EQ (xml.getTagName(), "MidiFX_Scale");
    const auto table = xml.getStringAttribute ("fx_scale_table");
    EXPECT_TRUE (table.startsWith ("SCALE:0 0 "));
    EXPECT_EQ (xml.getStringAttribute ("presetname"), "Mine");

    f.panel.initialize();
    EXPECT_FLOAT_EQ (f.plain ("fx_scale_root"), 0.0f);
    EXPECT_EQ (f.panel.titleLabel.getText(), "Scale");
    // After the reset each note maps to itself again, so the second entry is back from 0 to 1.
    EXPECT_TRUE (f.processor->scaleTree["scale_map"].toString().startsWith ("SCALE:0 1 2 "));

    f.panel.updateFxStateFromVt (juce::ValueTree::fromXml (xml));
    EXPECT_EQ (f.processor->scaleTree["scale_map"].toString(), table);
    // The root stood at 5 when the preset was made, so a root carried along in it would show up as
    // 5 here.
    EXPECT_FLOAT_EQ (f.plain ("fx_scale_root"), 0.0f) << "root is no part of the restore";
}

TEST (ScalerPanelPresets, ArrowsStepThroughTheFolderAndWrap)
{
    ScalerPanel f;
    auto folder = createTemporaryHome ("scales");   // unique per process
    ASSERT_TRUE (folder.isDirectory());
    // The two tables differ from the second entry on, so the stored map tells which preset was
    // loaded last.
    presetIn (folder, "a", "SCALE:0 0 2 2 4 5 5 7 7 9 9 11");
    presetIn (folder, "b", "SCALE:0 1 2 3 4 5 6 7 8 9 10 -1");
    f.panel.presetFolder = folder.getFullPathName();

    struct Step { juce::Button& arrow; const char* title; };
    // The files are taken in name order. The third step wraps from the last file to the first, and
    // the fourth wraps backwards from the first to the last.
    for (auto& s : { Step { f.panel.nextButton, "a" }, Step { f.panel.nextButton, "b" }, Step { f.panel.nextButton, "a" },
                     Step { f.panel.previousButton, "b" } })
    {
        // triggerClick only posts the click, so each step waits for its title before the next
        // arrow is pressed; otherwise clicks could pile up and a step be missed.
        s.arrow.triggerClick();
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return f.panel.titleLabel.getText() == s.title; })) << s.title;
    }
    EXPECT_EQ (f.processor->scaleTree["scale_map"].toString(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 -1");

    // a preset that is no XML changes nothing and does not become the current one
    folder.getChildFile ("c.midifxscale").replaceWithText ("not xml");
    // The current preset is b, so the next file in line is the broken c.
    f.panel.nextButton.triggerClick();
    // No change is expected, so there is no condition to wait for. The test lets the click and any
    // timer behind it run out before it looks at the title.
    ASSERT_TRUE (EditorFixture::pumpPosted());            // the click is handled
    ASSERT_TRUE (EditorFixture::pumpPastTimers (300));    // and what it started on a timer
    EXPECT_EQ (f.panel.titleLabel.getText(), "b");
    folder.deleteRecursively();
}
} // namespace guitest
