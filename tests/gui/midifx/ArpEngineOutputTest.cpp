// The arpeggiator's panel edits heard in the processor's MIDI output, and a painted grid row
// as one undo step.
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"
#include "gui/midifx/arp/ArpUnitPanel.h"

namespace guitest
{
namespace
{
struct ArpOutput : UnitPanelFixture
{
    ArpOutput()
    {
        panel.setAttachments (state());
        panel.setBounds (0, 0, (int) (ZuMidiFX_ArpSeq::widthFactor * 223), 223);
        setPlainAsHost ("fx_arpunit1_size", 3.0f);      // four steps
    }

    ArpUnitPanel& page1() { return panel.page (0); }

    /** The keys of the note-ons leaving the processor, in order, while the chord is held. */
    std::vector<int> arpeggiate (std::vector<int> chord, int blocks = 200)
    {
        std::vector<juce::MidiMessage> none;
        noteOnsThrough ("MIDIFX:80", none);     // chain, output on, prepared, keys released
        juce::AudioBuffer<float> buffer (2, 256);
        std::vector<int> keys;
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                for (auto k : chord)
                    midi.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 0);
            processor->processBlock (buffer, midi);
            for (const auto m : midi)
                if (m.getMessage().isNoteOn())
                    keys.push_back (m.getMessage().getNoteNumber());
        }
        releaseAll();
        return keys;
    }

    ZuMidiFX_ArpSeq panel { processor->midiFxArpData, processor->arpMasterTree, processor->undoManager };
};

juce::MouseEvent cellClick (juce::Component& c, juce::Point<int> p)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f,
             0.0f, 0.0f, 0.0f, &c, &c, now, p.toFloat(), now, 1, false };
}

bool contains (const std::vector<int>& v, int k) { return std::find (v.begin(), v.end(), k) != v.end(); }
} // namespace

TEST (ArpEngineOutput, AStepSwitchedOffOnThePanelLeavesTheOutput)
{
    ArpOutput f;
    const std::vector<int> chord { 60, 64, 67, 72 };
    const auto all = f.arpeggiate (chord);
    ASSERT_GE (all.size(), 8u) << "the arpeggiator plays its four steps over and over";
    for (auto k : chord)
        EXPECT_TRUE (contains (all, k)) << k;

    // Step 3 plays the third note going up: switched off, that note is gone.
    EditorFixture::moveControl (f.page1().onOffLane.button (2), false);
    const auto without3 = f.arpeggiate (chord);
    ASSERT_GE (without3.size(), 6u);
    EXPECT_FALSE (contains (without3, 67));
    for (auto k : { 60, 64, 72 })
        EXPECT_TRUE (contains (without3, k)) << k;
}

TEST (ArpEngineOutput, AGridCellClickedInModeTwoPlaysItsNote)
{
    ArpOutput f;
    auto& p = f.page1();
    p.modeSelector.setValue (1.0f);
    const std::vector<int> chord { 60, 64, 67, 72 };
    EXPECT_TRUE (f.arpeggiate (chord).empty()) << "an empty grid plays nothing";

    // Cells run top to bottom from the fourth lowest held note to the lowest: the third cell
    // of step 1 is the second lowest.
    ASSERT_TRUE (p.grid.isVisible());
    const auto column = p.grid.column (0).getBounds();
    p.grid.mouseDown (cellClick (p.grid, { column.getCentreX(), column.getY() + column.getHeight() * 5 / 8 }));
    p.grid.flushColumns();
    const auto played = f.arpeggiate (chord);
    ASSERT_FALSE (played.empty());
    EXPECT_EQ (std::count (played.begin(), played.end(), 64), (long) played.size()) << "only the second lowest";
}

TEST (ArpGrid, ARowPaintedOverEightStepsIsOneUndoStep)
{
    ArpOutput f;
    f.setPlainAsHost ("fx_arpunit1_size", 15.0f);     // sixteen steps
    auto& p = f.page1();
    p.modeSelector.setValue (1.0f);
    auto& grid = p.grid;
    auto cellOn = [&] (int step)
    {
        const auto s = f.processor->arpMasterTree.getChildWithName ("arp_unit1").getChildWithName ("step" + juce::String (step + 1));
        return s["note4"].toString().getIntValue() > 0;
    };
    f.processor->undoManager.beginNewTransaction();

    // A press on the top cell of step 1 and a sweep along the row to step 8.
    const auto y = grid.column (0).getY() + grid.column (0).getHeight() / 8;
    grid.mouseDown (cellClick (grid, { grid.column (0).getBounds().getCentreX(), y }));
    for (int j = 1; j < 8; ++j)
        grid.mouseDrag (cellClick (grid, { grid.column (j).getBounds().getCentreX(), y }));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return cellOn (7) && ! grid.isTimerRunning (0); }));
    for (int j = 0; j < 8; ++j)
        EXPECT_TRUE (cellOn (j)) << j;
    EXPECT_FALSE (cellOn (8));

    f.processor->undoManager.undo();
    for (int j = 0; j < 8; ++j)
        EXPECT_FALSE (cellOn (j)) << "one undo takes back the whole row, step " << j;
}
} // namespace guitest
