/*
 * Builds and runs the scaler unit's panel, tying a root knob, a root-shift toggle and two preset
 * arrows to a scale map editor. The root flows one way here: the host parameter moves the knob,
 * and knob changes pass a whole-number root on to the map. The map's content travels by ValueTree
 * instead, out through the tree supplied by the scale data object and back in as a table string.
 * The knob and toggle follow the host only once setAttachments() has run.
 */
#include "gui/midifx/ZuMidiFX_Scaler.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxScaleData.h"

namespace
{
const juce::StringArray noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Layout of the body area (bx, by, bw, bh): the map takes the square on the left.
constexpr double mapMarginOfHeight = 0.05, columnMarginOfWidth = 0.1, unitOfHeight = 0.03, rowOfSpace = 0.18;
constexpr double arrowTrimOfColumn = 0.05, arrowSideOfRow = 0.1, arrowTopOfRow = 0.15, leftArrowOfRow = 0.45;
constexpr double knobOfHeight = 0.475, knobWidthOfHeight = 0.65, knobTrimOfRow = 0.1, knobGapOfRow = 0.28;
constexpr double shiftMarginOfSpace = 0.15, shiftTrimOfHeight = 0.15;
constexpr float shapeInsetOfGap = 0.07f, shapeInsetOfHeight = 0.025f, shapeCorner = 2.0f;
constexpr int minMapMargin = 4;

constexpr int roleBody = 32, roleBox = 33, roleThumb = 39, roleTrack = 40;
constexpr juce::uint32 fixedGrey = 0xffcccccc, fixedDark = 0xff101010, fixedMid = 0xff707070;

// Skins 5, 8, 9 and 10 take constant greys for some button colours in colorMapping(); other skins
// derive those from the theme's body colour.
bool usesFixedGreys (int skin) { return skin == 5 || skin == 8 || skin == 9 || skin == 10; }
} // namespace

ZuMidiFX_Scaler::ZuMidiFX_Scaler (juce::ValueTree scaleTree, MidiFxScaleData& data)
    : mapEditor (scaleTree, data), fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    midiTypeId = scalerTypeId;
    presetExtension = ".midifxscale";
    titleLabel.setText ("Scale", juce::dontSendNotification);
    widthRatio = widthFactor;

    addAndMakeVisible (mapEditor);

    addAndMakeVisible (rootKnob);
    rootKnob.knob.setName ("Root");
    rootKnob.knob.setTooltip ("Sets the root key");
    rootKnob.knob.onValueChange = [this] { applyRoot(); };

    addAndMakeVisible (rootShiftButton);
    rootShiftButton.setButtonText ("Root\nShift");
    rootShiftButton.setLookAndFeel (&rootShiftLook.get());
    rootShiftButton.setClickingTogglesState (true);
    rootShiftButton.setTooltip ("Transpose the incoming notes with root value then applys the scale filter");
    rootShiftButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                       | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);

    for (auto* arrow : { &previousButton, &nextButton })
    {
        addAndMakeVisible (*arrow);
        arrow->setLookAndFeel (&arrowLook.get());
        arrow->setTooltip ("Cycle through all saved presets");
    }
    // Path and folder are read at click time, not captured here, so a click steps from whichever
    // preset is then current.
    previousButton.onClick = [this] { presetSelectArrow (false, currentPresetPath, presetFolder); };
    nextButton.onClick = [this] { presetSelectArrow (true, currentPresetPath, presetFolder); };
    // Runs last because it recolours the map, knob and buttons set up above.
    colorMapping();
}

// Unlinks the parameter and the shared looks while the buttons still exist, since JUCE asserts
// when a look-and-feel is destroyed while a component still refers to it.
ZuMidiFX_Scaler::~ZuMidiFX_Scaler()
{
    rootShiftAttachment.reset();
    rootShiftButton.setLookAndFeel (nullptr);
    previousButton.setLookAndFeel (nullptr);
    nextButton.setLookAndFeel (nullptr);
}

// Truncates, then clamps: 4.0 gives "E", 11.9 gives "B" and 15.0 also gives "B", so the index
// stays within the twelve names.
juce::String ZuMidiFX_Scaler::rootText (double value)
{
    return noteNames[juce::jlimit (0, 11, (int) value)];
}

// Truncates and clamps exactly as rootText() does, so the map's root matches the name shown for
// the knob's value.
void ZuMidiFX_Scaler::applyRoot()
{
    mapEditor.setCurRoot (juce::jlimit (0, 11, (int) rootKnob.knob.getValue()));
}

void ZuMidiFX_Scaler::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_scale_onoff");
    rootKnob.setAttachments (state, "fx_scale_root");
    // Set after the attachment is made, because a JUCE slider attachment installs its own text
    // function and would replace this one.
    rootKnob.knob.textFromValueFunction = [] (double v) { return rootText (v); };
    // Drops the old link first; assignment alone would build the new attachment while the old one
    // was still listening to the same button.
    rootShiftAttachment.reset();
    rootShiftAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "fx_scale_rootshft", rootShiftButton);
    rootShiftButton.paramID = "fx_scale_rootshft";
    // onValueChange does not fire if attaching leaves the knob's value unchanged, so the root and
    // the enabled state are pushed once by hand.
    applyRoot();
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuMidiFX_Scaler::presetChanged()
{
    mapEditor.presetChanged();
}

void ZuMidiFX_Scaler::setLableText (juce::String text)
{
    titleLabel.setText (text, juce::dontSendNotification);
}

// Toggles are set with notification so that their listeners, such as the root-shift attachment,
// follow the reset. The title is restored too, as setLableText() may have replaced it.
void ZuMidiFX_Scaler::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    titleLabel.setText ("Scale", juce::dontSendNotification);
    MidiFxUnitState::setNow (rootKnob.knob, 0.0);
    rootShiftButton.setToggleState (false, juce::sendNotification);
    mapEditor.initialize();
}

void ZuMidiFX_Scaler::onoffButtonStateChange (bool on)
{
    mapEditor.setEnabled (on);
    mapEditor.repaint();
    rootKnob.knob.setEnabled (on);
    rootKnob.repaint();
    rootShiftButton.setEnabled (on);
}

// Session state and unit presets both start from the same fxData tree, so a property added there
// reaches both kinds of save.
void ZuMidiFX_Scaler::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, fxData.getVtForSaveingPreset(), *this);
}

juce::XmlElement ZuMidiFX_Scaler::getXmlStateForSaveingPreset (const juce::String& presetName)
{
    return MidiFxUnitState::presetXml (fxData.getVtForSaveingPreset(), *this, presetName);
}

// A tree without "fx_scale_table" leaves the present map untouched.
void ZuMidiFX_Scaler::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    // Root and root shift stay with their host parameters; only the map comes from the tree.
    if (tree.hasProperty ("fx_scale_table"))
        mapEditor.loadScaleMapFromString (tree.getProperty ("fx_scale_table").toString());
}

void ZuMidiFX_Scaler::colorMapping()
{
    rootKnob.setBgColor (themeColour (roleBox));
    rootKnob.setTrkBgColor (themeColour (roleTrack));
    rootKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (roleThumb));

    const auto body = themeColour (roleBody);
    const auto fixed = usesFixedGreys (skinMode);
    rootShiftButton.setColour (juce::TextButton::buttonOnColourId, fixed ? juce::Colour (fixedGrey) : body.brighter (2.0f));
    rootShiftButton.setColour (juce::TextButton::textColourOnId, body.darker (0.5f));
    rootShiftButton.setColour (juce::TextButton::buttonColourId, fixed ? juce::Colour (fixedDark) : body.darker (1.5f));
    rootShiftButton.setColour (juce::TextButton::textColourOffId, fixed ? juce::Colour (fixedMid) : body.brighter (0.3f));

    for (auto* arrow : { &previousButton, &nextButton })
    {
        arrow->setColour (juce::TextButton::buttonOnColourId, body.brighter (0.7f));
        arrow->setColour (juce::TextButton::buttonColourId, themeColour (roleBox));
        arrow->setColour (juce::TextButton::textColourOffId, fixed ? juce::Colour (fixedGrey) : body.brighter (1.0f));
        arrow->setColour (juce::TextButton::textColourOnId, body.darker (1.0f));
    }

    // The editor needs the new skin number before its own colorMapping() call, or it would
    // recolour for the previous skin.
    mapEditor.skinMode = skinMode;
    mapEditor.colorMapping();
    mapEditor.repaint();
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_Scaler::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Places the map on the left and centres the controls in the column that remains. For a body at
// 0,0 of 300 x 200, m is 10 and the map spans 10..190 both ways; the column is 110 wide, t is 11,
// g2 is 88 and the centre line cx is 245.
void ZuMidiFX_Scaler::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised panel has no plate for paint() to fill.
    bodyShape.clear();
    if (isMinimised())
        return;

    const int bx = unitArea.getX(), by = unitArea.getY(), bw = unitArea.getWidth(), bh = unitArea.getHeight();
    const auto side = juce::jmin (bh, bw);
    const auto m = juce::jmax (minMapMargin, (int) (mapMarginOfHeight * bh));
    mapEditor.setBounds (bx + m, by + m, juce::jmax (side - 2 * m, 0), juce::jmax (bh - 2 * m, 0));

    const auto e = mapEditor.getRight();
    const auto r = bx + bw;
    const auto g = juce::jmax (r - e, 0);
    const auto t = (int) (columnMarginOfWidth * g);
    const auto g2 = juce::jmax (g - 2 * t, 0);
    const auto cx = juce::jmin (r, e) + t + g2 / 2;

    const auto l = (int) (unitOfHeight * bh);
    const auto d = juce::jmax (bh - 2 * l, 0);
    const auto u = juce::jmin (d, (int) (rowOfSpace * d));

    // With the 300 x 200 body, g2 = 88 trims to g3 = 84 and aw = 68. Each arrow is 30 wide, at x =
    // 211 and 249, which leaves a gap of 8 between them.
    const auto g3 = g2 - juce::jmin (g2, (int) (arrowTrimOfColumn * g2));
    const auto aw = juce::jmax (g3 - 2 * (int) (arrowSideOfRow * g3), 0);
    const auto ah = juce::jmax (u - 2 * (int) (arrowTopOfRow * u), 0);
    const auto at = by + l + (int) (arrowTopOfRow * u);
    const auto ax = cx - aw / 2;
    const auto w1 = juce::jmin ((int) (leftArrowOfRow * aw), aw);
    const auto w2 = juce::jmin (aw - w1, w1);
    previousButton.setBounds (ax, at, w1, ah);
    nextButton.setBounds (ax + aw - w2, at, w2, ah);

    const auto kh = juce::jmax ((int) (knobOfHeight * bh), 0);
    const auto kw = (int) (knobWidthOfHeight * kh);
    const auto kx = cx - kw / 2;
    // Here u = 33 shrinks to u2 = 30, so ky = 6 + 30 + 8 = 44 and the 61 x 95 knob ends at 139.
    const auto u2 = u - juce::jmin (u, (int) (knobTrimOfRow * u));
    const auto ky = by + l + u2 + (int) (knobGapOfRow * u2);
    rootKnob.setBounds (kx, ky, kw, kh);

    // The toggle gets what is left below the knob: q = 199 - 140 = 59, margins of 8 leave 43, and
    // the trim makes it 37 high from y = 148. The jmax and jmin guards keep sizes from going
    // negative in tiny bodies.
    const auto q = juce::jmax ((by + bh - 1) - (ky + kh + 1), 0);
    const auto q1 = (int) (shiftMarginOfSpace * q);
    const auto q2 = juce::jmax (q - 2 * q1, 0);
    rootShiftButton.setBounds (kx + 2, juce::jmin (ky + kh + 1, by + bh - 1) + q1,
                               juce::jmax (juce::jmax (kw - 2, 0) - 2, 0), q2 - juce::jmin (q2, (int) (shiftTrimOfHeight * q2)));

    // The plate is measured from the whole component, not unitArea, and so runs from the map's
    // right edge to the panel's edge.
    const auto local = getLocalBounds().toFloat();
    const auto G = juce::jmax (local.getRight() - (float) e, 0.0f);
    const auto dx = shapeInsetOfGap * G, dy = shapeInsetOfHeight * local.getHeight();
    bodyShape.addRoundedRectangle (juce::jmin (local.getRight(), (float) e) + dx, local.getY() + dy,
                                   juce::jmax (G - 2.0f * dx, 0.0f), juce::jmax (local.getHeight() - 2.0f * dy, 0.0f), shapeCorner);
}

// The plate goes over the base painting, and the drag-and-drop focus is drawn last so that neither
// covers it.
void ZuMidiFX_Scaler::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (roleBox));
        g.fillPath (bodyShape);
    }
    dDFocusPaint (g);
}
