#include "gui/fx/RackFxSideColumnDelayPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "model/FxDataModelBase.h"

using namespace RackFxPanelSetup;

namespace
{
constexpr double widthFactor = 1.34222;
constexpr juce::uint32 comboBg = 0xff202020;

// Body proportions: the main box keeps the simple delay's rows, the side box takes a quarter.
constexpr float padXShare = 0.0165f, padYShare = 0.022f, lowShare = 0.765f, sideShare = 0.255f, gapShare = 0.03f,
                sideInset = 0.05f, rowMargin = 0.05f, comboShare = 0.175f, colShare = 0.293f, colGapShare = 0.25f,
                comboInsetShare = 0.165f, sidePad = 0.075f;
}

RackFxSideColumnDelayPanel::RackFxSideColumnDelayPanel (FxDataModelBase& model, Config c)
    : ZuRackFx_DelayPanel (model, c.prefix, c.title, widthFactor),
      upperBox (c.upper.caption, true, 0.25f), lowerBox (c.lower.caption, true, 0.25f), config (std::move (c))
{
    setUpNumberBox (*this, upperBox, config.upper.tooltip, false);
    setUpNumberBox (*this, lowerBox, config.lower.tooltip, false);

    addAndMakeVisible (sideCombo);
    sideCombo.setLookAndFeel (&sideMenuLook.get());
    sideCombo.setEditableText (false);
    sideCombo.setJustificationType (juce::Justification::centredLeft);
    sideCombo.addItemList (config.comboItems, 1);
    sideCombo.setTooltip (config.comboTooltip);
    colourSideCombo();
}

RackFxSideColumnDelayPanel::~RackFxSideColumnDelayPanel()
{
    sideComboAttachment.reset();
    sideCombo.setLookAndFeel (nullptr);
}

void RackFxSideColumnDelayPanel::colourSideCombo()
{
    sideCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboBg));
    sideCombo.setColour (juce::ComboBox::textColourId, themeColour (panelBg).brighter (1.3f));
    sideCombo.setColour (juce::ComboBox::outlineColourId, themeColour (panelBg).brighter (0.1f));
}

void RackFxSideColumnDelayPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    const juce::String comboId = paramId (config.comboParam);
    sideComboAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, comboId, sideCombo);
    sideCombo.paramID = comboId;

    upperBox.setAttachments (state, paramId (config.upper.param));
    upperBox.valueBox.textFromValueFunction = config.upper.text;
    lowerBox.setAttachments (state, paramId (config.lower.param));
    lowerBox.valueBox.textFromValueFunction = config.lower.text;

    // Last, so that the power state reaches the side column too.
    ZuRackFx_DelayPanel::setAttachments (state);
}

void RackFxSideColumnDelayPanel::onoffButtonStateChange (bool on)
{
    upperBox.setEnabled (on);
    lowerBox.setEnabled (on);
    sideCombo.setEnabled (on);
    ZuRackFx_DelayPanel::onoffButtonStateChange (on);
}

void RackFxSideColumnDelayPanel::calcGuiBaseStuff()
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

    const int sideW = juce::jmin (w0, (int) (sideShare * (float) w0));
    const int mainW = w0 - sideW, M = juce::jmax (0, mainW);
    const int gap = juce::jmin (lowH, juce::jlimit (2, 8, (int) (gapShare * (float) lowH)));
    const int top = Y + padY + iH - lowH + gap;
    const int kH = lowH - gap;
    ctrlAreaPath.addRoundedRectangle ((float) (x0 + 1), (float) (top + 1), (float) juce::jmax (0, mainW - 2),
                                      (float) juce::jmax (0, kH - 2), 2.0f);
    const int t = juce::jmin (sideW, (int) (sideInset * (float) sideW));
    const int sx0 = X + padX + iW - sideW + t, sw0 = sideW - t;
    ctrlAreaPath.addRoundedRectangle ((float) (sx0 + 1), (float) (top + 1), (float) juce::jmax (0, sw0 - 2),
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
    auto centreOver = [&] (juce::Component& c, const juce::Component& box, int width)
    {
        c.setBounds (box.getX() + box.getWidth() / 2 - width / 2, rowY, width, cH);
    };
    centreOver (syncCombo, timeBox, kw);
    centreOver (pingPongButton, offsetBox, kw);
    centreOver (crossFbButton, fbBox, kw);

    const int s = (int) (sidePad * (float) kw);
    const int sw = juce::jmax (0, kw - 2 * s);
    const int sx = sx0 + sw0 / 2 - kw / 2 + s;
    upperBox.setBounds (sx, y1, sw, knobH);
    lowerBox.setBounds (sx, y2, sw, knobH);
    centreOver (sideCombo, upperBox, sw);
}

void RackFxSideColumnDelayPanel::colorMapping()
{
    upperBox.handleKnobColorMap (skinMode);
    lowerBox.handleKnobColorMap (skinMode);
    colourSideCombo();
    ZuRackFx_DelayPanel::colorMapping();
}

void RackFxSideColumnDelayPanel::initialize()
{
    ZuRackFx_DelayPanel::initialize();
    sideCombo.setSelectedItemIndex (0, juce::sendNotificationSync);
    upperBox.initKnobUnit (config.upper.initial);
    lowerBox.initKnobUnit (config.lower.initial);
}

void RackFxSideColumnDelayPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    ZuRackFx_DelayPanel::updateFxStateFromVt (tree);
    loadModNumbBoxFromVt (tree, paramId (config.upper.param), upperBox);
    loadModNumbBoxFromVt (tree, paramId (config.lower.param), lowerBox);
    const auto comboId = paramId (config.comboParam);
    if (tree.hasProperty (comboId))
        sideCombo.setSelectedItemIndex (tree[comboId].toString().getIntValue(), juce::sendNotificationSync);
}
