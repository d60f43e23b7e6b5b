/*
 * Lays out the harmonizer's voice rows and passes attachments, power state, colours and loaded
 * state on to each of them. The rows are handled alike and differ only in the index given at
 * construction and in their place. Layout also builds the box that paint fills behind the rows.
 */
#include "gui/midifx/ZuMidiFX_Harmonizer.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxHarmonizerData.h"

namespace
{
constexpr double sideOfWidth = 0.035, rowOfHeight = 0.13, gapOfHeight = 0.026;
constexpr float shapeInset = 0.02f, shapeCorner = 2.0f;
constexpr int roleBox = 33;
} // namespace

ZuMidiFX_Harmonizer::ZuMidiFX_Harmonizer (MidiFxHarmonizerData& data)
    : fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    titleLabel.setText ("Harmonizer", juce::dontSendNotification);
    widthRatio = widthFactor;

    for (int i = 0; i < numRows; ++i)
    {
        addAndMakeVisible (rows[(size_t) i]);
        rows[(size_t) i].setUnitIndex (i);
    }
    colorMapping();
}

ZuMidiFX_Harmonizer::~ZuMidiFX_Harmonizer() = default;

void ZuMidiFX_Harmonizer::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_harm_onoff");
    for (auto& row : rows)
        row.setAttachments (state);
    // The rows are switched by hand so that they start out matching the power button.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuMidiFX_Harmonizer::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    for (auto& row : rows)
    {
        // No pitch shift and a velocity ratio of 1 are the neutral setting of a voice.
        MidiFxUnitState::setNow (row.pitchBox.knob, 0.0);
        MidiFxUnitState::setNow (row.velocityBox.knob, 1.0);
    }
}

void ZuMidiFX_Harmonizer::onoffButtonStateChange (bool on)
{
    for (auto& row : rows)
        row.setEnabled (on);
}

void ZuMidiFX_Harmonizer::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, fxData.getVtForSaveingPreset(), *this);
}

void ZuMidiFX_Harmonizer::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    // Each row gets the whole tree and picks out its own values.
    for (auto& row : rows)
        row.updateStateFromVt (tree);
}

void ZuMidiFX_Harmonizer::colorMapping()
{
    for (auto& row : rows)
    {
        row.skinMode = skinMode;
        row.colorMapping();
    }
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_Harmonizer::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_Harmonizer::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised unit paints no box.
    bodyShape.clear();
    if (isMinimised())
        return;

    const int bx = unitArea.getX(), by = unitArea.getY(), bw = unitArea.getWidth(), bh = unitArea.getHeight();
    const auto side = (int) (sideOfWidth * bw);
    const auto h = juce::jmax (0, (int) (rowOfHeight * bh));
    const auto gap = juce::jmax (1, (int) (gapOfHeight * bh));
    // Centres the block of rows. With bw = 300 and bh = 410, side is 10, h is 53 and gap is 10;
    // the block is 6 * 53 + 5 * 10 = 368 high, so the first row starts 21 below the top and the
    // next one 63 further down.
    auto top = by + (int) ((bh - numRows * h - (numRows - 1) * gap) * 0.5);
    for (auto& row : rows)
    {
        row.setBounds (bx + side, top, juce::jmax (0, bw - 2 * side), h);
        top += h + gap;
    }

    const auto dx = shapeInset * (float) bw, dy = shapeInset * (float) bh;
    bodyShape.addRoundedRectangle ((float) bx + dx, (float) by + dy, juce::jmax (0.0f, (float) bw - 2.0f * dx),
                                   juce::jmax (0.0f, (float) bh - 2.0f * dy), shapeCorner);
}

void ZuMidiFX_Harmonizer::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (roleBox));
        g.fillPath (bodyShape);
    }
    dDFocusPaint (g);
}
