#include "gui/fx/ZuRackFx_GrainShifterPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxShifterLayout.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxGshiftData.h"

#include <cmath>

using namespace RackFxPanelSetup;

namespace
{
constexpr double widthFactor = 1.02667;
constexpr int changeMs = 10, shownMs = 20, colourMs = 30, firstMs = 100;
constexpr double boxFontSize = 0.65, tuneMaxVal = 12.0;
constexpr float colShare = 0.29f, colGapShare = 0.25f;

float primaryDisplayScale()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->scale;
    return 1.0f;
}

juce::String tuneText (double v)
{
    return (v > 0.0 ? "+" : "") + RackFxValueTexts::number (std::floor (v)) + " st";
}

juce::String fineText (double v) { return RackFxValueTexts::number (std::floor (50.0 * v)) + " cent"; }
juce::String grainText (double v) { return RackFxValueTexts::number (std::floor (950.0 * v + 50.0) * 0.1) + " ms"; }
}

juce::String ZuRackFx_GrainShifterPanel::totalShiftText (double tune, double fine)
{
    const double f = std::floor (50.0 * fine) * 0.01;
    const double s = std::floor (tune) + f;
    return (s > 0.0 ? "+" : "") + RackFxValueTexts::number (s) + (f == 0.0 ? ".00" : "") + " st";
}

ZuRackFx_GrainShifterPanel::ZuRackFx_GrainShifterPanel (FxGshiftData& model)
    : fxData (model),
      shownWatcher (*this, [this] (bool shown)
                    {
                        if (shown && headerPending)
                            startTimer (headerTimerId, changeMs);
                    })
{
    canDeleteFromRack = true;
    titleLabel.setText ("Pitch Shifter", juce::dontSendNotification);
    widthRatio = widthFactor;

    setUpNumberBox (*this, tuneBox, "Sets the pitch shift value, -12 to +12 semitones", false);
    tuneBox.valueBox.getProperties().set ("bipolar", 1);
    tuneBox.valueBox.getProperties().set ("maxval", tuneMaxVal);
    setUpNumberBox (*this, fineBox, "Sets the pitch shift value, -50 to +50 cents", false);
    fineBox.valueBox.getProperties().set ("bipolar", 1);
    setUpNumberBox (*this, grainBox, "Sets the grain length", false);
    setUpNumberBox (*this, randomBox, "Sets the randomness level of the pitch shift", false);
    setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    startTimer (headerTimerId, firstMs);
}

ZuRackFx_GrainShifterPanel::~ZuRackFx_GrainShifterPanel()
{
    stopTimer (headerTimerId);
}

void ZuRackFx_GrainShifterPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_grainshift_onoff");
    tuneBox.setAttachments (state, "fx_grainshift_tune");
    tuneBox.valueBox.textFromValueFunction = [] (double v) { return tuneText (v); };
    tuneBox.valueBox.onValueChange = [this] { startTimer (headerTimerId, changeMs); };
    fineBox.setAttachments (state, "fx_grainshift_fine");
    fineBox.valueBox.textFromValueFunction = [] (double v) { return fineText (v); };
    fineBox.valueBox.onValueChange = [this] { startTimer (headerTimerId, changeMs); };
    randomBox.setAttachments (state, "fx_grainshift_prnd");
    randomBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredPercent (v); };
    grainBox.setAttachments (state, "fx_grainshift_grain");
    grainBox.valueBox.textFromValueFunction = [] (double v) { return grainText (v); };
    mixBox.setAttachments (state, "fx_grainshift_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_GrainShifterPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    startTimer (headerTimerId, changeMs);
}

void ZuRackFx_GrainShifterPanel::parentHierarchyChanged()
{
    // A panel just added to the rack draws its header with the current shift.
    if (getParentComponent() != nullptr && ShownInPanelWatcher::isShownInPanel (*this) && isEnabled())
        startTimer (headerTimerId, shownMs);
}

void ZuRackFx_GrainShifterPanel::timerCallback (int timerId)
{
    if (timerId != headerTimerId)
        return;
    stopTimer (headerTimerId);
    // Drawing for a hidden panel is wasted work; the watcher restarts the timer once it shows.
    headerPending = getParentComponent() == nullptr || ! ShownInPanelWatcher::isShownInPanel (*this);
    if (headerPending)
        return;
    createDispImg (totalShiftText (tuneBox.valueBox.getValue(), fineBox.valueBox.getValue()));
    repaint();
}

void ZuRackFx_GrainShifterPanel::createDispImg (juce::String text)
{
    header.render (*this, *baseLook, dispArea, dispScale, powerButton.getToggleState(), text);
}

void ZuRackFx_GrainShifterPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuRackFx_GrainShifterPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    dispScale = primaryDisplayScale();
    if (isMinimised())
        return;

    const auto l = RackFxShifterLayout::make (unitArea);
    dispArea = l.headerImage;
    ctrlAreaPath.addRoundedRectangle (l.controlBox.toFloat(), 2.0f);

    const int Wi = l.inner.getWidth();
    const int b = juce::jmax ((int) (colShare * (float) Wi), 0);
    const int c = (int) (colGapShare * (float) (Wi - 3 * b));
    const int left = l.inner.getX() + (int) (0.5f * (float) (Wi - 3 * b - 2 * c));
    const int middle = left + b + c, right = middle + b + c;
    tuneBox.setBounds (left, l.firstRowY, b, l.boxHeight);
    fineBox.setBounds (middle, l.firstRowY, b, l.boxHeight);
    randomBox.setBounds (right, l.firstRowY, b, l.boxHeight);
    grainBox.setBounds (left, l.secondRowY, b, l.boxHeight);
    mixBox.setBounds (right, l.secondRowY, b, l.boxHeight);
}

void ZuRackFx_GrainShifterPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    fillControlArea (g, ctrlAreaPath, themeColour (ctrlBox));
    if (! isMinimised())
        header.paint (g, dispArea, isEnabled(), themeColour (displayBody));
    dDFocusPaint (g);
}

void ZuRackFx_GrainShifterPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    startTimer (headerTimerId, colourMs);
}

void ZuRackFx_GrainShifterPanel::initialize()
{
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
    appendModelState (*this, fxData, parent);
}

void ZuRackFx_GrainShifterPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    loadModNumbBoxFromVt (tree, "fx_grainshift_tune", tuneBox);
    loadModNumbBoxFromVt (tree, "fx_grainshift_fine", fineBox);
    loadModNumbBoxFromVt (tree, "fx_grainshift_prnd", randomBox);
    loadModNumbBoxFromVt (tree, "fx_grainshift_grain", grainBox);
    loadModNumbBoxFromVt (tree, "fx_grainshift_dw", mixBox);
}

juce::XmlElement ZuRackFx_GrainShifterPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
