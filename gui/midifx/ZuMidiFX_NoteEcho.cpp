/*
 * Builds, binds, colours and lays out the panel of a MIDI echo effect, with step lanes on top and
 * a row of rotary knobs and a sync switch below. The constructor prepares the widgets, and
 * setAttachments then ties them to the fx_necho_ parameters. Two callbacks keep the panel
 * consistent with itself: the repeat knob sets the step count of the lanes, and the sync switch
 * picks which delay knob is visible. Preset trees are read back into the same widgets, so those
 * callbacks serve loading as well as dragging.
 */
#include "gui/midifx/ZuMidiFX_NoteEcho.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxNoteEchoData.h"

#include <cmath>

namespace
{
// Layout, from the panel height H and the body area.
constexpr float marginXOfHeight = 0.028f, marginYOfHeight = 0.03f, lanesOfInner = 0.65f, columnOfWidth = 0.1215f;
// The last word of a name tells which length calcGuiBaseStuff multiplies. The left gap is taken
// from the rest of the row before that gap is subtracted, and the knob column from what remains
// after it, so the two steps cannot be swapped.
constexpr float boxGapOfKnobs = 0.08f, rowPadOfKnobs = 0.12f, rowSideOfWidth = 0.035f;
constexpr float topGapOfRow = 0.1f, syncOfRow = 0.2f, leftGapOfRest = 0.05f, knobColumnOfRest = 0.217f;
constexpr double knobGapOfColumn = 0.235;
constexpr float knobPartOfRow = 0.63f, knobGapOfKnob = 0.23f, syncLeftOfSide = 1.2f;
constexpr int numColumns = 8;

// JUCE measures rotary angles clockwise from twelve o'clock. The end lies past 2 pi so that it
// stays greater than the start; the middle of the 252 degree travel is then 2 pi, straight up.
constexpr float arcStart = 4.0840702f, arcEnd = 8.4823008f;   // 1.3 pi to 2.7 pi
constexpr int roleAccent = 24, roleSync = 29, roleBody = 32, roleBox = 33, roleKnobBg = 37;
constexpr float captionBrighten = 1.3f, knobTextDarken = 0.6f, outlineBrighten = 2.0f, accentOutlineDarken = 0.1f,
                accentCaptionDarken = 0.2f, syncTextOffDarken = 1.5f, syncTextOnBrighten = 3.5f;
constexpr float boxCorner = 2.0f;

// The framework's fast exponential (a 4/4 Pade form), as the engine computes the free time.
double padeExp (double x)
{
    // The two halves differ only in the sign of the odd powers, so 0 gives exactly 1. Towards 3
    // the result falls a little short: at ln 20 it is about 19.98, not 20.
    const auto x2 = x * x, x3 = x2 * x, x4 = x3 * x;
    return (1680.0 + 840.0 * x + 180.0 * x2 + 20.0 * x3 + x4) / (1680.0 - 840.0 * x + 180.0 * x2 - 20.0 * x3 + x4);
}

// A negative number brings its own minus sign and zero stays unsigned, so only the plus has to be
// added.
juce::String signedIfPositive (double v) { return v > 0.0 ? "+" : ""; }
} // namespace

// The data object is held by reference and must outlive the panel. No parameter is bound here;
// setAttachments has to follow before the controls drive anything.
ZuMidiFX_NoteEcho::ZuMidiFX_NoteEcho (MidiFxNoteEchoData& data)
    : fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    titleLabel.setText ("Note Echo", juce::dontSendNotification);
    widthRatio = widthFactor;
    addAndMakeVisible (stepLanes);

    struct KnobSetup { FxKnob& knob; const char* name; const char* tooltip; };
    for (auto& k : { KnobSetup { repeatKnob, "Repeat", "Sets the number of repeats." },
                     KnobSetup { syncedTimeKnob, "Delay", "BPM synced delay time" },
                     KnobSetup { freeTimeKnob, "Delay_ftime", "Sets the delay time" },
                     KnobSetup { offsetKnob, "Offset", "Sets the delay time offset" },
                     KnobSetup { pitchKnob, "Pitch", "Sets the pitch shift value of the delayed notes" } })
    {
        addAndMakeVisible (k.knob);
        k.knob.setLookAndFeel (&knobLook.get());
        k.knob.setName (k.name);
        k.knob.setTooltip (k.tooltip);
        k.knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k.knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        k.knob.setRotaryParameters (arcStart, arcEnd, true);
        k.knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        k.knob.setPopupMenuEnabled (true);
        // Holding Ctrl or Alt swaps between the direct and the velocity-based way of dragging.
        k.knob.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true,
                                          (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    }
    // Set before any attachment exists, so a first parameter value that moves the knob already
    // reaches the lanes.
    repeatKnob.onValueChange = [this] { applyStepCount(); };

    struct Caption { juce::Label& label; const char* text; };
    for (auto& c : { Caption { repeatLabel, "Repeat" }, Caption { delayLabel, "Delay" }, Caption { offsetLabel, "Offset" },
                     Caption { pitchLabel, "Pitch" } })
    {
        addAndMakeVisible (c.label);
        c.label.setText (c.text, juce::dontSendNotification);
        c.label.setLookAndFeel (&unitLabelLook.get());
        c.label.setJustificationType (juce::Justification::centred);
    }

    addAndMakeVisible (syncButton);
    syncButton.setButtonText ("Sync");
    syncButton.setLookAndFeel (&syncLook.get());
    syncButton.setClickingTogglesState (true);
    syncButton.setTooltip ("Delay time sync to host BPM");
    // JUCE reports hovering and pressing through this callback too, so applySync runs far more
    // often than the switch toggles and must stay cheap and repeatable.
    syncButton.onStateChange = [this] { applySync(); };
    // No state change has happened yet, and without this call both delay knobs, which share one
    // place, would be visible together.
    applySync();
    colorMapping();
}

ZuMidiFX_NoteEcho::~ZuMidiFX_NoteEcho()
{
    // The attachments go while the widgets they listen to still exist. After that each widget
    // drops its look, since JUCE expects no component to point at a look that is being destroyed.
    syncAttachment.reset();
    sliderAttachments.clear();
    for (auto* knob : knobs())
        knob->setLookAndFeel (nullptr);
    for (auto* label : labels())
        label->setLookAndFeel (nullptr);
    syncButton.setLookAndFeel (nullptr);
}

// The knob counts from 0, so 0 reads "1/16" and 15 reads "16/16".
juce::String ZuMidiFX_NoteEcho::syncedTimeText (double v) { return juce::String ((int) (v + 1.0)) + "/16"; }

juce::String ZuMidiFX_NoteEcho::freeTimeText (double v)
{
    // Works in tenths of a millisecond. Value 0 gives 300, which is 30 ms. Value 1 gives 300 +
    // 511.105 * 18.98, about 10000.9, floored to 10000, which is 1000 ms; an exact exponential
    // would show about 1001 ms instead.
    const auto tenths = std::floor (300.0 + 511.1052631578947 * (padeExp (2.995732273553991 * v) - 1.0));
    return MidiFxUnitState::shortNumber (tenths * 0.1) + "ms";
}

juce::String ZuMidiFX_NoteEcho::offsetText (double v)
{
    // The floor rounds downwards, not towards zero, so the two sides differ slightly: 0.5 gives
    // 166 and "+16.6%", while -0.5 gives -167 and "-16.7%".
    return signedIfPositive (v) + MidiFxUnitState::shortNumber (std::floor (333.0 * v) * 0.1) + "%";
}

// The offset of one must match the one in applyStepCount, or the text and the number of steps
// would disagree.
juce::String ZuMidiFX_NoteEcho::repeatText (double v) { return juce::String ((int) (1.0 + v)); }
juce::String ZuMidiFX_NoteEcho::pitchText (double v) { return signedIfPositive (v) + juce::String ((int) v) + "st"; }

void ZuMidiFX_NoteEcho::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_necho_onoff");
    stepLanes.setAttachments (state);

    // Old attachments are dropped before new ones are made, so a repeated call does not leave two
    // of them on one knob.
    sliderAttachments.clear();
    struct Binding { FxKnob& knob; const char* id; juce::String (*text) (double); };
    for (auto& b : { Binding { syncedTimeKnob, "fx_necho_delay_stime", syncedTimeText },
                     Binding { freeTimeKnob, "fx_necho_delay_ftime", freeTimeText },
                     Binding { offsetKnob, "fx_necho_offset", offsetText }, Binding { repeatKnob, "fx_necho_repeat", repeatText },
                     Binding { pitchKnob, "fx_necho_pitch", pitchText } })
    {
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, b.id, b.knob));
        b.knob.paramID = b.id;
        // Must come after the attachment is made, because a JUCE slider attachment installs its
        // own text function and would overwrite this one.
        b.knob.textFromValueFunction = b.text;
    }
    syncAttachment.reset();
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "fx_necho_delay_sync", syncButton);
    syncButton.paramID = "fx_necho_delay_sync";

    // A parameter that already equals the widget's value causes no callback when bound, so the
    // dependent state is brought up to date by hand.
    applyStepCount();
    onoffButtonStateChange (powerButton.getToggleState());
    applySync();
}

void ZuMidiFX_NoteEcho::applyStepCount()
{
    stepLanes.setStepSize ((int) repeatKnob.getValue() + 1);
}

// Shows exactly one of the two delay knobs. Both stay bound, so the hidden one keeps its value for
// the next switch.
void ZuMidiFX_NoteEcho::applySync()
{
    syncedTimeKnob.setVisible (syncButton.getToggleState());
    freeTimeKnob.setVisible (! syncButton.getToggleState());
}

void ZuMidiFX_NoteEcho::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    stepLanes.initialize();
    MidiFxUnitState::setNow (syncedTimeKnob, 0.0);
    // The shortest free time, not the catalogue's default.
    MidiFxUnitState::setNow (freeTimeKnob, 0.0);
    // The button attachment listens for clicks, so a silent toggle would leave the parameter at
    // its old value.
    syncButton.setToggleState (true, juce::sendNotification);
    MidiFxUnitState::setNow (offsetKnob, 0.0);
    // Value 3 reads as "4" and corresponds to four steps in the lanes.
    MidiFxUnitState::setNow (repeatKnob, 3.0);
    MidiFxUnitState::setNow (pitchKnob, 0.0);
}

void ZuMidiFX_NoteEcho::onoffButtonStateChange (bool on)
{
    for (auto* c : std::initializer_list<juce::Component*> { &syncedTimeKnob, &offsetKnob, &repeatKnob, &pitchKnob, &stepLanes })
        c->setEnabled (on);
}

void ZuMidiFX_NoteEcho::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, fxData.getVtForSaveingPreset(), *this);
}

void ZuMidiFX_NoteEcho::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    // A null knob marks the sync switch, the one entry that is a button.
    struct Entry { FxKnob* knob; const char* key; };
    for (auto& e : { Entry { &syncedTimeKnob, "fx_necho_delay_stime" }, Entry { &freeTimeKnob, "fx_necho_delay_ftime" },
                     Entry { nullptr, "fx_necho_delay_sync" }, Entry { &offsetKnob, "fx_necho_offset" },
                     Entry { &repeatKnob, "fx_necho_repeat" }, Entry { &pitchKnob, "fx_necho_pitch" } })
    {
        // A key missing from the tree leaves its control as it is instead of resetting it.
        if (! tree.hasProperty (e.key))
            continue;
        const auto value = MidiFxUnitState::number (tree, e.key);
        if (e.knob != nullptr)
            MidiFxUnitState::setNow (*e.knob, value);
        else
            syncButton.setToggleState (value > 0.5f, juce::sendNotification);
    }
    stepLanes.loadStateFromVt (tree);
}

void ZuMidiFX_NoteEcho::colorMapping()
{
    const auto body = themeColour (roleBody);
    // Skin 11 derives captions and knob outlines from the accent colour; other skins brighten the
    // body colour.
    const auto captionText = skinMode == 11 ? themeColour (roleAccent).darker (accentCaptionDarken) : body.brighter (captionBrighten);
    for (auto* label : labels())
    {
        label->setColour (juce::Label::backgroundColourId, themeColour (roleBox));
        label->setColour (juce::Label::textColourId, captionText);
    }

    syncButton.setColour (juce::TextButton::buttonOnColourId, themeColour (roleSync));
    syncButton.setColour (juce::TextButton::buttonColourId, themeColour (roleBox));
    syncButton.setColour (juce::TextButton::textColourOffId, themeColour (roleSync).darker (syncTextOffDarken));
    syncButton.setColour (juce::TextButton::textColourOnId, themeColour (roleSync).brighter (syncTextOnBrighten));

    const auto outline = skinMode == 11 ? themeColour (roleAccent).darker (accentOutlineDarken) : body.brighter (outlineBrighten);
    for (auto* knob : knobs())
    {
        knob->setColour (juce::Slider::backgroundColourId, themeColour (roleKnobBg));
        knob->setColour (juce::Slider::textBoxTextColourId, body.darker (knobTextDarken));
        knob->setColour (juce::Slider::textBoxOutlineColourId, outline);
    }

    // The lanes read their own copy of the skin number, so it is handed over before they recolour.
    stepLanes.skinMode = skinMode;
    stepLanes.colorMapping();
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_NoteEcho::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_NoteEcho::calcGuiBaseStuff()
{
    // The children keep the bounds of the last open layout until the unit is opened again.
    if (isMinimised())
        return;

    const auto H = (float) getHeight();
    const auto bx = (double) unitArea.getX(), by = (double) unitArea.getY(), bw = (double) unitArea.getWidth(),
               bh = (double) unitArea.getHeight();

    // Both margins follow the panel height. The clamps below keep a body smaller than its margins
    // from giving negative sizes.
    const double dx = marginXOfHeight * H, dy = marginYOfHeight * H;
    const double x1 = bx + dx, y1 = by + dy, w1 = juce::jmax (bw - 2 * dx, 0.0), h1 = juce::jmax (bh - 2 * dy, 0.0);
    const double hl = juce::jmin ((double) (lanesOfInner * (float) h1), h1);
    const double ky0 = y1 + hl, hk = h1 - hl;

    const auto W = juce::roundToInt (w1);
    // Eight equal columns with one-pixel gaps, centred. For W = 400, u is 48 and the first column
    // starts at (400 - 384 - 7) / 2 = 4; the last one ends at 395.
    const auto u = (int) (columnOfWidth * (float) W);
    auto x = (int) ((W - numColumns * u - (numColumns - 1)) / 2);
    juce::RectangleList<int> columns;
    // Only x and width carry meaning here. JUCE leaves empty rectangles out of the list, so a W
    // below 9, where u is 0, gives no columns.
    for (int i = 0; i < numColumns; ++i, x += u + 1)
        columns.addWithoutMerging ({ x, 0, u, 1 });
    stepLanes.setBaseBoundsList (columns);
    stepLanes.setBounds (juce::roundToInt (x1), juce::roundToInt (y1), W, juce::roundToInt (hl));
    // JUCE calls resized by itself only when a size changes; these calls lay the lanes out again
    // in every case.
    stepLanes.velocityLane.resized();
    stepLanes.onOffLane.resized();
    stepLanes.shiftLane.resized();

    const double b = juce::jmin ((double) (boxGapOfKnobs * (float) hk), hk);
    knobBox = { x1, ky0 + b, w1, hk - b };

    // With h1 = 300 the knob part is 105 high, p is 12.6 and K is 80. The top gap takes 8, leaving
    // a row of 72: captions get 27 and the knob part 45, of which 10 is the gap above the knob.
    const double p = rowPadOfKnobs * (float) hk;
    const auto t0 = juce::roundToInt (ky0 + p);
    const auto K = juce::roundToInt (juce::jmax (hk - 2 * p, 0.0));
    const double q = rowSideOfWidth * (float) w1;
    const auto l0 = juce::roundToInt (x1 + q);
    const auto Wk = juce::roundToInt (juce::jmax (w1 - 2 * q, 0.0));
    const auto g = juce::jmin ((int) (topGapOfRow * (float) K), K);
    const auto rt = t0 + g, rh = K - g;

    const auto sw = juce::jmin ((int) (syncOfRow * (float) rh), Wk);
    auto r = Wk - sw;
    const auto m = juce::jmin ((int) (leftGapOfRest * (float) r), r);
    r -= m;
    const auto kw = (int) (knobColumnOfRest * (float) r);
    const auto kg = (int) (knobGapOfColumn * kw);
    // Four columns and three gaps can slightly exceed the rest, and the negative remainder then
    // spreads the overhang to both sides: for r = 462, kw = 100 and kg = 23 they take 469, so they
    // start 3 to the left.
    const auto k0 = l0 + sw + m + (int) ((r - 4 * kw - 3 * kg) / 2);

    const auto kh = juce::jmin ((int) (knobPartOfRow * (float) rh), rh);
    const auto ch = rh - kh;
    const auto kgap = juce::jmin ((int) (knobGapOfKnob * (float) kh), kh);
    // Chosen so that the knobs end exactly at t0 + K: with the numbers above they start at 45 and
    // are 35 high.
    const auto ky = t0 + K - kh + kgap;

    // The two delay knobs share one column and one caption, which works because applySync shows
    // just one of them.
    const std::array<std::pair<juce::Label*, std::vector<FxKnob*>>, 4> column {
        { { &delayLabel, { &syncedTimeKnob, &freeTimeKnob } }, { &offsetLabel, { &offsetKnob } },
          { &repeatLabel, { &repeatKnob } }, { &pitchLabel, { &pitchKnob } } }
    };
    for (int i = 0; i < 4; ++i)
    {
        const auto cx = k0 + i * (kw + kg);
        column[(size_t) i].first->setBounds (cx, rt, kw, ch);
        for (auto* knob : column[(size_t) i].second)
            knob->setBounds (cx, ky, kw, kh - kgap);
    }

    // A square as high as the knobs. At d = 35 it starts 42 left of the first column, leaving a
    // gap of 7.
    const auto d = juce::jmax (kh - kgap, 0);
    syncButton.setBounds (k0 - (int) (syncLeftOfSide * (float) d), ky, d, d);
}

void ZuMidiFX_NoteEcho::paint (juce::Graphics& g)
{
    // The order is the stacking: the drag focus is painted last so that the knob box cannot cover
    // it.
    g.fillAll (themeColour (roleBody));
    paintGlobalStuff (g);
    g.setColour (themeColour (roleBox));
    g.fillRoundedRectangle (knobBox.toFloat(), boxCorner);
    dDFocusPaint (g);
}
