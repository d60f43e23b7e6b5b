/*
 * Adds a pitch and grain section to the common delay panel. The base class gets the parameter
 * prefix, title and width and runs the delay controls, while this class handles the four extra
 * boxes and their heading. Most overrides do their own part and pass the call on, and the order
 * matters where both touch the same control, as with the low-pass text. The layout is shared out
 * differently: base helpers measure the body and place the delay columns in the width that is left
 * over.
 */
#include "gui/fx/ZuRackFx_GrainDelayPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxGrainDelayData.h"

ZuRackFx_GrainDelayPanel::ZuRackFx_GrainDelayPanel (FxGrainDelayData& model)
    : ZuRackFx_DelayPanel (model, "fx_graindelay_", "Grain Delay", widthFactor)
{
    RackFxPanelSetup::setUpNumberBox (*this, tuneBox, "Shifts the pitch of the delayed signal, -12 to +12 semitones", false);
    tuneBox.valueBox.getProperties().set ("bipolar", 1);
    // Sets the bar's scale to the full 12 semitones, so it fills completely at either end.
    tuneBox.valueBox.getProperties().set ("maxval", 12.0);
    RackFxPanelSetup::setUpNumberBox (*this, fineBox, "Shifts the pitch of the delayed signal, -100 to +100 cents", false);
    fineBox.valueBox.getProperties().set ("bipolar", 1);
    // Fine reaches only +-1 of a +-2 scale, so its bar ends half way: a cent is a small step.
    fineBox.valueBox.getProperties().set ("maxval", 2.0);
    RackFxPanelSetup::setUpNumberBox (*this, grainLenBox, "Sets the grain length", false);
    RackFxPanelSetup::setUpNumberBox (*this, pitchRndBox, "Sets the randomness level of the pitch shift", false);
}

ZuRackFx_GrainDelayPanel::~ZuRackFx_GrainDelayPanel() = default;

// Parameter IDs are formed by paramId from the prefix given to the base constructor, so only the
// endings appear here. updateFxStateFromVt uses the same endings and must change with them.
void ZuRackFx_GrainDelayPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // The grain controls get no value-change action: the header image shows only time and offset.
    tuneBox.setAttachments (state, paramId ("tune"));
    tuneBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::semitones (v); };
    fineBox.setAttachments (state, paramId ("fine"));
    fineBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::cents (v); };
    grainLenBox.setAttachments (state, paramId ("glen"));
    grainLenBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::grainLength (v); };
    pitchRndBox.setAttachments (state, paramId ("ptchrnd"));
    pitchRndBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };

    // Has to run before the low-pass text is set. The function below is then the last one
    // installed on lpBox and stays in force, whatever the shared code puts there.
    ZuRackFx_DelayPanel::setAttachments (state);
    // The grain delay's feedback low-pass reaches 16 kHz, not the other delays' 19.9 kHz.
    lpBox.valueBox.textFromValueFunction = [] (double v)
    {
        // Works in two steps, first from the box value to Hz on this unit's own curve, then from
        // Hz to text.
        return RackFxValueTexts::frequency (RackFxValueTexts::grainLowPassHz (v));
    };
}

void ZuRackFx_GrainDelayPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : shifterBoxes())
        box->setEnabled (on);
    ZuRackFx_DelayPanel::onoffButtonStateChange (on);
}

// Cuts the body into a delay part on the left, lW wide, and a shifter part on the right, rW wide,
// which together always make up the full width r.w0. If beginLayout returns false, all bounds and
// the heading area stay as they were.
void ZuRackFx_GrainDelayPanel::calcGuiBaseStuff()
{
    if (! beginLayout())
        return;
    const auto& shares = wideBodyShares;
    const auto r = layOutBody (shares);
    const int rW = juce::jmin (r.w0, (int) (shifterShare * (float) r.w0));
    const int lW = r.w0 - rW, rX = r.x0 + r.w0 - rW;
    // The gap is taken out of the shifter's share, so widening it narrows the right box and leaves
    // the delay columns alone.
    const int rGap = juce::jmin (rW, (int) (shifterGap * (float) rW));
    addControlBox (r, r.x0, lW);
    addControlBox (r, rX + rGap, rW - rGap);
    placeDelayColumns (r, shares, r.x0, lW);

    const int R = r.x0 + r.w0;
    // Repeats the left edge and width of the right control box, so the boxes placed below stay
    // within that background.
    const int sX = juce::jmin (rX + rGap, R), sW = R - sX;
    const int p = (int) (gridPad * (float) sW);
    const int xG = sX + p, gW = juce::jmax (0, sW - 2 * p);
    const int tW = juce::jmin (gW, (int) (tuneShare * (float) gW));
    // The fine column is as wide as the tune column if there is room, and is aligned to the right.
    // In a grid of 100, a tune width of 45 gives fine 45 and a gap of 10; a tune width of 60
    // leaves fine 40 and no gap.
    const int fW = juce::jmin (tW, gW - tW);
    const int xF = xG + gW - fW;
    tuneBox.setBounds (xG, r.y1, tW, r.knobH);
    grainLenBox.setBounds (xG, r.y2, tW, r.knobH);
    fineBox.setBounds (xF, r.y1, fW, r.knobH);
    pitchRndBox.setBounds (xF, r.y2, fW, r.knobH);

    const int cH = r.comboRowH;
    const int left = juce::jmin (tuneBox.getX(), fineBox.getRight());
    // The heading spans both columns, from the left edge of tune to the right edge of fine, and
    // sits in the combo row above the boxes.
    shifterLabelArea = { left, r.rowY, juce::jmax (0, fineBox.getRight() - tuneBox.getX()),
                         cH - juce::jmin (cH, (int) (headingShare * (float) cH)) };
}

void ZuRackFx_GrainDelayPanel::paint (juce::Graphics& g)
{
    ZuRackFx_DelayPanel::paint (g);
    // The heading area keeps its old value when a layout is refused, so the control path is tested
    // instead. An empty path means there is no background to put the heading on.
    if (ctrlAreaPath.isEmpty())
        return;
    baseLook->drawText (g, "Grain Shifter", "Medium", shifterLabelArea.toFloat(), headingFont, themeColour (RackFxPanelSetup::captionText),
                                          juce::Justification::centred);
}

void ZuRackFx_GrainDelayPanel::colorMapping()
{
    for (auto* box : shifterBoxes())
        box->handleKnobColorMap (skinMode);
    ZuRackFx_DelayPanel::colorMapping();
}

// The base goes first here, so the shared controls are reset before the pitch returns to zero
// shift with no randomness and a middle grain length.
void ZuRackFx_GrainDelayPanel::initialize()
{
    ZuRackFx_DelayPanel::initialize();
    tuneBox.initKnobUnit (0.0f);
    fineBox.initKnobUnit (0.0f);
    grainLenBox.initKnobUnit (0.5f);
    pitchRndBox.initKnobUnit (0.0f);
}

// Tests the tree before passing it on, so an invalid one changes neither the delay controls nor
// the shifter boxes.
void ZuRackFx_GrainDelayPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    ZuRackFx_DelayPanel::updateFxStateFromVt (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("tune"), tuneBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("fine"), fineBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("glen"), grainLenBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("ptchrnd"), pitchRndBox);
}
