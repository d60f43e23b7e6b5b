/*
 * Checks the vector oscillator page in two settings: a page built on its own over the fixture's
 * processor, and the one inside the running editor. Parameters are changed through the host or
 * through a control, and the other side is then read back. Waves travel separately, as tables
 * stored in OscData with flags beside them: a raised display flag asks for a unit to be drawn, and
 * it falls only while the page shows and its wave timer runs. Tests that watch these flags first
 * wait for them to fall or lower them by hand, since setup may leave requests open.
 */
#include "gui/EditorFixture.h"
#include "gui/shell/Vantor_UpperPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/vector/VecOscTexts.h"
#include "model/OscData.h"
#include "gui/vector/VecWaveFiles.h"

namespace
{
using Rect = juce::Rectangle<int>;
using Table = Vantor_VecOscPanel::Table;

/** A vector page of its own on the fixture's processor, bound, coloured and laid out at the
    section's design size inside a visible host. */
struct VecRig
{
    // Keeps a reference to the fixture and binds the page to its processor, so the fixture has to
    // be declared before the rig and outlive it.
    explicit VecRig (EditorFixture& f)
        : fixture (f), page (f.processor->synthGlobalData, f.processor->oscData, f.processor->vecBookmarks)
    {
        host.setBounds (0, 0, 562, 346);
        host.addAndMakeVisible (page);
        page.setBounds (host.getLocalBounds());
        page.setAttachments (f.processor->parameters);
        page.colorMapping();
    }

    // Reads the stored table back from the processor rather than from the page, so a test sees
    // what was really kept. The index counts from 0, while parameter names count from 1.
    Table table (int n) const
    {
        Table t;
        fixture.processor->oscData.getWavetableData (t, n);
        return t;
    }

    EditorFixture& fixture;
    // Declared before the page, so the page is destroyed first and leaves a parent that still
    // exists.
    juce::Component host;
    Vantor_VecOscPanel page;
};

// The host side holds every value normalised to 0..1; this turns it back into the parameter's own
// range, so that tests can compare semitones or switch positions directly.
float plain (EditorFixture& f, const juce::String& id)
{
    return f.parameter (id).convertFrom0to1 (f.hostValue (id));
}

// The inverse of plain(): takes a value in the parameter's own range and sends it the way a host
// would, normalised.
void setPlain (EditorFixture& f, const juce::String& id, float v)
{
    f.setAsHost (id, f.parameter (id).convertTo0to1 (v));
}

void lowerDisplayFlags (OscData& osc)
{
    // The loop takes references, so the flags in the array are lowered and not copies of them.
    for (auto& flag : osc.displayPending)
        flag = false;
}

bool anyDisplayFlag (OscData& osc)
{
    return std::any_of (osc.displayPending.begin(), osc.displayPending.end(), [] (auto& f) { return f.load(); });
}
} // namespace

TEST (VecOscTexts, KnobPhaseAndReadoutTexts)
{
    using T = VecOscTexts;
    // Pan counts one step more on the left than at the mirrored place on the right (0.25 gives 33,
    // 0.75 gives 32), except at the ends, where both read 64. Phase shows its value less one,
    // because 0 is taken by "Rnd". Fine is scaled by 50, and its plus sign depends on the value
    // before rounding: 0.01 becomes "+0", while -0.01 becomes a bare "0". The last row pins the
    // text for input that is not a finite number.
    const std::tuple<juce::String (*) (double), double, const char*> cases[] = {
        { T::pan, 0.5, "C" }, { T::pan, 0.49, "L: 3" }, { T::pan, 0.51, "R: 2" }, { T::pan, 0.0, "L: 64" },
        { T::pan, 1.0, "R: 64" }, { T::pan, 0.25, "L: 33" }, { T::pan, 0.75, "R: 32" },
        { T::pan, 0.4999, "L: 2" }, { T::pan, 0.5001, "R: 1" },
        { T::vol, 1.0, "100" }, { T::vol, 0.75, "75" }, { T::vol, 0.005, "0" }, { T::vol, 0.0, "0" },
        { T::phase, 0.0, "Rnd" }, { T::phase, 1.0, "0" }, { T::phase, 361.0, "360" }, { T::phase, 91.0, "90" },
        { T::tune, 7.0, "+7 st" }, { T::tune, 0.0, "0 st" }, { T::tune, -12.0, "-12 st" }, { T::tune, 12.0, "+12 st" },
        { T::fine, 1.0, "+50 cent" }, { T::fine, -1.0, "-50 cent" }, { T::fine, 0.01, "+0 cent" }, { T::fine, -0.01, "0 cent" },
        { T::tuneReadout, 12.0, "+12" }, { T::tuneReadout, 0.0, "0" }, { T::tuneReadout, -7.0, "-7" },
        { T::fineReadout, 0.01, "+0" }, { T::fineReadout, -0.01, "0" }, { T::fineReadout, 0.5, "+25" },
        { T::pan, std::numeric_limits<double>::quiet_NaN(), "L: 64" }, { T::vol, std::numeric_limits<double>::infinity(), "0" },
    };
    for (auto [fn, v, text] : cases)
        EXPECT_EQ (fn (v), text) << v;
}

TEST (VecOscPage, ChildBoundsAtTheDesignSize)
{
    EditorFixture f;
    VecRig rig (f);
    auto& p = rig.page;
    // Left and right columns mirror about the middle of the 562 pixel width: unit 1 ends at 2 +
    // 271 = 273, and 562 - 273 = 289 is where unit 2 starts.
    const std::pair<juce::Component*, Rect> cases[] = {
        { &p.centre, { 135, 62, 292, 221 } },
        { &p.units[0], { 2, 2, 271, 58 } },     { &p.units[1], { 289, 2, 271, 58 } },
        { &p.units[2], { 2, 286, 271, 58 } },   { &p.units[3], { 289, 286, 271, 58 } },
        { &p.octTuneFine[0], { 7, 62, 121, 16 } },  { &p.phases[0], { 8, 80, 119, 16 } },  { &p.waveDisplays[0], { 7, 97, 121, 73 } },
        { &p.octTuneFine[1], { 434, 62, 121, 16 } }, { &p.phases[1], { 435, 80, 119, 16 } }, { &p.waveDisplays[1], { 434, 97, 121, 73 } },
        { &p.octTuneFine[2], { 7, 267, 121, 16 } }, { &p.phases[2], { 8, 249, 119, 16 } }, { &p.waveDisplays[2], { 7, 175, 121, 73 } },
        { &p.octTuneFine[3], { 434, 267, 121, 16 } }, { &p.phases[3], { 435, 249, 119, 16 } }, { &p.waveDisplays[3], { 434, 175, 121, 73 } },
    };
    for (auto [c, r] : cases)
        EXPECT_EQ (c->getBounds(), r) << c->getName() << " " << c->getBounds().toString();

    // The two halves mirror: Tune stands outermost on both sides.
    EXPECT_LT (p.units[0].tuneKnob.getX(), p.units[0].volKnob.getX());
    EXPECT_GT (p.units[1].tuneKnob.getX(), p.units[1].volKnob.getX());
    EXPECT_LT (p.octTuneFine[0].tuneLabel.getX(), p.octTuneFine[0].fineLabel.getX());
    EXPECT_GT (p.octTuneFine[3].tuneLabel.getX(), p.octTuneFine[3].fineLabel.getX());

    // The pixel at x = 281 is half of 562 and lies in the gap between the upper units, which end
    // at 273 and begin at 289, so it shows the page's own painting and no child.
    const auto image = p.createComponentSnapshot (p.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (281, 10), juce::Colour (0xff262626));   // the cross, scheme 0
    // The skin is set directly on the page, so colorMapping() has to run before the second
    // snapshot.
    p.skinMode = 9;
    p.colorMapping();
    EXPECT_EQ (p.createComponentSnapshot (p.getLocalBounds()).getPixelAt (281, 10), juce::Colour (0xff212121));
}

TEST (VecOscPage, TheEditorPollsTheWavesOnlyWhileTheVectorSectionShows)
{
    EditorFixture f;
    auto& section = f.editor->getMainPanel()->getUpperPanel().getOscillatorPanel();
    auto& page = section.vecOscPage;
    auto& osc = f.processor->oscData;
    // Switches the section through its parameter, then pumps messages until the section's update
    // timer has stopped, so that later checks do not meet a half-finished switch. ASSERT_TRUE
    // returns from the enclosing function, which is why the lambda must return nothing.
    const auto show = [&] (int mode)
    {
        setPlain (f, "oscmode", (float) mode);
        ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! section.isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
    };

    show (4);
    EXPECT_EQ (section.getBounds(), Rect (1, 1, 562, 346));
    EXPECT_TRUE (page.isShownInEditor());
    EXPECT_TRUE (page.isTimerRunning (Vantor_VecOscPanel::waveTimer));
    // Once all flags are down, every unit has been drawn, so an empty path afterwards would be an
    // error.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! anyDisplayFlag (osc); }));
    for (auto& d : page.waveDisplays)
        EXPECT_FALSE (d.wavePath.isEmpty());

    // Another section shown: no poll, and a restore's request waits for the page.
    show (3);
    EXPECT_FALSE (page.isTimerRunning (Vantor_VecOscPanel::waveTimer));
    // Emptied by hand, so that a path found later can only come from a new drawing.
    page.waveDisplays[2].wavePath.clear();
    osc.setWaveTableDataStr ({}, 2);   // a damaged table restores as silence and asks to be shown
    // With the timer stopped nobody serves the request, and it has to stay raised until the page
    // returns.
    EXPECT_TRUE (osc.displayPending[2]);

    show (4);
    EXPECT_TRUE (page.isTimerRunning (Vantor_VecOscPanel::waveTimer));
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! osc.displayPending[2]; }));
    EXPECT_FALSE (page.waveDisplays[2].wavePath.isEmpty());
    EXPECT_LT (page.waveDisplays[2].wavePath.getBounds().getHeight(), 1.0f);   // silence is a flat line
}

TEST (VecOscPage, UnitControlsFollowAndWriteTheirParameters)
{
    EditorFixture f;
    VecRig rig (f);
    for (int j = 0; j < 4; ++j)
    {
        const auto n = "vec_osc" + juce::String (j + 1);
        auto& unit = rig.page.units[(size_t) j];
        // Each row holds a control, its parameter, the value the control is moved to and the
        // different value the host then sends. Both directions are tested, and neither can pass on
        // a value left over from the other.
        const std::tuple<juce::Slider*, juce::String, double, double> cases[] = {
            { &unit.tuneKnob.slider, n + "_tune", 7.0, -3.0 }, { &unit.fineKnob.slider, n + "_fine", 0.5, -1.0 },
            { &unit.panKnob.slider, n + "_pan", 0.2, 0.9 },    { &unit.volKnob.slider, n + "_vol", 0.3, 0.6 },
            { &rig.page.phases[(size_t) j].phaseBox, n + "_ph", 91.0, 361.0 },
        };
        for (auto [slider, id, moveTo, hostTo] : cases)
        {
            EditorFixture::moveControl (*slider, moveTo);
            EXPECT_NEAR (plain (f, id), moveTo, 1e-3) << id;
            setPlain (f, id, (float) hostTo);
            EXPECT_NEAR (slider->getValue(), hostTo, 1e-3) << id;
        }
        // The read-outs beside the octave row follow host changes of Tune and Fine.
        EXPECT_EQ (rig.page.octTuneFine[(size_t) j].tuneLabel.getText(), "-3");
        // The loop above left Fine at -1.0, the bottom of its range, and -1.0 x 50 reads "-50".
        EXPECT_EQ (rig.page.octTuneFine[(size_t) j].fineLabel.getText(), "-50");
        EXPECT_EQ (unit.panKnob.slider.getTextFromValue (0.49), "L: 3");
        EXPECT_EQ (rig.page.phases[(size_t) j].phaseBox.getTextFromValue (361.0), "360");
    }

    // A Pan drag ending within 0.48 .. 0.52 (0.52 excluded) lands on the centre.
    auto& pan = rig.page.units[0].panKnob.slider;
    // Only the first entry names its type; the list's element type is deduced from it and the
    // others convert to it.
    for (auto [attempt, expected] : { std::pair { 0.48, 0.5 }, { 0.5199, 0.5 }, { 0.52, 0.52 }, { 0.479, 0.479 } })
        EXPECT_DOUBLE_EQ (pan.snapValue (attempt, juce::Slider::absoluteDrag), expected) << attempt;
    // Vol has no such snap: the middle of its range and a value close to zero both come back as
    // they went in.
    EXPECT_DOUBLE_EQ (rig.page.units[0].volKnob.slider.snapValue (0.5, juce::Slider::absoluteDrag), 0.5);
    EXPECT_DOUBLE_EQ (rig.page.units[0].volKnob.slider.snapValue (0.001, juce::Slider::absoluteDrag), 0.001);
}

TEST (VecOscPage, OctaveRowWritesOnClickAndFollowsTheHost)
{
    EditorFixture f;
    VecRig rig (f);
    auto& octave = rig.page.octTuneFine[1].octave;
    // triggerClick() only posts the click, so messages must be pumped before the parameter is
    // read. A button's index is the parameter value it writes.
    octave.getButton (4).triggerClick();
    EditorFixture::pump();
    EXPECT_FLOAT_EQ (plain (f, "vec_osc2_oct"), 4.0f);

    setPlain (f, "vec_osc2_oct", 0.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return octave.getButton (0).getToggleState(); }));
    EXPECT_FALSE (octave.getButton (4).getToggleState());
    // All five buttons carry the same parameter ID, since together they stand for one choice.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (octave.getButton (i).paramID, "vec_osc2_oct");
}

TEST (VecOscPage, PhaseLinksHideTheLinkedUnitsBox)
{
    EditorFixture f;
    VecRig rig (f);
    auto& p = rig.page;
    EXPECT_FALSE (p.phases[0].linkButton.isVisible());   // unit 1 has no link
    EXPECT_TRUE (p.phases[0].phaseBox.isVisible());
    for (int j = 1; j < 4; ++j)
    {
        EXPECT_TRUE (p.phases[(size_t) j].linkButton.isVisible());
        EXPECT_FALSE (p.phases[(size_t) j].phaseBox.isVisible()) << j;   // linked by default
    }

    // Unlinking one unit shows only its own box; unit 2 stays linked and keeps its box hidden.
    setPlain (f, "vec_osc3_phlink", 0.0f);
    EXPECT_TRUE (p.phases[2].phaseBox.isVisible());
    EXPECT_FALSE (p.phases[1].phaseBox.isVisible());

    EditorFixture::moveControl (p.phases[2].linkButton, true);
    EXPECT_FLOAT_EQ (plain (f, "vec_osc3_phlink"), 1.0f);
    EXPECT_FALSE (p.phases[2].phaseBox.isVisible());
}

TEST (VecOscPage, InitializeResetsEveryUnitAndTheWaves)
{
    EditorFixture f;
    VecRig rig (f);
    // Every value here differs from the one expected after the reset, so a parameter that was
    // skipped would show.
    const std::pair<const char*, float> changed[] = {
        { "vec_osc2_tune", 5.0f }, { "vec_osc2_fine", 0.3f }, { "vec_osc2_pan", 0.1f }, { "vec_osc2_vol", 0.2f },
        { "vec_osc2_oct", 4.0f }, { "vec_osc2_ph", 50.0f }, { "vec_osc2_phlink", 0.0f }, { "vec_osc1_tune_moddep1", 0.5f },
    };
    for (auto [id, v] : changed)
        setPlain (f, id, v);
    // A constant 0.25 matches neither end of the ramp that is checked below.
    Table square;
    square.fill (0.25);
    rig.page.setWaveData (square, 3);

    rig.page.initialize();
    const std::pair<const char*, float> expected[] = {
        { "vec_osc2_tune", 0.0f }, { "vec_osc2_fine", 0.0f }, { "vec_osc2_pan", 0.5f }, { "vec_osc2_vol", 1.0f },
        { "vec_osc2_oct", 2.0f }, { "vec_osc2_ph", 0.0f }, { "vec_osc2_phlink", 1.0f }, { "vec_osc1_tune_moddep1", 0.0f },
    };
    for (auto [id, v] : expected)
        EXPECT_NEAR (plain (f, id), v, 1e-4) << id;
    EXPECT_NEAR (rig.table (3)[0], -1.0, 1e-9);
    // The tolerance accepts a ramp that divides by 2048 as well as one that reaches 1 exactly: -1
    // + 2 x 2047 / 2048 is about 0.99902, less than 0.001 short.
    EXPECT_NEAR (rig.table (3)[2047], 1.0, 1e-3);
}

TEST (VecOscPage, SetWaveDataRaisesTheRebuildFlagsOnly)
{
    EditorFixture f;
    VecRig rig (f);
    auto& osc = f.processor->oscData;
    // All flags are lowered first, so that any found raised below comes from setWaveData().
    osc.anyRebuildPending = false;
    for (int n = 0; n < 4; ++n)
        osc.rebuildPending[(size_t) n] = false;
    lowerDisplayFlags (osc);

    Table t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = i < 1024 ? 0.5 : -0.5;
    rig.page.setWaveData (t, 1);
    EXPECT_TRUE (osc.rebuildPending[1]);
    EXPECT_TRUE (osc.anyRebuildPending);
    EXPECT_FALSE (osc.rebuildPending[0]);
    // Storing a wave asks for new playback tables but not for a drawing; a caller that wants the
    // display to follow has to see to that itself.
    EXPECT_FALSE (osc.displayPending[1]);
    EXPECT_EQ (rig.table (1), t);

    // Units are numbered 0 to 3, so 4 and -1 are the nearest indices outside and must throw.
    EXPECT_THROW (rig.page.setWaveData (t, 4), std::out_of_range);
    EXPECT_THROW (rig.page.setTuneText ("x", -1), std::out_of_range);
}

TEST (VecOscPage, AHiddenPageKeepsTheRequestsForLater)
{
    EditorFixture f;
    VecRig rig (f);
    auto& osc = f.processor->oscData;
    auto& page = rig.page;
    // Requests from setup have to be served before hiding, or they could pass for those that
    // initialize() raises.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! anyDisplayFlag (osc); }));

    page.setVisible (false);
    EXPECT_FALSE (page.isTimerRunning (Vantor_VecOscPanel::waveTimer));
    for (auto& d : page.waveDisplays)
        d.wavePath.clear();
    page.initialize();   // all four waves back to the ramp, each asking to be shown
    EXPECT_TRUE (osc.displayPending[0] && osc.displayPending[3]);

    page.setVisible (true);
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return ! anyDisplayFlag (osc); }));
    for (auto& d : page.waveDisplays)
        EXPECT_GT (d.wavePath.getBounds().getHeight(), 10.0f);   // the ramp spans the display
}

namespace
{
/** Whether any pixel within `radius` of p differs clearly from `ground`. */
bool inkNear (const juce::Image& image, juce::Point<int> p, juce::Colour ground, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const auto c = image.getPixelAt (p.x + dx, p.y + dy);
            if (std::abs ((int) c.getRed() - (int) ground.getRed()) + std::abs ((int) c.getGreen() - (int) ground.getGreen())
                + std::abs ((int) c.getBlue() - (int) ground.getBlue()) > 60)
                return true;
        }
    return false;
}
} // namespace

TEST (VecOscPage, AWaveDisplayDrawsItsTableOffScreen)
{
    EditorFixture f;
    VecRig rig (f);
    auto& d = rig.page.waveDisplays[0];
    Table ramp;
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0 + 2.0 * (double) i / 2047.0;
    // Handed straight to the display, so neither the stored table nor the timer plays a part here.
    d.updateWaveDisp (ramp);

    const auto image = d.createComponentSnapshot (d.getLocalBounds());
    const auto area = d.waveArea.toNearestInt();
    const juce::Colour ground (0xff262626);
    // The proportions are kept, so the ramp runs corner to corner of the fitted square.
    EXPECT_TRUE (inkNear (image, area.getCentre(), ground));
    // The ramp rises from bottom left to top right, so a point an eighth in from the top left
    // corner stays bare. The smaller radius keeps the probe clear of the line.
    EXPECT_FALSE (inkNear (image, { area.getX() + area.getWidth() / 8, area.getY() + area.getHeight() / 8 }, ground, 1));
    EXPECT_TRUE (d.loadButton.isVisible());
    EXPECT_LT (d.prevButton.getRight(), d.loadButton.getX());
    EXPECT_LT (d.loadButton.getRight(), d.nextButton.getX());
}
