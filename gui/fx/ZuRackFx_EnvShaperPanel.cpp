#include "gui/fx/ZuRackFx_EnvShaperPanel.h"
#include "gui/fx/DynamicsValueTexts.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxEnvShaperData.h"

using namespace RackFxPanelSetup;

namespace
{
constexpr double widthFactor = (double) 0.484444f;
constexpr float padXShare = 0.035f, padYShare = 0.022f, colInset = 0.11f, rowMargin = 0.05f, rowShare = 0.32f,
                gapShare = 0.75f;
constexpr double boxFontSize = 0.65;
constexpr float emphasisDefault = 0.5f, mixDefault = 1.0f;
}

ZuRackFx_EnvShaperPanel::ZuRackFx_EnvShaperPanel (FxEnvShaperData& model) : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Env Shaper", juce::dontSendNotification);
    widthRatio = widthFactor;

    setUpNumberBox (*this, attackBox, "(De)Emphasizes the attack of transients", true);
    setUpNumberBox (*this, sustainBox, "Increases/Decreases the sustain portion of the incoming signal", true);
    setUpNumberBox (*this, mixBox, "Controls the dry/wet balance", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
}

ZuRackFx_EnvShaperPanel::~ZuRackFx_EnvShaperPanel() = default;

void ZuRackFx_EnvShaperPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_envshaper_onoff");
    attackBox.setAttachments (state, "fx_envshaper_atk");
    attackBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::emphasis (v); };
    sustainBox.setAttachments (state, "fx_envshaper_sus");
    sustainBox.valueBox.textFromValueFunction = [] (double v) { return DynamicsValueTexts::emphasis (v); };
    mixBox.setAttachments (state, "fx_envshaper_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_EnvShaperPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
}

void ZuRackFx_EnvShaperPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuRackFx_EnvShaperPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto in = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = in.getX(), Wi = in.getWidth(), y0 = in.getY(), Hi = in.getHeight();
    RackFxBodyLayout::addControlBox (ctrlAreaPath, in);

    const int a = (int) (colInset * (float) Wi);
    const int boxX = x0 + a, boxW = juce::jmax (0, Wi - 2 * a);
    const int b = (int) (rowMargin * (float) Hi);
    const auto rows = RackFxBodyLayout::threeSpans (y0 + b, Hi - 2 * b, rowShare, gapShare);
    const auto stacked = boxes();
    for (size_t i = 0; i < 3; ++i)
        stacked[i]->setBounds (boxX, rows.start[i], boxW, rows.size);
}

void ZuRackFx_EnvShaperPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    fillControlArea (g, ctrlAreaPath, themeColour (ctrlBox));
    dDFocusPaint (g);
}

void ZuRackFx_EnvShaperPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

void ZuRackFx_EnvShaperPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    attackBox.initKnobUnit (emphasisDefault);
    sustainBox.initKnobUnit (emphasisDefault);
    mixBox.initKnobUnit (mixDefault);
}

void ZuRackFx_EnvShaperPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    appendModelState (*this, fxData, parent);
}

void ZuRackFx_EnvShaperPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    loadModNumbBoxFromVt (tree, "fx_envshaper_atk", attackBox);
    loadModNumbBoxFromVt (tree, "fx_envshaper_sus", sustainBox);
    loadModNumbBoxFromVt (tree, "fx_envshaper_mix", mixBox);
}

juce::XmlElement ZuRackFx_EnvShaperPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
