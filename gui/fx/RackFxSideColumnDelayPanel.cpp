/*
 * Adds a side column with a combo and two modulatable boxes to the delay panel. The config names
 * the parameters, and paramId turns those names into the IDs used both for attachments and for
 * reading a preset tree. The overrides for power, colours, reset and restore handle the side
 * controls and also call the base. calcGuiBaseStuff instead runs the layout steps itself, because
 * the main box gets only the width the side column leaves.
 */
#include "gui/fx/RackFxSideColumnDelayPanel.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "model/FxDataModelBase.h"

// c is still whole when the base and the boxes read it: members are built in declaration order,
// and config, which takes c over, is declared after the boxes.
RackFxSideColumnDelayPanel::RackFxSideColumnDelayPanel (FxDataModelBase& model, Config c)
    : ZuRackFx_DelayPanel (model, c.prefix, c.title, widthFactor),
      upperBox (c.upper.caption, true, 0.25f), lowerBox (c.lower.caption, true, 0.25f), config (std::move (c))
{
    RackFxPanelSetup::setUpNumberBox (*this, upperBox, config.upper.tooltip, false);
    RackFxPanelSetup::setUpNumberBox (*this, lowerBox, config.lower.tooltip, false);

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
    // sideMenuLook is declared after sideCombo and so is destroyed before it; without this line
    // the combo could point to a deleted look.
    sideCombo.setLookAndFeel (nullptr);
}

void RackFxSideColumnDelayPanel::colourSideCombo()
{
    sideCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboBg));
    sideCombo.setColour (juce::ComboBox::textColourId, themeColour (RackFxPanelSetup::panelBg).brighter (1.3f));
    sideCombo.setColour (juce::ComboBox::outlineColourId, themeColour (RackFxPanelSetup::panelBg).brighter (0.1f));
}

void RackFxSideColumnDelayPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    const juce::String comboId = paramId (config.comboParam);
    sideComboAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, comboId, sideCombo);
    sideCombo.paramID = comboId;

    upperBox.setAttachments (state, paramId (config.upper.param));
    // Assigned after attaching, as a JUCE slider attachment puts its own text function on its
    // slider.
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
    if (! beginLayout())
        return;
    const auto& shares = wideBodyShares;
    const auto r = layOutBody (shares);
    // The gap between the boxes comes out of the side column's share: with w0 300, sideW is 76,
    // mainW 224 and t 3, and the side box is 73 wide, ending at r.right.
    const int sideW = juce::jmin (r.w0, (int) (sideShare * (float) r.w0));
    const int mainW = r.w0 - sideW;
    addControlBox (r, r.x0, mainW);
    const int t = juce::jmin (sideW, (int) (sideInset * (float) sideW));
    const int sx0 = r.right - sideW + t, sw0 = sideW - t;
    addControlBox (r, sx0, sw0);

    const int kw = placeDelayColumns (r, shares, r.x0, mainW);
    const int s = (int) (sidePad * (float) kw);
    const int sw = juce::jmax (0, kw - 2 * s);
    // Centres the boxes in the side column: with sw0 73 and kw 60, s is 4 and sw 52, so sx is sx0
    // + 10.
    const int sx = sx0 + sw0 / 2 - kw / 2 + s;
    upperBox.setBounds (sx, r.y1, sw, r.knobH);
    lowerBox.setBounds (sx, r.y2, sw, r.knobH);
    sideCombo.setBounds (upperBox.getX() + upperBox.getWidth() / 2 - sw / 2, r.rowY, sw, r.comboRowH);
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
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId (config.upper.param), upperBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId (config.lower.param), lowerBox);
    const auto comboId = paramId (config.comboParam);
    // The tree holds a zero-based index, not a combo item ID, so 2 selects the third item. Without
    // the property the selection stays as it is.
    if (tree.hasProperty (comboId))
        sideCombo.setSelectedItemIndex (tree[comboId].toString().getIntValue(), juce::sendNotificationSync);
}
