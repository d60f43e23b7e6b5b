/*
 * Builds, lays out, paints and restores the rack unit of the three-band EQ. The constructor
 * prepares six number boxes, two cutoff controls and the response display; setAttachments then
 * ties the controls to the fx_eq3_ parameters, so moves by the user reach the parameters without
 * further calls here. On a resize the base class works first, then calcGuiBaseStuff derives the
 * body from unitArea and leaves dispFrame and ctrlAreaPath behind for paint. Loading a state sets
 * the controls, whose notifications carry the values on.
 */
#include "gui/fx/ZuRackFx_3BandEqPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/EqData.h"

// The display is declared ahead of fxData and so is built before it, which is why it takes the
// parameter and not the member.
ZuRackFx_3BandEqPanel::ZuRackFx_3BandEqPanel (EqData& model)
    : display (*this, model, juce::SharedResourcePointer<Vantor_ColorTheme>()->getColour (RackFxPanelSetup::displayBody, 0),
               juce::Colour()),
      fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("3Band EQ", juce::dontSendNotification);
    widthRatio = widthFactor;

    const std::array<const char*, 6> tips { "Sets the gain of the low band", "Sets the frequency of the low band",
                                            "Sets the gain of the mid band", "Sets the frequency of the mid band",
                                            "Sets the gain of the high band", "Sets the frequency of the high band" };
    // The tips and boxes() share one order, gain before frequency for low, mid and high: index 2
    // is the mid gain in both. Reordering one alone would put tooltips, and the bipolar flag set
    // for even indices, on the wrong boxes.
    auto b = boxes();
    for (size_t i = 0; i < b.size(); ++i)
    {
        RackFxPanelSetup::setUpNumberBox (*this, *b[i], tips[i], false);
        b[i]->valueBox.getProperties().set ("fontsize", boxFontSize);
        // Gains run from -12 to +12 dB: their bars grow from the centre.
        if (i % 2 == 0)
            b[i]->valueBox.getProperties().set ("bipolar", 1);
    }
    setUpCutoff (highPassKnob, "HP", "Sets the cutoff frequency of the highpass");
    setUpCutoff (lowPassKnob, "LP", "Sets the cutoff frequency of the lowpass");
    addAndMakeVisible (display);
    display.setColorMode (skinMode);
}

ZuRackFx_3BandEqPanel::~ZuRackFx_3BandEqPanel()
{
    // The attachments go while the knobs they listen to still exist; then the knobs let go of the
    // shared look, which is destroyed with its last holder.
    sliderAttachments.clear();
    highPassKnob.setLookAndFeel (nullptr);
    lowPassKnob.setLookAndFeel (nullptr);
}

void ZuRackFx_3BandEqPanel::setUpCutoff (FxKnob& knob, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (knob);
    knob.setName (name);
    knob.setLookAndFeel (&cutoffLook.get());
    knob.setTooltip (tooltip);
    // Interval 0 means no stepping. This range holds until setAttachments, where SliderAttachment
    // replaces it with the parameter's own.
    knob.setRange (0.0, 1.0, 0.0);
    knob.setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
    knob.getProperties().set ("barflag", 1);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    colourCutoff (knob);
}

// Runs at set-up and again from colorMapping, because setColour stores a fixed colour in the
// slider and a theme change would not reach it. Text and outline are constants and do not vary
// with the theme.
void ZuRackFx_3BandEqPanel::colourCutoff (FxKnob& knob)
{
    knob.setColour (juce::Slider::backgroundColourId, themeColour (RackFxPanelSetup::displayBody));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (cutoffText));
    knob.setColour (juce::Slider::thumbColourId, themeColour (RackFxPanelSetup::title));
    knob.setColour (juce::Slider::trackColourId, themeColour (RackFxPanelSetup::displayBody));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (cutoffOutline));
    knob.setColour (juce::Slider::textBoxHighlightColourId, themeColour (RackFxPanelSetup::title));
}

void ZuRackFx_3BandEqPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_eq3_onoff");

    // A second call must not leave two attachments driving one knob.
    sliderAttachments.clear();
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, "fx_eq3_hp", highPassKnob));
    // Set after the attachment is made: SliderAttachment installs a text function of its own and
    // would overwrite an earlier one.
    highPassKnob.textFromValueFunction = [] (double v) { return RackFxValueTexts::eqHighPass (v); };
    highPassKnob.paramID = "fx_eq3_hp";
    sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, "fx_eq3_lp", lowPassKnob));
    lowPassKnob.textFromValueFunction = [] (double v) { return RackFxValueTexts::eqLowPass (v); };
    lowPassKnob.paramID = "fx_eq3_lp";

    lowFreqBox.setAttachments (state, "fx_eq3_lofreq");
    // The box value is turned into Hz first and then formatted; low, mid and high each have their
    // own conversion.
    lowFreqBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::frequency (RackFxValueTexts::eqLowFreqHz (v)); };
    lowGainBox.setAttachments (state, "fx_eq3_logain");
    midFreqBox.setAttachments (state, "fx_eq3_midfreq");
    midFreqBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::frequency (RackFxValueTexts::eqMidFreqHz (v)); };
    midGainBox.setAttachments (state, "fx_eq3_midgain");
    highFreqBox.setAttachments (state, "fx_eq3_hifreq");
    highFreqBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::frequency (RackFxValueTexts::eqHighFreqHz (v)); };
    highGainBox.setAttachments (state, "fx_eq3_higain");
    for (auto* box : { &lowGainBox, &midGainBox, &highGainBox })
        box->valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::eqGain (v); };

    // Brings the controls' enabled state in line with the power button as it stands now.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_3BandEqPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    highPassKnob.setEnabled (on);
    lowPassKnob.setEnabled (on);
    display.setEnabled (on);
}

void ZuRackFx_3BandEqPanel::resized()
{
    // calcGuiBaseStuff reads unitArea, which this class never sets itself, so the base class has
    // to go first.
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Splits unitArea into an upper block, the response with the cutoffs beneath it, and a lower block
// of boxes. Shares are cut to whole pixels and clamped, so a tiny panel gives empty sizes and not
// negative ones. The numbers below follow a unitArea of 300 x 200 at 0, 0.
void ZuRackFx_3BandEqPanel::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised unit has no control area left to fill.
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    // Both paddings come to 4 px here, leaving Wi 292 and Hi 192; a large panel stops at 10 px.
    const int my = juce::jlimit (2, 10, (int) (padYShare * (float) H));
    const int mx = juce::jlimit (2, 10, (int) (padXShare * (float) W));
    const int Wi = juce::jmax (W - 2 * mx, 0), Hi = juce::jmax (H - 2 * my, 0);
    // The left gap is 2 and the right trim 2, so the content starts at x 6 and is 288 wide.
    const int g = juce::jmin (juce::jmax ((int) (leftGap * (double) Wi), 1), Wi);
    const int left = X + mx + g;
    const int t = juce::jmin ((int) (rightTrim * (float) (Wi - g)), Wi - g);
    const int Wr = Wi - g - t, top = Y + my;

    // Each block gets 96 px. With an odd height the upper one takes the spare pixel, as hl is
    // rounded down: 193 gives 96 and 97.
    const int hl = juce::jmin ((int) (lowShare * (float) Hi), Hi), hu = Hi - hl;
    dispFrame = juce::Rectangle<int> (left, top, Wr, hu).toFloat();
    // The gap of 5 px comes out of the lower block, which then starts at y 105 and is 91 high.
    const int c = juce::jmin (juce::jmax ((int) (areaGap * (float) hl), 1), hl);
    const int areaY = top + hu + c, ha = hl - c;

    // The cutoff strip takes the lowest 24 px of the frame; the display gets 286 x 70 above it,
    // one pixel inside the frame line.
    const int q = juce::jmin ((int) (cutoffShare * (float) hu), hu);
    display.setBounds (left + 1, top + 1, juce::jmax (Wr - 2, 0), juce::jmax (hu - q - 2, 0));
    const int a = juce::jmax ((int) (cutoffInset * (float) q), 1), e = (int) (cutoffPad * (float) Wr);
    const int sx = left + e, sw = juce::jmax (Wr - 2 * e, 0), sy = top + hu - q + a, sh = juce::jmax (q - 2 * a, 0);
    // Each cutoff is 89 px wide, at x 14 and x 197. The low-pass is limited to what the high-pass
    // leaves, so the two cannot overlap.
    const int hpW = juce::jmin ((int) (cutoffWidth * (float) sw), sw), lpW = juce::jmin (hpW, sw - hpW);
    highPassKnob.setBounds (sx, sy, hpW, sh);
    lowPassKnob.setBounds (sx + sw - lpW, sy, lpW, sh);

    ctrlAreaPath.addRoundedRectangle ((float) (left + 1), (float) (areaY + 1), (float) juce::jmax (Wr - 2, 0),
                                      (float) juce::jmax (ha - 2, 0), 2.0f);

    const int px = juce::jmax ((int) (boxPadX * (float) juce::jmax (Wr - 2, 0)), 2), py = (int) (boxPadY * (float) ha);
    const int iw = juce::jmax (Wr - 2 * px, 0), ih = juce::jmax (ha - 2 * py, 0);
    // Boxes are 87 px wide; a row is 41 px high and keeps 1 px free above and below, so a box is
    // 39 high.
    const int bw = juce::jmax ((int) (colShare * (float) iw), 0);
    const int rh = juce::jmin ((int) (0.5f * (float) ih), ih), rg = juce::jmax ((int) (rowGapShare * (float) rh), 1);
    const int bh = juce::jmax (rh - 2 * rg, 0);
    // Three boxes leave 11 px of 272. Each gap takes 3, half of the remaining 5 goes to the left
    // as 2, and the nudge adds 3, so the columns start at x 19, 109 and 199.
    const int cg = (int) (colGapShare * (float) (iw - 3 * bw));
    const int x1 = left + px + (int) (0.5f * (float) (iw - 3 * bw - 2 * cg)) + juce::jmax ((int) (colNudge * (float) bw), 1);
    // Frequency sits in the upper row, gain in the lower: y 110 and y 151 in the example.
    const std::array<std::pair<ZuModulatableNumbBox2*, ZuModulatableNumbBox2*>, 3> columns {
        { { &lowFreqBox, &lowGainBox }, { &midFreqBox, &midGainBox }, { &highFreqBox, &highGainBox } }
    };
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const int x = x1 + (int) i * (bw + cg);
        columns[i].first->setBounds (x, areaY + py + rg, bw, bh);
        columns[i].second->setBounds (x, areaY + py + rh + rg, bw, bh);
    }
}

void ZuRackFx_3BandEqPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    // Unlike ctrlAreaPath, dispFrame keeps its last rectangle while the unit is minimised, so the
    // frame needs this check.
    if (! isMinimised())
    {
        g.setColour (juce::Colour (frameFill));
        g.fillRoundedRectangle (dispFrame, 2.0f);
        g.setColour (juce::Colour (frameLine));
        g.drawRoundedRectangle (dispFrame, 2.0f, 1.0f);
    }
    // Comes last so that it lies over the panel's own painting.
    dDFocusPaint (g);
}

void ZuRackFx_3BandEqPanel::colorMapping()
{
    display.setColorMode (skinMode);
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colourCutoff (highPassKnob);
    colourCutoff (lowPassKnob);
    colorMappingGlobalStuff();
    repaint();
}

// Resets the unit to expanded, powered and default values. The synchronous notifications let the
// listeners react before the next control is set.
void ZuRackFx_3BandEqPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    for (auto* box : { &lowGainBox, &midGainBox, &highGainBox })
        box->initKnobUnit (0.0f);
    for (auto* box : { &lowFreqBox, &midFreqBox, &highFreqBox })
        box->initKnobUnit (0.5f);
    // The cutoffs rest at opposite ends of their range: 0 is the high-pass's resting end, while a
    // low-pass at 0 would filter from 2 kHz.
    highPassKnob.setValue (0.0, juce::sendNotificationSync);
    lowPassKnob.setValue (1.0, juce::sendNotificationSync);
}

void ZuRackFx_3BandEqPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// An invalid tree changes nothing. The cutoffs are read as text and then parsed, so a property
// stored as a number or as a string works alike; they show the new value at once, but their
// listeners hear of it later from the message loop.
void ZuRackFx_3BandEqPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_eq3_lofreq", lowFreqBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_eq3_logain", lowGainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_eq3_midfreq", midFreqBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_eq3_midgain", midGainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_eq3_hifreq", highFreqBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_eq3_higain", highGainBox);
    // An absent cutoff leaves its control alone: reading it as 0 would turn a missing
    // low-pass into a 2 kHz filter instead of off.
    for (auto [id, knob] : { std::pair<const char*, FxKnob*> { "fx_eq3_hp", &highPassKnob }, { "fx_eq3_lp", &lowPassKnob } })
        if (tree.hasProperty (id))
            knob->setValue (tree[id].toString().getDoubleValue(), juce::sendNotificationAsync);
}

juce::XmlElement ZuRackFx_3BandEqPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
