/*
 * Runs the lo-fi's rack panel, with a mode selector and a display in a strip above six number
 * boxes. The constructor prepares the children, setAttachments binds the controls to parameters,
 * and resized leads to calcGuiBaseStuff, which places them and builds the path that paint fills
 * behind the boxes. Steps that treat the boxes alike loop over boxes(), while defaults, loading
 * and layout name them one by one. The model is passed to the display and used again when state is
 * saved.
 */
#include "gui/fx/ZuRackFx_LofiPanel.h"
#include "gui/fx/RackFxDistortionTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxSplitBody.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxLofiData.h"

namespace
{
// Holds a pointer to member, so the table can be constant and name boxes without a panel existing;
// initialize applies it to its own panel.
struct Default
{
    ZuModulatableNumbBox2 ZuRackFx_LofiPanel::* box;
    float value;
};
// Lists all six boxes. A box added to the panel needs an entry here too, or initialize leaves its
// value alone.
constexpr Default defaults[] {
    { &ZuRackFx_LofiPanel::bitBox, 1.0f }, { &ZuRackFx_LofiPanel::rateBox, 1.0f },
    { &ZuRackFx_LofiPanel::qualityBox, 1.0f }, { &ZuRackFx_LofiPanel::highPassBox, 0.0f },
    { &ZuRackFx_LofiPanel::lowPassBox, 1.0f }, { &ZuRackFx_LofiPanel::mixBox, 1.0f },
};
}

// The display receives the model argument directly because fxData is declared after it and is not
// yet bound at that point.
ZuRackFx_LofiPanel::ZuRackFx_LofiPanel (FxLofiData& model)
    : display (*this, model, Vantor_ColorTheme().getColour (RackFxPanelSetup::panelBg, 0),
               Vantor_ColorTheme().getColour (RackFxPanelSetup::title, 0)),
      fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Lofi", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, bitBox, "Sets the bit depth", false);
    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the samplerate of the re-sampler", false);
    RackFxPanelSetup::setUpNumberBox (*this, qualityBox, "Sets the quantize quality. Reducing this value, quantize error will be increase", false);
    RackFxPanelSetup::setUpNumberBox (*this, highPassBox, "Sets the cutoff frequency of the highpass", false);
    RackFxPanelSetup::setUpNumberBox (*this, lowPassBox, "Sets the cutoff frequency of the lowpass", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    // This loop has to run before the rate box gets its smaller size, or it would overwrite that
    // size.
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);
    // Kilohertz values need the room.
    rateBox.valueBox.getProperties().set ("fontsize", rateFontSize);
    addAndMakeVisible (display);
    addAndMakeVisible (modeSelector);
}

ZuRackFx_LofiPanel::~ZuRackFx_LofiPanel() = default;

// Each text function follows its box's setAttachments, as a JUCE slider attachment installs its
// own when created. The closing call brings the controls in line with the power button's present
// state.
void ZuRackFx_LofiPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_lofi_onoff");
    modeSelector.setAttachment (state, "fx_lofi_mode");
    bitBox.setAttachments (state, "fx_lofi_bit");
    bitBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::bitDepth (v); };
    rateBox.setAttachments (state, "fx_lofi_sr");
    rateBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::lofiRate (v); };
    qualityBox.setAttachments (state, "fx_lofi_qua");
    qualityBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::flooredHundred (v); };
    highPassBox.setAttachments (state, "fx_lofi_hp");
    highPassBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::lofiHighPass (v); };
    lowPassBox.setAttachments (state, "fx_lofi_lp");
    lowPassBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::lofiLowPass (v); };
    mixBox.setAttachments (state, "fx_lofi_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

// The selector and the display are not in boxes(), so they are switched separately.
void ZuRackFx_LofiPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    modeSelector.setEnabled (on);
    display.setEnabled (on);
}

void ZuRackFx_LofiPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuRackFx_LofiPanel::calcGuiBaseStuff()
{
    // Cleared before the minimised check, so a minimised unit has an empty path and paint fills no
    // control area.
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto inner = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = inner.getX(), y0 = inner.getY(), w = inner.getWidth();
    const auto body = RackFxSplitBody::split (inner);

    // The selector column takes 13 % of the width, and 15 % of that column stays free as the gap
    // to the display. With w = 410, C is 53, the trim is 7, the selector is 46 wide and the
    // display gets the remaining 357. The jmin calls keep both widths from going negative.
    const int C = juce::jmin ((int) (selectorShare * (float) w), w);
    modeSelector.setBounds (x0, y0, C - juce::jmin (C, (int) (selectorTrim * (float) C)), body.stripHeight);
    display.setBounds (x0 + C, y0, w - C, body.stripHeight);

    ctrlAreaPath.addRoundedRectangle (body.lowerBox.toFloat(), 2.0f);

    const auto columns = RackFxBodyLayout::threeSpans (x0, w, boxShare, gapShare);
    // Position in this table decides the place on screen, independent of the order in boxes().
    const std::array<std::array<ZuModulatableNumbBox2*, 3>, 2> rows { { { &rateBox, &bitBox, &qualityBox },
                                                                        { &highPassBox, &lowPassBox, &mixBox } } };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            rows[(size_t) r][(size_t) c]->setBounds (columns.start[(size_t) c], r == 0 ? body.row1Y : body.row2Y,
                                                     columns.size, body.rowHeight);
}

// Painted back to front: the control area covers the global background, and dDFocusPaint draws
// over both. JUCE draws the child boxes after this method.
void ZuRackFx_LofiPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

// The control area's colour is not stored but looked up in paint, so the final repaint is what
// brings it to the new skin.
void ZuRackFx_LofiPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    display.setColorMode (skinMode);
    modeSelector.setColorMode (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

void ZuRackFx_LofiPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    // Applies each table entry to this panel through its member pointer.
    for (const auto& d : defaults)
        (this->*d.box).initKnobUnit (d.value);
    modeSelector.setChoice (0.0);
}

void ZuRackFx_LofiPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// An invalid tree leaves the panel as it is. The property names match the parameter ids in
// setAttachments. The mode is read by way of text, so it loads the same whether the tree holds a
// number or, as after XML, a string.
void ZuRackFx_LofiPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_lofi_sr", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_lofi_bit", bitBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_lofi_qua", qualityBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_lofi_hp", highPassBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_lofi_lp", lowPassBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_lofi_dw", mixBox);
    // An absent mode falls back to the first, the default.
    modeSelector.setChoice (tree.getProperty ("fx_lofi_mode", 0).toString().getIntValue());
}

juce::XmlElement ZuRackFx_LofiPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
