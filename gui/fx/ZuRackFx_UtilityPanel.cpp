#include "gui/fx/ZuRackFx_UtilityPanel.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxUtilData.h"

using namespace RackFxPanelSetup;

namespace
{
constexpr double widthFactor = 0.484444;
constexpr float padXShare = 0.035f, padYShare = 0.022f, colInset = 0.11f, rowMargin = 0.05f, rowShare = 0.32f,
                gapShare = 0.75f;
constexpr double boxFontSize = 0.65;
}

ZuRackFx_UtilityPanel::ZuRackFx_UtilityPanel (FxUtilData& model) : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Utility", juce::dontSendNotification);
    widthRatio = widthFactor;

    setUpNumberBox (*this, gainBox, "Sets the gain level", true);
    setUpNumberBox (*this, panBox, "Controls the stereo panpositions", true);
    setUpNumberBox (*this, widthBox, "Controls the stereo width 0 to 200%, 0% = mono", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
}

ZuRackFx_UtilityPanel::~ZuRackFx_UtilityPanel() = default;

void ZuRackFx_UtilityPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_utility_onoff");
    gainBox.setAttachments (state, "fx_utility_gain");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::utilityGain (v); };
    panBox.setAttachments (state, "fx_utility_pan");
    panBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::utilityPan (v); };
    widthBox.setAttachments (state, "fx_utility_wid");
    widthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::utilityWidth (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_UtilityPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
}

void ZuRackFx_UtilityPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuRackFx_UtilityPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto in = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = in.getX(), Wi = in.getWidth(), y0 = in.getY(), Hi = in.getHeight();
    RackFxBodyLayout::addControlBox (ctrlAreaPath, in);

    const int a = (int) (colInset * (float) Wi);
    const int boxX = x0 + a, boxW = juce::jmax (0, Wi - 2 * a);
    const int c = (int) (rowMargin * (float) Hi);
    const auto rows = RackFxBodyLayout::threeSpans (y0 + c, Hi - 2 * c, rowShare, gapShare);
    gainBox.setBounds (boxX, rows.start[0], boxW, rows.size);
    panBox.setBounds (boxX, rows.start[1], boxW, rows.size);
    widthBox.setBounds (boxX, rows.start[2], boxW, rows.size);
}

void ZuRackFx_UtilityPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    fillControlArea (g, ctrlAreaPath, themeColour (ctrlBox));
    dDFocusPaint (g);
}

void ZuRackFx_UtilityPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

void ZuRackFx_UtilityPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    for (auto* box : boxes())
        box->initKnobUnit (0.5f);
}

void ZuRackFx_UtilityPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    appendModelState (*this, fxData, parent);
}

void ZuRackFx_UtilityPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    loadModNumbBoxFromVt (tree, "fx_utility_gain", gainBox);
    loadModNumbBoxFromVt (tree, "fx_utility_pan", panBox);
    loadModNumbBoxFromVt (tree, "fx_utility_wid", widthBox);
}

juce::XmlElement ZuRackFx_UtilityPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
