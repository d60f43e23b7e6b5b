// Not a check: renders the seven note-unit panels, bound to a processor, side by side at a
// rack height of 200 in two colour schemes, for a person to look at after layout or colour
// work. Run it with
//   VANTOR_MIDIFX_SHEET=/tmp/units.png vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*UnitPanelContactSheet*'
#include "gui/midifx/UnitPanelFixture.h"
#include "gui/midifx/ZuMidiFX_Harmonizer.h"
#include "gui/midifx/ZuMidiFX_NoteEcho.h"
#include "gui/midifx/ZuMidiFX_Oct.h"
#include "gui/midifx/ZuMidiFX_Scaler.h"
#include "gui/midifx/ZuMidiFX_Transp.h"
#include "gui/midifx/ZuMidiFX_TrigChance.h"
#include "gui/midifx/ZuMidiFX_Velo.h"

namespace guitest
{
TEST (UnitPanelContactSheet, DISABLED_WritesEveryUnitPanelIntoOnePng)
{
    const auto target = juce::SystemStats::getEnvironmentVariable ("VANTOR_MIDIFX_SHEET", {});
    ASSERT_TRUE (target.isNotEmpty()) << "set VANTOR_MIDIFX_SHEET to the PNG to write";

    UnitPanelFixture f;
    auto& p = *f.processor;
    ZuMidiFX_Oct octave (p.midiFxOctData);
    ZuMidiFX_Transp transposer (p.midiFxTranspData);
    ZuMidiFX_Harmonizer harmonizer (p.midiFxHarmonizerData);
    ZuMidiFX_TrigChance chance (p.midiFxNoteChanceData);
    ZuMidiFX_NoteEcho echo (p.midiFxNoteEchoData);
    ZuMidiFX_Scaler scaler (p.scaleTree, p.midiFxScaleData);
    ZuMidiFX_Velo velocity (p.veloCurveTree, p.undoManager, p.midiFxVeloData);
    octave.setAttachments (f.state());
    transposer.setAttachments (f.state());
    harmonizer.setAttachments (f.state());
    chance.setAttachments (f.state());
    echo.setAttachments (f.state());
    scaler.setAttachments (f.state());
    velocity.setAttachments (f.state());
    EditorFixture::moveControl (harmonizer.rows[0].pitchBox.knob, 7.0);
    EditorFixture::moveControl (transposer.tpKnob.knob, 3.0);

    std::vector<ZuMidiFxPanelBase*> units { &octave, &transposer, &harmonizer, &chance, &echo, &scaler, &velocity };
    constexpr int height = 200, gap = 6;
    int width = gap;
    for (auto* u : units)
        width += (int) (u->widthRatio * height) + gap;

    juce::Image sheet (juce::Image::ARGB, width, 2 * (height + gap) + gap, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::darkgrey);
    int y = gap;
    for (const int scheme : { 0, 11 })
    {
        int x = gap;
        for (auto* u : units)
        {
            u->skinMode = scheme;
            u->colorMapping();
            u->setBounds (0, 0, (int) (u->widthRatio * height), height);
            EXPECT_TRUE (EditorFixture::pumpPosted());   // what the new look and size posted is handled
            g.drawImageAt (u->createComponentSnapshot (u->getLocalBounds()), x, y);
            x += u->getWidth() + gap;
        }
        y += height + gap;
    }
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, *juce::File (target).createOutputStream()));
}
} // namespace guitest
