#include "gui/fx/ZuRackFx_GrainDelayPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxGrainDelayData.h"

using namespace RackFxPanelSetup;

namespace
{
constexpr double widthFactor = (double) 1.56889f;

// Body proportions: the main box keeps the simple delay's rows, the shifter box takes 39.5 %.
constexpr float padXShare = 0.0165f, padYShare = 0.022f, lowShare = 0.765f, gapShare = 0.03f, shifterShare = 0.395f,
                shifterGap = 0.03f, rowMargin = 0.05f, comboShare = 0.175f, colShare = 0.293f, colGapShare = 0.25f,
                comboInsetShare = 0.165f, gridPad = 0.07f, tuneShare = 0.48f, headingShare = 0.3f;
constexpr float headingFont = 1.05f;
}

ZuRackFx_GrainDelayPanel::ZuRackFx_GrainDelayPanel (FxGrainDelayData& model)
    : ZuRackFx_DelayPanel (model, "fx_graindelay_", "Grain Delay", widthFactor)
{
    setUpNumberBox (*this, tuneBox, "Shifts the pitch of the delayed signal, -12 to +12 semitones", false);
    tuneBox.valueBox.getProperties().set ("bipolar", 1);
    tuneBox.valueBox.getProperties().set ("maxval", 12.0);
    setUpNumberBox (*this, fineBox, "Shifts the pitch of the delayed signal, -100 to +100 cents", false);
    fineBox.valueBox.getProperties().set ("bipolar", 1);
    // Fine reaches only +-1 of a +-2 scale, so its bar ends half way: a cent is a small step.
    fineBox.valueBox.getProperties().set ("maxval", 2.0);
    setUpNumberBox (*this, grainLenBox, "Sets the grain length", false);
    setUpNumberBox (*this, pitchRndBox, "Sets the randomness level of the pitch shift", false);
}

ZuRackFx_GrainDelayPanel::~ZuRackFx_GrainDelayPanel() = default;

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

    ZuRackFx_DelayPanel::setAttachments (state);
    // The grain delay's feedback low-pass reaches 16 kHz, not the other delays' 19.9 kHz.
    lpBox.valueBox.textFromValueFunction = [] (double v)
    {
        return RackFxValueTexts::frequency (RackFxValueTexts::grainLowPassHz (v));
    };
}

void ZuRackFx_GrainDelayPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : shifterBoxes())
        box->setEnabled (on);
    ZuRackFx_DelayPanel::onoffButtonStateChange (on);
}

void ZuRackFx_GrainDelayPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        dispScale = (float) display->scale;
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    const int padX = juce::jlimit (2, 10, (int) (padXShare * (float) W));
    const int padY = juce::jlimit (2, 10, (int) (padYShare * (float) H));
    const int iW = juce::jmax (0, W - 2 * padX), iH = juce::jmax (0, H - 2 * padY);
    const int e = iW > 0 ? 1 : 0;
    const int x0 = X + padX + e, w0 = iW - e;

    const int lowH = juce::jmin (iH, (int) (lowShare * (float) iH));
    dispArea = juce::Rectangle<int> (x0, Y + padY, w0, iH - lowH).toFloat();
    const int gap = juce::jmin (lowH, juce::jlimit (2, 8, (int) (gapShare * (float) lowH)));
    const int top = Y + padY + iH - lowH + gap;
    const int kH = lowH - gap;

    const int rW = juce::jmin (w0, (int) (shifterShare * (float) w0));
    const int lW = w0 - rW, rX = x0 + w0 - rW;
    const int rGap = juce::jmin (rW, (int) (shifterGap * (float) rW));
    ctrlAreaPath.addRoundedRectangle ((float) (x0 + 1), (float) (top + 1), (float) juce::jmax (0, lW - 2),
                                      (float) juce::jmax (0, kH - 2), 2.0f);
    ctrlAreaPath.addRoundedRectangle ((float) (rX + rGap + 1), (float) (top + 1), (float) juce::jmax (0, rW - rGap - 2),
                                      (float) juce::jmax (0, kH - 2), 2.0f);

    const int m = (int) (rowMargin * (float) kH);
    const int kH2 = juce::jmax (0, kH - 2 * m);
    const int rowY = top + m;
    const int comboH = juce::jmin (kH2, (int) (comboShare * (float) kH2));
    const int rest = kH2 - comboH;
    const int half = juce::jmin (rest, (int) (0.5f * (float) rest));
    const int knobH = juce::jmax (0, half - 2);
    const int y1 = rowY + comboH + 1;
    const int y2 = rowY + comboH + half + 1 + juce::jmax (0, rest - half - 2) / 2 - knobH / 2;

    const int M = juce::jmax (0, lW);
    const int kw = juce::jmax (0, (int) (colShare * (float) M));
    const int g = (int) (colGapShare * (float) (M - 3 * kw));
    const int c1 = x0 + (M - 3 * kw - 2 * g) / 2, c2 = c1 + kw + g, c3 = c2 + kw + g;
    timeBox.setBounds (c1, y1, kw, knobH);
    offsetBox.setBounds (c2, y1, kw, knobH);
    fbBox.setBounds (c3, y1, kw, knobH);
    hpBox.setBounds (c1, y2, kw, knobH);
    lpBox.setBounds (c2, y2, kw, knobH);
    mixBox.setBounds (c3, y2, kw, knobH);

    const int cH = comboH - juce::jmin (comboH, juce::jlimit (2, 10, (int) (comboInsetShare * (float) comboH)));
    auto centreOver = [&] (juce::Component& c, const juce::Component& box)
    {
        c.setBounds (box.getX() + box.getWidth() / 2 - kw / 2, rowY, kw, cH);
    };
    centreOver (syncCombo, timeBox);
    centreOver (pingPongButton, offsetBox);
    centreOver (crossFbButton, fbBox);

    const int R = x0 + w0;
    const int sX = juce::jmin (rX + rGap, R), sW = R - sX;
    const int p = (int) (gridPad * (float) sW);
    const int xG = sX + p, gW = juce::jmax (0, sW - 2 * p);
    const int tW = juce::jmin (gW, (int) (tuneShare * (float) gW));
    const int fW = juce::jmin (tW, gW - tW);
    const int xF = xG + gW - fW;
    tuneBox.setBounds (xG, y1, tW, knobH);
    grainLenBox.setBounds (xG, y2, tW, knobH);
    fineBox.setBounds (xF, y1, fW, knobH);
    pitchRndBox.setBounds (xF, y2, fW, knobH);

    const int left = juce::jmin (tuneBox.getX(), fineBox.getRight());
    shifterLabelArea = { left, rowY, juce::jmax (0, fineBox.getRight() - tuneBox.getX()),
                         cH - juce::jmin (cH, (int) (headingShare * (float) cH)) };
}

void ZuRackFx_GrainDelayPanel::paint (juce::Graphics& g)
{
    ZuRackFx_DelayPanel::paint (g);
    if (ctrlAreaPath.isEmpty())
        return;
    baseLook->drawText (g, "Grain Shifter", "Medium", shifterLabelArea.toFloat(), headingFont, themeColour (captionText),
                        juce::Justification::centred);
}

void ZuRackFx_GrainDelayPanel::colorMapping()
{
    for (auto* box : shifterBoxes())
        box->handleKnobColorMap (skinMode);
    ZuRackFx_DelayPanel::colorMapping();
}

void ZuRackFx_GrainDelayPanel::initialize()
{
    ZuRackFx_DelayPanel::initialize();
    tuneBox.initKnobUnit (0.0f);
    fineBox.initKnobUnit (0.0f);
    grainLenBox.initKnobUnit (0.5f);
    pitchRndBox.initKnobUnit (0.0f);
}

void ZuRackFx_GrainDelayPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    ZuRackFx_DelayPanel::updateFxStateFromVt (tree);
    loadModNumbBoxFromVt (tree, paramId ("tune"), tuneBox);
    loadModNumbBoxFromVt (tree, paramId ("fine"), fineBox);
    loadModNumbBoxFromVt (tree, paramId ("glen"), grainLenBox);
    loadModNumbBoxFromVt (tree, paramId ("ptchrnd"), pitchRndBox);
}
