/*
 * Runs the clipper unit: a curve display over a mode menu and three number boxes for threshold,
 * output gain and mix. The constructor fills the menu and sets the looks, and setAttachments binds
 * everything to the fx_clip_ parameters, which needs the menu's items to be in place. resized
 * calls the base class first and then calcGuiBaseStuff, which places the children and leaves
 * ctrlAreaPath for paint. Saved modes are item indices counted from 0, whereas the menu's item IDs
 * count from 1.
 */
#include "gui/fx/ZuRackFx_ClipPanel.h"
#include "gui/fx/RackFxDistortionTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxSplitBody.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxClipData.h"

ZuRackFx_ClipPanel::ZuRackFx_ClipPanel (FxClipData& model)
    : display (*this, model, Vantor_ColorTheme().getColour (RackFxPanelSetup::ctrlBox, 0),
               Vantor_ColorTheme().getColour (RackFxPanelSetup::title, 0)),
      fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Clipper", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, thresholdBox,
                                      "Sets the thredshod level of the clipper, the incoming signal above this level will be clipped", false);
    RackFxPanelSetup::setUpNumberBox (*this, gainBox, "Sets the output gain", false);
    // The gain already runs from -1 to 1: its bar grows from the middle without remapping.
    gainBox.valueBox.getProperties().set ("bipolar", 1);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the dry/wet balance", true);
    for (auto* box : boxes())
        box->valueBox.getProperties().set ("fontsize", boxFontSize);

    addAndMakeVisible (modeMenu);
    colourMenu();
    modeMenu.setLookAndFeel (&menuLook.get());
    // The order is part of the saved state, as the mode is stored by index: 0 is Hard and 3 is
    // Sine. New entries in between would change what older states select.
    modeMenu.addItemList ({ "Hard", "Soft", "Cubic", "Sine" }, 1);
    modeMenu.setTooltip ("Selects the clip mode");

    addAndMakeVisible (modeCaption);
    modeCaption.setText ("Type", juce::dontSendNotification);
    modeCaption.setLookAndFeel (&labelLook.get());
    modeCaption.setJustificationType (juce::Justification::centredLeft);
    modeCaption.getProperties().set ("fontsize", captionFontSize);
    modeCaption.setEditable (false);
    modeCaption.setColour (juce::Label::backgroundColourId, themeColour (RackFxPanelSetup::ctrlBox));
    // A fixed starting colour; colorMapping replaces it with the theme's caption colour.
    modeCaption.setColour (juce::Label::textColourId, juce::Colour (captionText0));

    addAndMakeVisible (display);
}

ZuRackFx_ClipPanel::~ZuRackFx_ClipPanel()
{
    // The attachment listens to the menu, so it goes first; then both components let go of the
    // looks they share with other holders.
    modeAttachment.reset();
    modeMenu.setLookAndFeel (nullptr);
    modeCaption.setLookAndFeel (nullptr);
}

// Text and outline are both derived from the panel background, so they follow the theme. For a
// colour channel of 40, brighter gives 161 with 1.3 and 59 with 0.1.
void ZuRackFx_ClipPanel::colourMenu()
{
    modeMenu.setColour (juce::ComboBox::backgroundColourId, juce::Colour (menuBg));
    modeMenu.setColour (juce::ComboBox::textColourId, themeColour (RackFxPanelSetup::panelBg).brighter (1.3f));
    modeMenu.setColour (juce::ComboBox::outlineColourId, themeColour (RackFxPanelSetup::panelBg).brighter (0.1f));
}

void ZuRackFx_ClipPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_clip_onoff");
    // Without this the new attachment would be built while the old one still listens to the menu.
    modeAttachment.reset();
    // The attachment spreads the items evenly over the parameter's 0 to 1 range, so it needs the
    // filled menu: with four items, Cubic at index 2 stands at 2/3.
    modeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "fx_clip_mode", modeMenu);
    modeMenu.paramID = "fx_clip_mode";
    thresholdBox.setAttachments (state, "fx_clip_thresh");
    thresholdBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::roundedHundred (v); };
    gainBox.setAttachments (state, "fx_clip_out");
    gainBox.valueBox.textFromValueFunction = [] (double v) { return RackFxDistortionTexts::clipGain (v); };
    mixBox.setAttachments (state, "fx_clip_dw");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_ClipPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    modeMenu.setEnabled (on);
    display.setEnabled (on);
}

void ZuRackFx_ClipPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Places the display above a two by two grid: mode and threshold, then gain and mix. The clamps
// keep sizes from going negative when the panel is very small.
void ZuRackFx_ClipPanel::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised unit has no control area left to fill.
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto inner = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = inner.getX(), y0 = inner.getY(), w = inner.getWidth();
    const auto body = RackFxSplitBody::split (inner);

    // Moves the left edge in by one pixel and keeps the right edge; with no width at all the shift
    // is 0 too.
    const int dx = juce::jmin (w, 1);
    display.setBounds (x0 + dx, y0, w - dx, body.stripHeight);
    ctrlAreaPath.addRoundedRectangle (body.lowerBox.toFloat(), 2.0f);

    const int b = juce::jmax ((int) (boxShare * (float) w), 0);
    const int G = (int) (gapShare * (float) (w - 2 * b));
    // Centres the two columns and their gap. With w 200, b 80 and G 10, the columns start 15 and
    // 105 px from x0 and leave 15 px on the right.
    const int leftX = x0 + (int) (0.5f * (float) (w - 2 * b - G)), rightX = leftX + b + G;
    const int r = body.rowHeight;

    const int t = juce::jmin ((int) (captionShare * (float) r), r);
    // The caption gives up one pixel at the bottom, unless it has no height to give.
    modeCaption.setBounds (leftX, body.row1Y, b, t - juce::jmin (t, 1));
    // The menu gets what is left under the caption, less a share at the bottom and a gap e of at
    // least 1 px above it. With r 40, t 12, k 24 and e 2, it starts 14 px down the row and is 22
    // high, ending 4 px above the row's end.
    const int k = (r - t) - juce::jmin ((int) (menuShare * (float) (r - t)), r - t);
    const int e = juce::jmin (juce::jmax ((int) (menuGap * (float) k), 1), k);
    modeMenu.setBounds (leftX, body.row1Y + t + e, b, k - e);
    thresholdBox.setBounds (rightX, body.row1Y, b, r);
    gainBox.setBounds (leftX, body.row2Y, b, r);
    mixBox.setBounds (rightX, body.row2Y, b, r);
}

void ZuRackFx_ClipPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

// The colours were copied into the menu and the caption, so each has to be set again here before
// the repaint.
void ZuRackFx_ClipPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    display.setColorMode (skinMode);
    modeCaption.setColour (juce::Label::backgroundColourId, themeColour (RackFxPanelSetup::ctrlBox));
    modeCaption.setColour (juce::Label::textColourId, themeColour (RackFxPanelSetup::captionText));
    colourMenu();
    colorMappingGlobalStuff();
    repaint();
}

void ZuRackFx_ClipPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    thresholdBox.initKnobUnit (1.0f);
    gainBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (1.0f);
    // The menu shows Hard at once, but its listeners hear of it later from the message loop,
    // unlike the synchronous button changes above.
    modeMenu.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void ZuRackFx_ClipPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// An invalid tree changes nothing. A stored mode is limited to the menu's items, so 7 selects Sine
// and -1 selects Hard; text that is not a number parses as 0 and selects Hard as well.
void ZuRackFx_ClipPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_clip_thresh", thresholdBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_clip_out", gainBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_clip_dw", mixBox);
    // Without a mode the menu keeps its curve.
    if (tree.hasProperty ("fx_clip_mode"))
        modeMenu.setSelectedItemIndex (juce::jlimit (0, modeMenu.getNumItems() - 1,
                                                     tree["fx_clip_mode"].toString().getIntValue()),
                                       juce::sendNotificationSync);
}

juce::XmlElement ZuRackFx_ClipPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
