/*
 * Runs the pitch shifter's rack panel: the constructor prepares five number boxes, setAttachments
 * binds them to parameters, and calcGuiBaseStuff places them in two rows. Tune and fine also feed
 * the header: a change of either calls requestHeader, and headerValueText joins their current
 * values into one text. Construction, a power change and a skin change request the header too.
 * initialize and updateFxStateFromVt both write into the boxes, one from fixed defaults, the other
 * from a saved tree.
 */
#include "gui/fx/ZuRackFx_GrainShifterPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxGshiftData.h"

#include <cmath>

namespace
{
// The value is already in semitones. It is floored, so a fraction goes down and not towards zero:
// 7.0 gives "+7 st", -3.5 gives "-4 st".
juce::String tuneText (double v)
{
    return (v > 0.0 ? "+" : "") + RackFxValueTexts::number (std::floor (v)) + " st";
}

// Scales to cents, then floors: 0.25 is 12.5 and shows 12, while -0.25 is -12.5 and shows -13.
juce::String fineText (double v) { return RackFxValueTexts::number (std::floor (50.0 * v)) + " cent"; }
// Counts in tenths of a millisecond, so flooring keeps one decimal: 0 gives 5 ms, 0.5 gives 525
// tenths or 52.5 ms, 1 gives 100 ms.
juce::String grainText (double v) { return RackFxValueTexts::number (std::floor (950.0 * v + 50.0) * 0.1) + " ms"; }
}

// Fine is floored to whole cents just as in fineText, so header and box agree. Tune 7 with fine
// 0.25 is 7 + 0.12, "+7.12 st". Without cents the number comes out with no decimals, so ".00" is
// appended: "+7.00 st".
juce::String ZuRackFx_GrainShifterPanel::totalShiftText (double tune, double fine)
{
    const double f = std::floor (50.0 * fine) * 0.01;
    const double s = std::floor (tune) + f;
    return (s > 0.0 ? "+" : "") + RackFxValueTexts::number (s) + (f == 0.0 ? ".00" : "") + " st";
}

ZuRackFx_GrainShifterPanel::ZuRackFx_GrainShifterPanel (FxGshiftData& model)
    : RackFxShifterPanel ("PITCH SHIFTER", "Pitch Shifter", widthFactor), fxData (model)
{
    RackFxPanelSetup::setUpNumberBox (*this, tuneBox, "Sets the pitch shift value, -12 to +12 semitones", false);
    tuneBox.valueBox.getProperties().set ("bipolar", 1);
    tuneBox.valueBox.getProperties().set ("maxval", tuneMaxVal);
    RackFxPanelSetup::setUpNumberBox (*this, fineBox, "Sets the pitch shift value, -50 to +50 cents", false);
    fineBox.valueBox.getProperties().set ("bipolar", 1);
    RackFxPanelSetup::setUpNumberBox (*this, grainBox, "Sets the grain length", false);
    RackFxPanelSetup::setUpNumberBox (*this, randomBox, "Sets the randomness level of the pitch shift", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    requestHeader (firstMs);
}

ZuRackFx_GrainShifterPanel::~ZuRackFx_GrainShifterPanel() = default;

// Keep each text function after its box's setAttachments: a JUCE slider attachment installs its
// own text function when it is created. Tune and fine alone get a change callback, as the header
// text depends on no other box.
void ZuRackFx_GrainShifterPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_grainshift_onoff");
    tuneBox.setAttachments (state, "fx_grainshift_tune");
    tuneBox.valueBox.textFromValueFunction = [] (double v) { return tuneText (v); };
    tuneBox.valueBox.onValueChange = [this] { requestHeader (changeMs); };
    fineBox.setAttachments (state, "fx_grainshift_fine");
    fineBox.valueBox.textFromValueFunction = [] (double v) { return fineText (v); };
    fineBox.valueBox.onValueChange = [this] { requestHeader (changeMs); };
    randomBox.setAttachments (state, "fx_grainshift_prnd");
    randomBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredPercent (v); };
    grainBox.setAttachments (state, "fx_grainshift_grain");
    grainBox.valueBox.textFromValueFunction = [] (double v) { return grainText (v); };
    mixBox.setAttachments (state, "fx_grainshift_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    // Called directly so that the boxes match the power button even if binding it changed nothing.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_GrainShifterPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    requestHeader (changeMs);
}

juce::String ZuRackFx_GrainShifterPanel::headerValueText()
{
    return totalShiftText (tuneBox.valueBox.getValue(), fineBox.valueBox.getValue());
}

void ZuRackFx_GrainShifterPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuRackFx_GrainShifterPanel::calcGuiBaseStuff()
{
    // Without a body there is nothing to place, and the boxes keep their last bounds.
    const auto body = layOutBody();
    if (! body)
        return;
    const auto& l = *body;

    const auto columns = RackFxBodyLayout::threeSpans (l.inner.getX(), l.inner.getWidth(), colShare, colGapShare);
    const int b = columns.size, left = columns.start[0], middle = columns.start[1], right = columns.start[2];
    tuneBox.setBounds (left, l.firstRowY, b, l.boxHeight);
    fineBox.setBounds (middle, l.firstRowY, b, l.boxHeight);
    randomBox.setBounds (right, l.firstRowY, b, l.boxHeight);
    // The second row leaves the middle column empty, so grain and mix line up under tune and
    // random pitch.
    grainBox.setBounds (left, l.secondRowY, b, l.boxHeight);
    mixBox.setBounds (right, l.secondRowY, b, l.boxHeight);
}

void ZuRackFx_GrainShifterPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    requestHeader (colourMs);
}

void ZuRackFx_GrainShifterPanel::initialize()
{
    // Synchronous notification lets the buttons' listeners finish before the boxes get their
    // defaults.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    tuneBox.initKnobUnit (0.0f);
    fineBox.initKnobUnit (0.0f);
    randomBox.initKnobUnit (0.0f);
    grainBox.initKnobUnit (0.5f);
    mixBox.initKnobUnit (1.0f);
}

void ZuRackFx_GrainShifterPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void ZuRackFx_GrainShifterPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree changes nothing. The property names below equal the parameter ids in
    // setAttachments, so rename them together.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_grainshift_tune", tuneBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_grainshift_fine", fineBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_grainshift_prnd", randomBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_grainshift_grain", grainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_grainshift_dw", mixBox);
}

juce::XmlElement ZuRackFx_GrainShifterPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
