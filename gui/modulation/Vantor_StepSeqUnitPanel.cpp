/*
 * Builds and lays out one unit's editor, in which the step bars and the drawn envelope take turns
 * in the area above a control strip. The range slider's thumbs reach the bars through
 * stepWindow(), both when they move and when a shift is requested. setAttachment hands the state
 * to the children first and then applies mode and power, because both are read back from the
 * control strip. modeIsChanged sets visibility and enablement, while onoffButtonClicked changes
 * enablement alone.
 */
#include "gui/modulation/Vantor_StepSeqUnitPanel.h"

#include "gui/modulation/ModUnitControlStyle.h"

namespace
{
constexpr float ctrlFactor = 0.37f;
constexpr float rangeStripFactor = 0.12f, posRowFactor = 0.07f, barsVMarginFactor = 0.025f, barsHMarginFactor = 0.015f;
constexpr float rangeTopFactor = 0.39f;
constexpr float ctrlMarginFactor = 0.02f, ctrlTopFactor = 0.05f;
constexpr float envStripFactor = 0.05f, envVMarginFactor = 0.025f, envHMarginFactor = 0.01f;
// The top factor is taken of the envelope strip's height, the side factor of the panel's width.
constexpr float envPosTopFactor = 0.18f, envPosSideFactor = 0.0198f;
constexpr int lastStep = 31, defaultEnd = 15;
} // namespace

// unitIndex is declared ahead of the children, so it is already clamped to 0..2 when they are
// built from it.
Vantor_StepSeqUnitPanel::Vantor_StepSeqUnitPanel (StepSeqData& data, juce::ValueTree mpenvTree, int unit)
    : unitIndex (juce::jlimit (0, 2, unit)),
      stepBars (unitIndex),
      ctrlPanel (unitIndex),
      stepPosLed (data, unitIndex, theme->getEntry (ModUnitControlStyle::stepSeqAccentEntry).brighter (0.2f), StepSeqStepPosLed::stepColumns),
      envDrawPanel (data, mpenvTree, unitIndex),
      envPosLed (data, unitIndex, theme->getEntry (ModUnitControlStyle::stepSeqAccentEntry).withAlpha (0.35f), StepSeqStepPosLed::envelopePositions)
{
    const auto a = theme->getEntry (ModUnitControlStyle::stepSeqAccentEntry);
    const auto b = theme->getEntry (ModUnitControlStyle::backgroundEntry);

    rangeSlider.setLookAndFeel (&rangeLook.getObject());
    rangeSlider.setRange (0.0, (double) lastStep, 1.0);
    rangeSlider.setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    rangeSlider.setColour (juce::Slider::backgroundColourId, b);
    rangeSlider.setColour (juce::Slider::rotarySliderOutlineColourId, b.brighter (0.16f));
    rangeSlider.setColour (juce::Slider::thumbColourId, a);
    rangeSlider.setColour (juce::Slider::trackColourId, a.darker (1.5f));
    rangeSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0));
    rangeSlider.setMinValue (0.0, juce::sendNotificationAsync, false);
    rangeSlider.setMaxValue ((double) defaultEnd, juce::sendNotificationAsync, false);
    // The thumb changes above notify asynchronously, so the bars get their first window from the
    // direct call below instead of waiting for the message loop.
    rangeSlider.onValueChange = [this] { stepBars.setStrtEndPos (stepWindow()); };
    stepBars.setStrtEndPos (stepWindow());

    addAndMakeVisible (stepBars);
    addAndMakeVisible (ctrlPanel);
    addAndMakeVisible (stepPosLed);
    addAndMakeVisible (envDrawPanel);
    addAndMakeVisible (envPosLed);
    addAndMakeVisible (rangeSlider);
    addAndMakeVisible (grid);
    // The grid shares the envelope editor's bounds and was added last, so without this it would
    // sit on top of the curve.
    grid.toBack();
}

Vantor_StepSeqUnitPanel::~Vantor_StepSeqUnitPanel()
{
    rangeAttachment.reset();
    rangeSlider.setLookAndFeel (nullptr);
}

juce::Range<int> Vantor_StepSeqUnitPanel::stepWindow() const
{
    const int start = (int) rangeSlider.getMinValue();
    // The end is exclusive, hence the added 1: thumbs at 0 and 15 give 0 to 16, sixteen steps.
    // With both thumbs on step 4 the window is 4 to 5, still one step.
    return { start, juce::jmax ((int) (rangeSlider.getMaxValue() + 1.0), start) };
}

int Vantor_StepSeqUnitPanel::modeChoice() const
{
    return ctrlPanel.currentMode();
}

void Vantor_StepSeqUnitPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    stepBars.setAttachments (state);
    ctrlPanel.setAttachment (state);
    envDrawPanel.setAttachment (state);

    // Parameter names count units from 1, so unit 0 uses stepseqmenv1_strt and stepseqmenv1_end.
    // If either is absent, the slider stays unbound and keeps its own thumbs.
    const juce::String prefix = "stepseqmenv" + juce::String (unitIndex + 1);
    rangeAttachment.reset();
    if (state.getParameter (prefix + "_strt") != nullptr && state.getParameter (prefix + "_end") != nullptr)
        rangeAttachment = std::make_unique<TwoValueSliderAttachment> (state, prefix + "_strt", prefix + "_end", rangeSlider);

    // Comes after the control strip has been given the state, since mode and power are read from
    // its controls.
    modeIsChanged (modeChoice());
    onoffButtonClicked();
}

void Vantor_StepSeqUnitPanel::modeIsChanged (int mode)
{
    ctrlPanel.retrigButtonClicked();
    const bool on = ctrlPanel.powerButton.getToggleState();
    // Enablement needs both the matching mode and the power switch, so changing mode while the
    // unit is off shows the other group without letting it take input.
    for (juce::Component* c : { (juce::Component*) &stepBars, (juce::Component*) &stepPosLed, (juce::Component*) &rangeSlider })
    {
        c->setVisible (mode == 0);
        c->setEnabled (mode == 0 && on);
    }
    for (juce::Component* c : { (juce::Component*) &envDrawPanel, (juce::Component*) &envPosLed, (juce::Component*) &grid })
    {
        c->setVisible (mode == 1);
        c->setEnabled (mode == 1 && on);
    }
}

void Vantor_StepSeqUnitPanel::onoffButtonClicked()
{
    const bool on = ctrlPanel.powerButton.getToggleState();
    const int mode = modeChoice();
    ctrlPanel.onoffButtonClicked (on);
    // Visibility is left alone, so a unit that is switched off still shows its editor.
    for (juce::Component* c : { (juce::Component*) &stepBars, (juce::Component*) &stepPosLed, (juce::Component*) &rangeSlider })
        c->setEnabled (on && mode == 0);
    for (juce::Component* c : { (juce::Component*) &envDrawPanel, (juce::Component*) &envPosLed, (juce::Component*) &grid })
        c->setEnabled (on && mode == 1);
}

void Vantor_StepSeqUnitPanel::sliderPolarityIsChanged (bool bipolar)
{
    stepBars.updatePolarity (bipolar);
}

void Vantor_StepSeqUnitPanel::susOnOffIsChanged()
{
    envDrawPanel.sustainOnOffIsChanged();
}

void Vantor_StepSeqUnitPanel::stepShift (int type)
{
    stepBars.stepShift (type, stepWindow());
}

void Vantor_StepSeqUnitPanel::rndRstStepValues (int reset, float range)
{
    stepBars.rndRstStepValues (reset, range);
}

void Vantor_StepSeqUnitPanel::resized()
{
    const int X = 0, Y = 0, W = getWidth(), H = getHeight();
    // Factors are truncated to whole pixels. At 500 x 300 the control strip C is 111 high and U,
    // the area both editors share, is 189.
    const int C = juce::jmin ((int) ((float) H * ctrlFactor), H);
    const int U = H - C;

    // Step group.
    const int S = juce::jmin ((int) ((float) U * rangeStripFactor), U);
    // The live column row is at least 7 pixels high unless less than that is left. With U = 189, S
    // is 22, R is 11 and B is 156, so the bars go to (7, 25) at 486 x 150.
    const int R = juce::jmin (juce::jmax ((int) ((float) (U - S) * posRowFactor), 7), U - S);
    const int B = U - S - R;
    const int v = juce::jlimit (2, 15, (int) ((float) B * barsVMarginFactor));
    const int m = juce::jlimit (2, 28, (int) ((float) W * barsHMarginFactor));
    stepBars.setBounds (X + m, Y + S + v, juce::jmax (0, W - 2 * m), juce::jmax (0, B - 2 * v));
    // Read after setBounds, because the slider and the live columns are aligned to the bars as
    // just laid out.
    const auto extent = stepBars.getBarsExtent();
    const int barsLeft = X + m + extent.getStart(), barsRight = X + m + extent.getEnd();
    const int r = juce::jmin ((int) ((float) S * rangeTopFactor), S);
    rangeSlider.setBounds (barsLeft, Y + r, barsRight - barsLeft, S - r);
    stepPosLed.setBounds (barsLeft, Y + U - R + 1, barsRight - barsLeft, juce::jmax (0, R - 3));

    juce::Array<juce::Rectangle<int>> columns;
    for (int i = 0; i < StepSeqMSlider::numBars; ++i)
        columns.add (stepBars.getBar (i).getBounds());
    // Bar positions are relative to stepBars, while the live strip needs its first column at 0.
    // The offset is saved before the loop because the loop overwrites the first column.
    const int firstX = columns.isEmpty() ? 0 : columns.getReference (0).getX();
    for (auto& c : columns)
        c.setX (c.getX() - firstX);
    stepPosLed.setColumns (columns);

    // Control strip.
    const int a = (int) ((float) C * ctrlMarginFactor);
    const int D = juce::jmax (0, C - 2 * a);
    const int b = juce::jmin ((int) ((float) D * ctrlTopFactor), D);
    ctrlPanel.setBounds (X + m, Y + U + a + b, juce::jmax (0, W - 2 * m), D - b);

    // Envelope group.
    const int E = juce::jmin ((int) ((float) U * envStripFactor), U);
    const int F = U - E;
    const int p = juce::jlimit (2, 15, (int) ((float) F * envVMarginFactor));
    const int q = juce::jlimit (2, 28, (int) ((float) W * envHMarginFactor));
    // Uses the whole of U again, overlapping the step group, which works because the two groups
    // are not visible in the same mode.
    const auto envBounds = juce::Rectangle<int> (X + q, Y + p, juce::jmax (0, W - 2 * q), juce::jmax (0, F - 2 * p));
    envDrawPanel.setBounds (envBounds);
    grid.setBounds (envBounds);
    const int c = (int) ((float) E * envPosTopFactor), d = (int) ((float) W * envPosSideFactor);
    envPosLed.setBounds (X + d, Y + F + c, juce::jmax (0, W - 2 * d), juce::jmax (0, E - 2 * c));
}
