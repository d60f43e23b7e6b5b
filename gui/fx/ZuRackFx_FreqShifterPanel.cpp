/*
 * Turns the stored shift, a signed number, into a readable frequency and keeps the header and the
 * four boxes in step with it. The header takes its text from the frequency box, so both go through
 * shiftText once setAttachments has run. Changes of value, power, size or colour don't draw the
 * header directly but call requestHeader with a time in milliseconds. The base class supplies the
 * body layout, and this class only places the boxes in it.
 */
#include "gui/fx/ZuRackFx_FreqShifterPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxFshiftData.h"

#include <cmath>

namespace
{
// Scales v by 12 and cuts to tenths of a dB, so 0.5 gives 6 dB. The floor goes downwards for
// negative values as well: -0.504 becomes -6.1, not -6.0.
juce::String gainText (double v) { return RackFxValueTexts::number (std::floor (120.0 * v) * 0.1) + " dB"; }
}

// Computes (64^|v| - 1) * 15.8857 Hz and puts the sign back at the end, so both directions are cut
// towards zero alike. For example 0.25 gives 29.04 Hz, 0.75 gives 343.5 Hz and 1 gives 1000 Hz.
// Infinite and NaN values show the same dashes as zero.
juce::String ZuRackFx_FreqShifterPanel::shiftText (double v)
{
    if (v == 0.0 || ! std::isfinite (v))
        return "----";
    const double e = std::exp (std::abs (v) * ln64);
    double f = (e - 1.0) * hertzPerStep;
    // Compares the exponential instead of the frequency: e reaches hundredHzAt just where f
    // reaches 100 Hz, since 6.294964 * 15.8857 is 100.
    if (e < hundredHzAt)
        f = std::floor (100.0 * f) * 0.01;
    else if (f < 1000.0)
        f = std::floor (10.0 * f) * 0.1;
    else
        f = std::floor (f);
    return (v > 0.0 ? "+" : "-") + RackFxValueTexts::number (f) + " Hz";
}

ZuRackFx_FreqShifterPanel::ZuRackFx_FreqShifterPanel (FxFshiftData& model)
    : RackFxShifterPanel ("FREQ SHIFTER", "Freq Shifter", widthFactor), fxData (model)
{
    RackFxPanelSetup::setUpNumberBox (*this, freqBox, "Sets the frequency", false);
    // Shift and gain are signed, so these two are marked bipolar while NSB and mix are not.
    freqBox.valueBox.getProperties().set ("bipolar", 1);
    RackFxPanelSetup::setUpNumberBox (*this, nsbBox, "Sets the mix level of the negative sideband signal", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    RackFxPanelSetup::setUpNumberBox (*this, gainBox, "Sets the output gain", false);
    gainBox.valueBox.getProperties().set ("bipolar", 1);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
}

ZuRackFx_FreqShifterPanel::~ZuRackFx_FreqShifterPanel() = default;

void ZuRackFx_FreqShifterPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_freqshift_onoff");
    freqBox.setAttachments (state, "fx_freqshift_freq");
    freqBox.valueBox.textFromValueFunction = [] (double v) { return shiftText (v); };
    // Only the frequency box asks for a new header, because no other box's value appears in it.
    freqBox.valueBox.onValueChange = [this] { requestHeader (changeMs); };
    nsbBox.setAttachments (state, "fx_freqshift_nsb");
    nsbBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredHundred (v); };
    mixBox.setAttachments (state, "fx_freqshift_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    gainBox.setAttachments (state, "fx_freqshift_gain");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return gainText (v); };
    // Brings the boxes in line with the current power state and also requests the first header
    // with the attached value.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_FreqShifterPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    requestHeader (changeMs);
}

// Asks the box for its text instead of formatting again, so a change of the box's text function
// reaches the header too.
juce::String ZuRackFx_FreqShifterPanel::headerValueText()
{
    return freqBox.valueBox.getTextFromValue (freqBox.valueBox.getValue());
}

// The layout comes before the request, so the header is asked for with the new bounds in place.
void ZuRackFx_FreqShifterPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    requestHeader (resizeMs);
}

// When layOutBody yields nothing, the boxes keep their former bounds. Otherwise the base class
// decides rows and box height, and only the columns are worked out here.
void ZuRackFx_FreqShifterPanel::calcGuiBaseStuff()
{
    const auto body = layOutBody();
    if (! body)
        return;
    const auto& l = *body;

    const int Wi = l.inner.getWidth();
    const int b = juce::jmax ((int) (colShare * (float) Wi), 0);
    // Half of the spare width goes between the columns and the rest is split between the sides.
    // With an inner width of 210, boxes of 91 leave 28: 14 between them and 7 on each side, so the
    // columns start at 7 and 112.
    const int c = (int) (colGapShare * (float) (Wi - 2 * b));
    const int left = l.inner.getX() + (int) (0.5f * (float) (Wi - 2 * b - c)), right = left + b + c;
    freqBox.setBounds (left, l.firstRowY, b, l.boxHeight);
    nsbBox.setBounds (right, l.firstRowY, b, l.boxHeight);
    gainBox.setBounds (left, l.secondRowY, b, l.boxHeight);
    mixBox.setBounds (right, l.secondRowY, b, l.boxHeight);
}

void ZuRackFx_FreqShifterPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    // The header is requested anew because its colours depend on the skin as well.
    requestHeader (colourMs);
}

// Sets the toggles first, with synchronous notification, so the power change is dealt with before
// the boxes get their defaults.
void ZuRackFx_FreqShifterPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    freqBox.initKnobUnit (0.0f);
    nsbBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (1.0f);
    gainBox.initKnobUnit (0.0f);
}

void ZuRackFx_FreqShifterPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// Leaves the panel as it is for an invalid tree. The names read here must match the IDs in
// setAttachments.
void ZuRackFx_FreqShifterPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_freqshift_freq", freqBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_freqshift_nsb", nsbBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_freqshift_gain", gainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_freqshift_dw", mixBox);
}

juce::XmlElement ZuRackFx_FreqShifterPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
