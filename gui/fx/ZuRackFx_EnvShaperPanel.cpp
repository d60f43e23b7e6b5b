#include "gui/fx/ZuRackFx_EnvShaperPanel.h"
#include "gui/fx/DynamicsValueTexts.h"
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

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    const int mx = juce::jlimit (2, 10, (int) (padXShare * (float) W));
    const int my = juce::jlimit (2, 10, (int) (padYShare * (float) H));
    const int inner = juce::jmax (0, W - 2 * mx);
    const int e = W - 2 * mx > 0 ? 1 : 0;
    const int x0 = X + mx + e, Wi = inner - e, y0 = Y + my, Hi = juce::jmax (0, H - 2 * my);
    ctrlAreaPath.addRoundedRectangle ((float) (x0 + 1), (float) (y0 + 1), (float) juce::jmax (0, Wi - 2),
                                      (float) juce::jmax (0, Hi - 2), 2.0f);

    const int a = (int) (colInset * (float) Wi);
    const int boxX = x0 + a, boxW = juce::jmax (0, Wi - 2 * a);
    const int b = (int) (rowMargin * (float) Hi);
    const int h = juce::jmax (0, Hi - 2 * b);
    const int r = juce::jmax (0, (int) (rowShare * (float) h));
    const int g = (int) (gapShare * (float) (h - 3 * r));
    int y = y0 + b + (int) (0.5f * (float) (h - 3 * r - 2 * g));
    for (auto* box : boxes())
    {
        box->setBounds (boxX, y, boxW, r);
        y += r + g;
    }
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
