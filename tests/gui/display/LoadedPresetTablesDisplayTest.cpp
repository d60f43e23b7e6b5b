// A loaded preset with the velocity curve editor and an envelope editor on screen, where both
// are drawn as a window is: the velocity table and the envelope tables stay the file's, though
// each editor draws its points a little differently from them.
#include "gui/display/DisplayRequirement.h"
#include "gui/display/DisplayTestKit.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/modulation/ModSrcList.h"
#include "gui/modulation/Vantor_MenvEnvDrawPanel.h"
#include "gui/plugin/LoadedPresetTables.h"
#include "gui/shell/ModSrcUnit.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "tools/common/RunWithTemporaryHome.h"

#include <functional>

namespace loadedtables
{
TEST (LoadedPresetTablesOnDisplay, TheVelocityAndEnvelopeEditorsShowingKeepTheTablesOfTheFile)
{
    VANTOR_REQUIRE_X_DISPLAY();
    const auto folder = createTemporaryHome ("vantor-tables-shown");   // unique per process
    const auto file = folder.getChildFile ("Bank/Tables.vantor");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    EditorFixture f;
    auto& p = *f.processor;
    p.presetFolderValue = folder.getFullPathName();
    p.setPlayConfigDetails (0, 2, 48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    // The sound keeps the velocity unit in the MIDI rack, the rack's page shown, and envelope 1
    // drawn (its editor draws nothing in the other modes).
    auto& rack = *f.editor->getMainPanel()->getMidiFxRack()->getContentPanel();
    p.midiFxTree.setProperty ("midifx_order", "MIDIFX:50", nullptr);
    rack.recallMidiFxState (true);
    f.setAsHost ("bottomwndw_sel", f.parameter ("bottomwndw_sel").convertTo0to1 (1.0f));
    f.setAsHost ("stepseqmenv1_mode", 0.5f);
    ASSERT_TRUE (distinctPreset (p).writeTo (file));
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);

    // Both editors on screen: the velocity unit in the rack, envelope 1 in the floating window.
    displaytest::showActive (f);
    auto& strip = f.editor->getMainPanel()->getModSrcPanel();
    strip.openModFloatWndw (strip.getTile (*ModSrcList::positionOf ("SEQMENV1") + 1)->getEditorPage());
    auto& velocity = rack.veloPanel.shapePanel.curveEditor;
    auto* envelope = strip.getEnvDrawPanel (1);
    ASSERT_NE (envelope, nullptr);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return velocity.isShowing() && envelope->isShowing() && envelope->isEnabled(); }))
        << "both editors show";

    struct Load { const char* how; std::function<void()> run; };
    const Load loads[] {
        { "a browser load", [&] { f.editor->loadPresetFromBrowser (file); } },
        { "a host's chunk", [&]
          {
              juce::MemoryBlock chunk;
              juce::AudioProcessor::copyXmlToBinary (*written, chunk);
              p.setStateInformation (chunk.getData(), (int) chunk.getSize());
          } },
    };
    for (const auto& load : loads)
    {
        SCOPED_TRACE (load.how);
        load.run();
        settle (p, f.editor.get());
        ASSERT_TRUE (velocity.isShowing() && envelope->isShowing());

        // Drawn again (the window uncovered), the points are still no new curve.
        f.editor->repaint();
        settle (p, f.editor.get());

        juce::AudioBuffer<float> buffer (2, 256);   // a block takes the wavetables over
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        expectTablesOfFile (p, *written, load.how);
    }

    f.editor->removeFromDesktop();
    p.releaseResources();
    folder.deleteRecursively();
}
} // namespace loadedtables
