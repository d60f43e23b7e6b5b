/*
 * Checks the filter panel from its text helpers up to the curve drawn from the running engine. The
 * text functions and FilterPathMaker are tested alone; the panel tests open an editor through
 * EditorFixture, change a parameter as the host or move a control, and pump messages until the
 * other side follows. Curves need audio as well: prepareToPlay() first, then a note through
 * renderBlocks(), then further blocks while the display polls. References into the panel belong to
 * one editor and have to be fetched again after openEditor().
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/voice/FilterPathMaker.h"
#include "gui/voice/Vantor_FilterPanel.h"
#include "gui/shell/Vantor_UpperPanel.h"

#include <functional>

namespace
{
Vantor_FilterPanel& filterPanel (EditorFixture& f) { return f.editor->getMainPanel()->getUpperPanel().getFilterPanel(); }

// Parameters hold a normalised 0..1 value. This returns it in the parameter's own range, so tests
// can compare with a type index such as 3 or a depth such as -0.5; setPlain() is the inverse.
float plainOf (EditorFixture& f, const char* id)
{
    auto& p = f.parameter (id);
    return p.convertFrom0to1 (p.getValue());
}

void setPlain (EditorFixture& f, const char* id, float v) { f.setAsHost (id, f.parameter (id).convertTo0to1 (v)); }

/** The points of a path's first sub-path, in order. */
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
    {
        // A close element carries no coordinates, so its x1 and y1 must not be read as a point.
        if (it.elementType == juce::Path::Iterator::closePath)
            break;
        // For a start or a line, x1 and y1 are the end point. For a curve they would be a control
        // point, so this suits paths made of straight segments.
        points.emplace_back (it.x1, it.y1);
    }
    return points;
}

// Runs stereo blocks of 256 samples on the calling thread. firstMidi goes into the first block; a
// note-on sent there stays held over later calls, since no note-off follows.
void renderBlocks (VantorAudioProcessor& p, int blocks, juce::MidiBuffer firstMidi = {})
{
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < blocks; ++i)
    {
        // processBlock() works in place, so the last output has to be cleared before the buffer
        // serves as input again. A fresh MIDI buffer keeps the note from being sent twice.
        buffer.clear();
        juce::MidiBuffer midi;
        if (i == 0)
            midi = firstMidi;
        p.processBlock (buffer, midi);
    }
}
} // namespace

TEST (FilterPanelTexts, KnobsRoutingAndDepths)
{
    // Resonance cuts off the fraction (0.506 gives 50) where percentText() rounds (51). Depth also
    // cuts towards zero, -0.257 to -25, but takes its sign from the value before that, so 0.004
    // reads "+0 %" while 0.0 has no sign. Balance keeps both filters at 100 in the middle and
    // fades one of them out towards each end.
    const std::pair<juce::String, const char*> texts[] = {
        { FiltCtrlPanel::cutoffText (0.0), "20 Hz" },       { FiltCtrlPanel::cutoffText (0.25), "115 Hz" },
        { FiltCtrlPanel::cutoffText (0.5), "663 Hz" },      { FiltCtrlPanel::cutoffText (0.75), "3821 Hz" },
        { FiltCtrlPanel::cutoffText (1.0), "22000 Hz" },    { FiltCtrlPanel::resonanceText (0.506), "50" },
        { FiltCtrlPanel::percentText (0.506), "51" },       { Vantor_FilterPanel::depthText (1.0), "+100 %" },
        { Vantor_FilterPanel::depthText (-1.0), "-100 %" }, { Vantor_FilterPanel::depthText (0.004), "+0 %" },
        { Vantor_FilterPanel::depthText (0.0), "0 %" },     { Vantor_FilterPanel::depthText (-0.257), "-25 %" },
        { FiltRoutePanel::balanceText (0.5), "Filter1: 100 / Filter2: 100" },
        { FiltRoutePanel::balanceText (0.0), "Filter1: 100 / Filter2: 0" },
        { FiltRoutePanel::balanceText (1.0), "Filter1: 0 / Filter2: 100" },
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_EQ (actual, expected);
}

// One maker and one path serve all cases in order, because the unknown mode is judged by the curve
// that the case before it left behind.
TEST (FilterPathMaker, LevelsFollowTheDesignAndClipAtTheTop)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 258.0f, 102.0f);   // Wd 256, Hd 100
    FilterPathMaker maker;
    juce::Path path;

    // A 2-pole low-pass without resonance: 0 dB at mid-height, falling to the right.
    maker.setTypeCfReso ({ 1, 0.5f, 0.0f, 0 });
    maker.createPath (area, path);
    auto points = pointsOf (path);
    // The curve fills the first numPoints entries and more may follow to finish the outline, so
    // the size is a lower bound and the curve's last point is read at numPoints - 1.
    ASSERT_GE (points.size(), (size_t) FilterPathMaker::numPoints);
    EXPECT_NEAR (points.front().y, 50.0f, 0.2f);
    // The drawing height ends at 100, so a larger y lies below it: low levels are not held at the
    // bottom edge as the peak is at the top.
    EXPECT_GT (points[FilterPathMaker::numPoints - 1].y, 100.0f);

    // Full resonance peaks above +18.4 dB, which clips at 1.7 % of the height.
    maker.setTypeCfReso ({ 1, 0.5f, 1.0f, 0 });
    maker.createPath (area, path);
    points = pointsOf (path);
    const auto top = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; })->y;
    EXPECT_NEAR (top, 1.7f, 0.05f);

    // The band-pass peaks at a gain equal to Q: about -3 dB without resonance.
    maker.setTypeCfReso ({ 4, 0.5f, 0.0f, 0 });
    // Without resonance Q is about 0.707, and 20 * log10 (0.707) is -3.01 dB. magnitudeAt()
    // returns a plain gain, read here at the frequency of the same 0.5 cutoff, where the peak
    // lies.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (maker.magnitudeAt (FilterPathMaker::designFrequency (0.5f))), -3.0, 0.05);

    // A high-pass runs on 100 px past the right edge at its level.
    maker.setTypeCfReso ({ 5, 0.3f, 0.0f, 0 });
    maker.createPath (area, path);
    points = pointsOf (path);
    // Index numPoints is the first entry after the curve itself.
    EXPECT_FLOAT_EQ (points[FilterPathMaker::numPoints].x, points[FilterPathMaker::numPoints - 1].x + 100.0f);
    EXPECT_FLOAT_EQ (points[FilterPathMaker::numPoints].y, points[FilterPathMaker::numPoints - 1].y);

    // An unknown mode keeps the old curve; off clears it.
    const auto before = path;
    // createPath() writes into the path it is given, so the copy taken above is needed to see that
    // mode 9 left it untouched.
    maker.setTypeCfReso ({ 9, 0.3f, 0.0f, 0 });
    maker.createPath (area, path);
    EXPECT_EQ (path, before);
    maker.setTypeCfReso ({ 0, 0.3f, 0.0f, 0 });
    maker.createPath (area, path);
    EXPECT_TRUE (path.isEmpty());

    // The curve's frequency scale runs from 25 to 19900 Hz, not over the 20 to 22000 Hz of
    // cutoffText().
    EXPECT_NEAR (FilterPathMaker::designFrequency (0.0f), 25.0f, 0.01f);
    EXPECT_NEAR (FilterPathMaker::designFrequency (1.0f), 19900.0f, 1.0f);
}

// Takes each table row through two steps: move the control and read the parameter, then set the
// parameter as the host and wait for the control. A row carries one closure that moves and one
// that reads, so the loop need not know the kind of control.
TEST (FilterPanel, EveryControlFollowsItsParameterBothWays)
{
    EditorFixture f;
    auto& p = filterPanel (f);
    setPlain (f, "synth_filter2_type", 1.0f);   // filter 2 active so its controls take input

    using FP = Vantor_FilterPanel;
    struct Binding
    {
        const char* id;
        std::function<void (FP&, float)> move;
        std::function<float (FP&)> shown;
        float from, to;
    };
    // These helpers take a function from panel to control, so the table can name controls without
    // holding them. The closures capture that function by value, as the argument is gone once the
    // helper returns.
    const auto slider = [] (std::function<juce::Slider& (FP&)> s)
    {
        return std::pair<std::function<void (FP&, float)>, std::function<float (FP&)>> {
            [s] (FP& fp, float v) { EditorFixture::moveControl (s (fp), v); },
            [s] (FP& fp) { return (float) s (fp).getValue(); } };
    };
    // triggerClick() posts the click instead of running it at once, so the parameter changes in
    // the pump that follows the move. A strip's value is the index of its lit button.
    const auto selector = [] (std::function<SelectorButtonStrip& (FP&)> s)
    {
        return std::pair<std::function<void (FP&, float)>, std::function<float (FP&)>> {
            [s] (FP& fp, float v) { s (fp).getButton ((int) v).triggerClick(); },
            [s] (FP& fp) { return (float) s (fp).getLitIndex(); } };
    };
    const auto toggle = [] (std::function<juce::Button& (FP&)> b)
    {
        return std::pair<std::function<void (FP&, float)>, std::function<float (FP&)>> {
            [b] (FP& fp, float v) { EditorFixture::moveControl (b (fp), v > 0.5f); },
            [b] (FP& fp) { return b (fp).getToggleState() ? 1.0f : 0.0f; } };
    };
    // Uses the zero-based item index, which equals the parameter's plain value, and not the item
    // id, where JUCE reserves 0 for no selection.
    const auto combo = [] (std::function<juce::ComboBox& (FP&)> c)
    {
        return std::pair<std::function<void (FP&, float)>, std::function<float (FP&)>> {
            [c] (FP& fp, float v) { EditorFixture::moveControl (c (fp), (int) v); },
            [c] (FP& fp) { return (float) c (fp).getSelectedItemIndex(); } };
    };

    // The two numbers are the value set from the control and the one set by the host. They differ
    // in each row, so a control that stays put fails the second step. Panel arrays count from 0
    // and ids from 1: modKnobs[2] is moddep3, and button 1 of filterInput2 is osc2in.
    const std::vector<std::tuple<const char*, std::pair<std::function<void (FP&, float)>, std::function<float (FP&)>>, float, float>> table {
        { "synth_filter1_cf", slider ([] (FP& fp) -> juce::Slider& { return fp.strip1.cutoffKnob.slider; }), 0.3f, 0.7f },
        { "synth_filter1_cf_moddep3", slider ([] (FP& fp) -> juce::Slider& { return fp.strip1.cutoffKnob.modKnobs[2].modKnob; }), 0.4f, -0.5f },
        { "synth_filter1_reso", slider ([] (FP& fp) -> juce::Slider& { return fp.strip1.resoKnob.slider; }), 0.2f, 0.6f },
        { "synth_filter1_drive", slider ([] (FP& fp) -> juce::Slider& { return fp.strip1.driveKnob; }), 0.25f, 0.75f },
        { "synth_filter1_key", slider ([] (FP& fp) -> juce::Slider& { return fp.strip1.keyKnob; }), 0.5f, 1.0f },
        { "synth_filter2_cf", slider ([] (FP& fp) -> juce::Slider& { return fp.strip2.cutoffKnob.slider; }), 0.6f, 0.1f },
        { "synth_filter2_drive", slider ([] (FP& fp) -> juce::Slider& { return fp.strip2.driveKnob; }), 0.5f, 0.2f },
        { "synth_filter1_modenv", slider ([] (FP& fp) -> juce::Slider& { return fp.envDepth1.slider; }), 0.5f, -0.5f },
        { "synth_filter2_modenv", slider ([] (FP& fp) -> juce::Slider& { return fp.envDepth2.slider; }), -0.25f, 0.75f },
        { "synth_filter_cflink", slider ([] (FP& fp) -> juce::Slider& { return fp.cutoffLink.slider; }), 0.5f, -0.5f },
        { "synth_filter_parabal", slider ([] (FP& fp) -> juce::Slider& { return fp.routePanel.balanceSlider; }), 0.2f, 0.9f },
        { "synth_filter_route", toggle ([] (FP& fp) -> juce::Button& { return fp.routePanel.routeButton; }), 1.0f, 0.0f },
        { "synth_filter1_noizin", toggle ([] (FP& fp) -> juce::Button& { return fp.filterInput1.getButton (3); }), 0.0f, 1.0f },
        { "synth_filter2_osc2in", toggle ([] (FP& fp) -> juce::Button& { return fp.filterInput2.getButton (1); }), 0.0f, 1.0f },
        { "synth_filter1_pole", combo ([] (FP& fp) -> juce::ComboBox& { return fp.slope1; }), 0.0f, 1.0f },
        { "synth_filter2_pole", combo ([] (FP& fp) -> juce::ComboBox& { return fp.slope2; }), 1.0f, 2.0f },
        { "synth_filter1_type", selector ([] (FP& fp) -> SelectorButtonStrip& { return fp.type1; }), 2.0f, 3.0f },
        { "synth_filter2_type", selector ([] (FP& fp) -> SelectorButtonStrip& { return fp.type2; }), 3.0f, 1.0f },
        { "synth_filter1_envsrc", selector ([] (FP& fp) -> SelectorButtonStrip& { return fp.envSrc1; }), 2.0f, 0.0f },
        { "synth_filter2_envsrc", selector ([] (FP& fp) -> SelectorButtonStrip& { return fp.envSrc2; }), 3.0f, 1.0f },
    };

    for (const auto& [id, control, from, to] : table)
    {
        SCOPED_TRACE (id);
        control.first (p, from);
        EditorFixture::pump();
        EXPECT_NEAR (plainOf (f, id), from, 1e-4f);

        setPlain (f, id, to);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (control.second (p) - to) < 1e-4f; }));
        // The control has taken the value by now. Had it sent back a rounded or older one, the
        // parameter would have left the 1e-4 range around what the host set.
        EXPECT_NEAR (plainOf (f, id), to, 1e-4f) << "the control wrote back";
    }
}

TEST (FilterPanel, EnablingSlopeAndRoutingRulesFollowTheParameters)
{
    EditorFixture f;
    auto& p = filterPanel (f);

    // Defaults: filter 1 low-pass, filter 2 off, serial.
    for (auto* c : std::initializer_list<juce::Component*> { &p.strip2, &p.envDepth2, &p.slope2, &p.envSrc2 })
        EXPECT_FALSE (c->isEnabled());
    for (auto* c : std::initializer_list<juce::Component*> { &p.strip1, &p.envDepth1, &p.slope1, &p.envSrc1, &p.cutoffLink })
        EXPECT_TRUE (c->isEnabled());
    EXPECT_FALSE (p.filterInput2.isVisible());
    EXPECT_FALSE (p.routePanel.balanceSlider.isVisible());

    // Filter 2 is still off, so now neither filter runs, and that disables the cutoff link too.
    // Switching on filter 2 alone brings the link back further down.
    setPlain (f, "synth_filter1_type", 0.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.cutoffLink.isEnabled() && ! p.strip1.isEnabled(); }));

    // The slope box shows for low- and high-pass only.
    for (auto [type, slopeShown] : { std::pair { 2.0f, false }, { 3.0f, true }, { 0.0f, false }, { 1.0f, true } })
    {
        // From the second step on each type flips the box's visibility, so the wait cannot pass on
        // the state of the step before. Ending on 1 leaves filter 2 a low-pass, which the checks
        // and the copied state below rely on.
        setPlain (f, "synth_filter2_type", type);
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return p.slope2.isVisible() == slopeShown; })) << type;
    }
    EXPECT_TRUE (p.cutoffLink.isEnabled());
    EXPECT_TRUE (p.strip2.isEnabled());

    setPlain (f, "synth_filter_route", 1.0f);
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return p.filterInput2.isVisible(); }));
    // Read without another wait: once filterInput2 shows, the balance row has to be visible as
    // well.
    for (auto* c : std::initializer_list<juce::Component*> { &p.routePanel.captionF1, &p.routePanel.balanceSlider,
                                                             &p.routePanel.captionF2, &p.routePanel.balanceSlots })
        EXPECT_TRUE (c->isVisible());

    // A whole state loaded at once, as a preset does: filter 1 off, filter 2 low-pass.
    auto state = f.processor->parameters.copyState();
    // The copied state holds type 0 for filter 1 and type 1 for filter 2. Both are moved away
    // first, so that loading it changes them together.
    setPlain (f, "synth_filter1_type", 3.0f);
    setPlain (f, "synth_filter2_type", 0.0f);
    f.processor->parameters.replaceState (state);
    p.presetChanged();
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! p.strip1.isEnabled() && p.strip2.isEnabled() && p.slope2.isVisible() && p.cutoffLink.isEnabled(); }));
}

TEST (FilterPanel, InitializeRestoresTheFilterDefaults)
{
    EditorFixture f;
    auto& p = filterPanel (f);
    const std::pair<const char*, float> moved[] = {
        { "synth_filter1_cf", 0.2f }, { "synth_filter1_cf_moddep2", 0.5f }, { "synth_filter2_reso", 0.7f },
        { "synth_filter2_key", 0.4f }, { "synth_filter_route", 1.0f }, { "synth_filter_parabal", 0.9f },
        { "synth_filter_cflink", 0.3f }, { "synth_filter1_envsrc", 2.0f }, { "synth_filter2_noizin", 0.0f },
        { "synth_filter1_type", 3.0f }, { "synth_filter2_type", 2.0f }, { "synth_filter1_pole", 0.0f },
    };
    for (auto [id, v] : moved)
        setPlain (f, id, v);

    p.panelInit();
    // synth_filter2_cf and synth_filter2_pole are not among the values moved above; they are
    // expected at their defaults all the same.
    const std::pair<const char*, float> expected[] = {
        { "synth_filter1_cf", 1.0f }, { "synth_filter2_cf", 1.0f }, { "synth_filter1_cf_moddep2", 0.0f },
        { "synth_filter2_reso", 0.0f }, { "synth_filter2_key", 0.0f }, { "synth_filter_route", 0.0f },
        { "synth_filter_parabal", 0.5f }, { "synth_filter_cflink", 0.0f }, { "synth_filter1_envsrc", 0.0f },
        { "synth_filter2_noizin", 1.0f }, { "synth_filter1_type", 1.0f }, { "synth_filter2_type", 0.0f },
        { "synth_filter1_pole", 2.0f }, { "synth_filter2_pole", 2.0f },
    };
    for (auto [id, v] : expected)
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return std::abs (plainOf (f, id) - v) < 1e-4f; })) << id;
}

TEST (FilterPanel, MenuButtonSitsInTheHeader)
{
    EditorFixture f;
    auto& p = filterPanel (f);
    p.headerHeight = 10;
    p.setBounds (0, 0, 307, 395);
    // setBounds() lays out again only if the size changed, so this call makes the new headerHeight
    // count even when the panel already had this size.
    p.resized();
    EXPECT_EQ (p.menuButton.getBounds(), juce::Rectangle<int> (3, 1, 8, 7));
    // A frame too narrow for the display leaves it without width.
    p.setBounds (0, 0, 8, 395);
    p.resized();
    EXPECT_EQ (p.display.getWidth(), 0);
}

TEST (FilterDisplay, DrawsTheEngineCurveAndKeepsItAcrossReopening)
{
    EditorFixture f;
    auto& p = f.processor;
    p->prepareToPlay (44100.0, 256);
    setPlain (f, "synth_filter1_type", 1.0f);
    setPlain (f, "synth_filter1_pole", 0.0f);   // 2 poles
    setPlain (f, "synth_filter1_cf", 0.5f);
    setPlain (f, "synth_filter2_type", 0.0f);

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    renderBlocks (*p, 8, noteOn);

    auto* display = &filterPanel (f).display;
    // Each try renders one more block, since pumping runs the display's poll but gives the engine
    // nothing to do.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { renderBlocks (*p, 1); return ! display->curvePath (0).isEmpty(); }));
    EXPECT_TRUE (display->curvePath (1).isEmpty()) << "filter 2 is off";

    // Leaves out 2 px, just as a height of 102 gave Hd = 100 in the path test, so hd * 0.5 is the
    // 0 dB line.
    const auto hd = (float) display->getHeight() - 2.0f;
    const auto points = pointsOf (display->curvePath (0));
    ASSERT_GE (points.size(), (size_t) FilterPathMaker::numPoints);
    EXPECT_NEAR (points.front().y, hd * 0.5f, 0.5f);
    EXPECT_GT (points[FilterPathMaker::numPoints - 1].y, points.front().y);

    // Hidden, the poll stops; shown again, it resumes.
    auto& panel = filterPanel (f);
    EXPECT_TRUE (display->isPolling());
    panel.setVisible (false);
    // Hiding is waited for, showing is not: polling must be on again when setVisible (true)
    // returns.
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return ! display->isPolling(); }));
    panel.setVisible (true);
    EXPECT_TRUE (display->isPolling());

    // Reopened, the last curve is there before any poll.
    const auto last = display->curvePath (0);
    // The copied path outlives the old editor, but display points into it and is fetched again.
    // The test renders no block in between, so the curve has to come from something that outlasts
    // the editor.
    f.openEditor();
    display = &filterPanel (f).display;
    EXPECT_EQ (display->curvePath (0), last);

    // Rendered off screen, the curve shows in filter 1's colour over the display background.
    const auto image = guitest::snapshot (*display);
    const auto curveColour = display->themeColour (Vantor_ColorTheme::accent).brighter (0.1f);
    bool found = false;
    for (int y = 0; y < image.getHeight() && ! found; ++y)
        for (int x = 0; x < image.getWidth() && ! found; ++x)
            found = guitest::sameColour (image.getPixelAt (x, y), curveColour, 12);
    EXPECT_TRUE (found);
}

// Not a check: writes the filter panel with a live curve to a PNG for a look by eye. Run it with
//   VANTOR_FILTER_PNG=/tmp/filter.png vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='FilterPanelRender.*'
TEST (FilterPanelRender, DISABLED_WritesAPicture)
{
    const auto* target = std::getenv ("VANTOR_FILTER_PNG");
    ASSERT_NE (target, nullptr) << "set VANTOR_FILTER_PNG to the PNG to write";

    EditorFixture f;
    f.processor->prepareToPlay (44100.0, 256);
    setPlain (f, "synth_filter1_cf", 0.6f);
    setPlain (f, "synth_filter1_reso", 0.6f);
    setPlain (f, "synth_filter2_type", 3.0f);
    setPlain (f, "synth_filter2_cf", 0.3f);
    setPlain (f, "synth_filter_route", 1.0f);
    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    renderBlocks (*f.processor, 8, noteOn);
    auto& p = filterPanel (f);
    // Both waits ignore their result, so a timeout still gives a picture of whatever is there.
    EditorFixture::pumpUntil ([&] { renderBlocks (*f.processor, 1); return ! p.display.curvePath (1).isEmpty(); });
    EditorFixture::pumpUntil ([&] { return p.type2.getLitIndex() == 3; });
    auto image = p.createComponentSnapshot (p.getLocalBounds(), true, 2.0f);
    // FileOutputStream appends to an existing file, so an old picture has to go first.
    juce::File (target).deleteFile();
    juce::FileOutputStream out ((juce::File (target)));
    juce::PNGImageFormat().writeImageToStream (image, out);
}
