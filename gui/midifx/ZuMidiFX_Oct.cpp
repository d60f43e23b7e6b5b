/*
 * Runs a one-knob panel that transposes notes by whole octaves. The constructor sets up the knob,
 * setAttachments binds it to fx_oct and gives it its text, and presets are read back into the same
 * knob. Layout stores a rounded body shape that paint fills later, so the shape also tells paint
 * whether there is an open body to draw.
 */
#include "gui/midifx/ZuMidiFX_Oct.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxOctData.h"

namespace
{
// Layout, as fractions of the panel (W, H) or of the body area (bw, bh).
constexpr double marginOfWidth = 0.1;
// Taken from the body width, so the knob component is taller than it is wide: a body 160 wide
// gives a height of 200.
constexpr double knobHeightOfBodyWidth = 1.25;
constexpr double knobTopOfHeight = 0.24;
constexpr float shapeInsetX = 0.06f, shapeInsetY = 0.035f, shapeCorner = 2.0f;

constexpr int roleBox = 33, roleTrack = 40, roleThumb = 39;
} // namespace

ZuMidiFX_Oct::ZuMidiFX_Oct (MidiFxOctData& data)
    : fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    titleLabel.setText ("Octave", juce::dontSendNotification);
    widthRatio = widthFactor;

    addAndMakeVisible (octKnob);
    octKnob.knob.setName ("Oct");
    octKnob.knob.setTooltip ("Shift the octave of incoming midi notes +/- 2.");
    octKnob.knob.getProperties().set ("centerFlag", 1);
    colorMapping();
}

ZuMidiFX_Oct::~ZuMidiFX_Oct() = default;

juce::String ZuMidiFX_Oct::octaveText (double value)
{
    // The cast drops fractions and a negative number carries its own sign: 2 gives "+2", 0 gives
    // "0" and -1 gives "-1".
    return (value > 0.0 ? "+" : "") + juce::String ((int) value);
}

void ZuMidiFX_Oct::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_oct_onoff");
    octKnob.setAttachments (state, "fx_oct");
    // Set after binding, since a JUCE slider attachment would replace a text function that was
    // installed earlier.
    octKnob.knob.textFromValueFunction = [] (double v) { return octaveText (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuMidiFX_Oct::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    MidiFxUnitState::setNow (octKnob.knob, 0.0);
}

void ZuMidiFX_Oct::onoffButtonStateChange (bool on)
{
    octKnob.knob.setEnabled (on);
    octKnob.repaint();
}

void ZuMidiFX_Oct::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, fxData.getVtForSaveingPreset(), *this);
}

void ZuMidiFX_Oct::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    // A tree without this key leaves the knob where it is.
    if (tree.hasProperty ("fx_oct"))
        MidiFxUnitState::setNow (octKnob.knob, MidiFxUnitState::number (tree, "fx_oct"));
}

void ZuMidiFX_Oct::colorMapping()
{
    octKnob.setBgColor (themeColour (roleBox));
    octKnob.setTrkBgColor (themeColour (roleTrack));
    octKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (roleThumb));
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_Oct::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_Oct::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised unit has an empty shape and paint skips the
    // body.
    bodyShape.clear();
    if (isMinimised())
        return;

    const int bx = unitArea.getX(), by = unitArea.getY(), bw = unitArea.getWidth(), bh = unitArea.getHeight();
    // The margin is at least one pixel per side. For a panel and body both 150 wide it is 15, so
    // the knob is 120 wide and starts 15 from the body's left edge.
    const auto margin = juce::jmax (1, (int) (marginOfWidth * getWidth()));
    const auto kw = juce::jmax (0, bw - 2 * margin);
    const auto kh = (int) (knobHeightOfBodyWidth * bw);
    octKnob.setBounds (bx + bw / 2 - kw / 2, (int) (knobTopOfHeight * getHeight()), kw, kh);

    const auto dx = shapeInsetX * (float) bw, dy = shapeInsetY * (float) bh;
    bodyShape.addRoundedRectangle ((float) bx + dx, (float) by + dy, juce::jmax (0.0f, (float) bw - 2.0f * dx),
                                   juce::jmax (0.0f, (float) bh - 2.0f * dy), shapeCorner);
}

void ZuMidiFX_Oct::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (roleBox));
        g.fillPath (bodyShape);
    }
    // Painted last so that the body fill does not cover the drag focus.
    dDFocusPaint (g);
}
