/*
 * Runs the rack panel of a comb effect: six number boxes, a stereo meter and a header picture that
 * shows the modulation rate. A change of rate, power state, colours or parent starts one shared
 * timer, whose callback renders the picture and asks for a repaint. A resize computes the layout
 * first and then renders a placeholder directly, because the picture is made to fit the area just
 * computed. Painting draws the finished image and shares it with the renderer under dispImageLock.
 */
#include "gui/fx/ZuRackFx_CombPanel.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxCombData.h"

ZuRackFx_CombPanel::ZuRackFx_CombPanel (FxCombData& model) : fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("Comb", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the rate of the modulation signal", false);
    RackFxPanelSetup::setUpNumberBox (*this, depthBox, "Sets the depth of the delay time modulation", false);
    RackFxPanelSetup::setUpNumberBox (*this, delayBox, "Sets the delay time", false);
    RackFxPanelSetup::setUpNumberBox (*this, fbBox, "Sets the feedback level", false);
    // Feedback runs from -1 to 1: its bar grows from the centre, its text has no unit to mirror.
    fbBox.valueBox.getProperties().set ("bipolar", 1);
    RackFxPanelSetup::setUpNumberBox (*this, stereoBox, "Sets the stereo spread", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", false);
    addAndMakeVisible (meter);
}

ZuRackFx_CombPanel::~ZuRackFx_CombPanel()
{
    // Stops the timer while the boxes and the image still exist, since timerCallback reads the one
    // and replaces the other.
    stopTimer (headerTimerId);
}

void ZuRackFx_CombPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_comb_onoff");
    // For each box the attachment comes before the text function: a JUCE slider attachment
    // installs a text function of its own and would overwrite one set earlier.
    rateBox.setAttachments (state, "fx_comb_rate");
    rateBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::combRate (v); };
    // Starting a timer that already runs resets its countdown. Rate changes less than 12 ms apart
    // therefore keep postponing the render, and one image is built after the last of them.
    rateBox.valueBox.onValueChange = [this] { startTimer (headerTimerId, rateChangeMs); };
    depthBox.setAttachments (state, "fx_comb_depth");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    delayBox.setAttachments (state, "fx_comb_delay");
    delayBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::combDelay (v); };
    fbBox.setAttachments (state, "fx_comb_fb");
    fbBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::signedHundred (v); };
    stereoBox.setAttachments (state, "fx_comb_stereo");
    stereoBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    // Every change of the spread reaches the meter, whether from a drag, the host or a preset.
    stereoBox.valueBox.onValueChange = [this] { meter.setStereoVal ((float) stereoBox.valueBox.getValue()); };
    // The attachment set the box's value before onValueChange was assigned, so the starting value
    // has to be handed to the meter here.
    meter.setStereoVal ((float) stereoBox.valueBox.getValue());
    mixBox.setAttachments (state, "fx_comb_mix");
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    onoffButtonStateChange (powerButton.getToggleState());
    // Restarts the timer that onoffButtonStateChange has just started. The later interval wins, so
    // the first picture with the real rate comes after 500 ms rather than 10, unless another
    // trigger restarts the timer meanwhile.
    startTimer (headerTimerId, boundMs);
}

void ZuRackFx_CombPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    meter.setEnabled (on);
    // The power state is drawn into the header image, so switching needs a new render and not just
    // a repaint.
    startTimer (headerTimerId, powerChangeMs);
}

// JUCE also calls this when the panel is taken out of its parent; isShowing keeps that case from
// starting a render.
void ZuRackFx_CombPanel::parentHierarchyChanged()
{
    // A panel just added to the rack draws its header with the current rate.
    if (isShowing())
        startTimer (headerTimerId, shownMs);
}

void ZuRackFx_CombPanel::timerCallback (int timerId)
{
    if (timerId != headerTimerId)
        return;
    // Makes the repeating timer fire once per start. Without it the header would be rendered again
    // at the last interval for as long as the panel lives.
    stopTimer (headerTimerId);
    createDispImg (RackFxValueTexts::combRate (rateBox.valueBox.getValue()));
    repaint();
}

// Renders the header for the current dispArea, dispScale and power state, then publishes it under
// the lock. It asks for no repaint itself; timerCallback does that.
void ZuRackFx_CombPanel::createDispImg (juce::String text)
{
    auto image = RackFxHeaderImage::render (dispArea, dispScale, powerButton.getToggleState(), headerStyle,
                                            { themeColour (RackFxPanelSetup::panelBg), themeColour (RackFxPanelSetup::displayBody),
                                              themeColour (RackFxPanelSetup::title) },
                                            baseLook.get(), "Comb",
                                            [&] (juce::Graphics& g, const RackFxHeaderImage::ValueBand& band)
    {
        // The value takes the right 70 percent of the band: with a band 200 wide, V is 140 and the
        // text box starts 60 pixels in.
        const int V = juce::jmin (band.width, (int) (imgValueWidth * (float) band.width));
        baseLook->drawText (g, text, "Medium", { (float) (band.x + band.width - V), band.y, (float) V, band.height },
                            imgValueFont, juce::Colour (valueTextColour), juce::Justification::centred);
    });
    // The slow rendering is already done, so the lock covers just the swap and the text. The old
    // image now sits in the local variable, which is destroyed after the lock is released.
    const juce::ScopedLock sl (dispImageLock);
    std::swap (dispImage, image);
    dispText = text;
}

void ZuRackFx_CombPanel::resized()
{
    // The order matters: the layout works from the base panel's unitArea, and the image needs the
    // dispArea and dispScale that the layout sets.
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // A fresh image holds a placeholder until the next rate, power, colour or rack change.
    createDispImg ("--");
}

void ZuRackFx_CombPanel::calcGuiBaseStuff()
{
    // Emptied before the minimised check, so that a collapsed panel has no control box to fill.
    // The bounds of the boxes and the meter keep their last values in that case.
    ctrlAreaPath.clear();
    dispScale = RackFxResponseGrid::displayScale();
    if (isMinimised())
        return;

    const auto in = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = in.getX(), Wi = in.getWidth(), y0 = in.getY(), Hi = in.getHeight();

    // Splits the height from the bottom up. With Hi at 200 the control box gets 134 and 66 remain;
    // the meter strip takes 13 of these, a gap takes 2, and the header image is left with 51. The
    // jmin calls keep a part from exceeding what it is cut from, so tiny panels give zero sizes
    // rather than negative ones.
    const int hc = juce::jmin ((int) (ctrlShare * (float) Hi), Hi), hu = Hi - hc;
    const int d = juce::jmin ((int) (meterGapShare * (float) hu), hu), hh = hu - d;
    const int e = juce::jmin (juce::jmax ((int) (imgGapShare * (float) hh), 1), hh);
    dispArea = juce::Rectangle<int> (x0, y0, Wi, hh - e).toFloat();
    const int mi = (int) (meterInset * (float) d);
    meterArea = { x0 + 1, y0 + hh + mi, juce::jmax (Wi - 2, 0), juce::jmax (d - 2 * mi, 0) };
    meter.setBounds (meterArea);

    RackFxBodyLayout::addControlBox (ctrlAreaPath, x0, y0 + hu, Wi, hc);

    const int py = (int) (rowMargin * (float) hc), ih = juce::jmax (hc - 2 * py, 0), ry = y0 + hu + py;
    const auto columns = RackFxBodyLayout::threeSpans (x0, Wi, colShare, colGapShare);
    // Places two rows in the control box. For hc 134 the usable height ih is 122, so both halves
    // are 61, g is 3 and the boxes are 58 high. The second row then starts 64 below the first,
    // which leaves 6 pixels between them and ends exactly at the lower margin.
    const int h1 = juce::jmin ((int) (0.5f * (float) ih), ih), h2 = ih - h1;
    const int g = juce::jmax ((int) (boxGapShare * (float) h2), 1);
    const int bh = h2 - juce::jmin (g, h2);
    const int bandY = ry + h2 + juce::jmin (g, h1), bandH = h1 - juce::jmin (g, h1);
    const int y2 = bandY + bandH / 2 - bh / 2;
    auto b = boxes();
    // Relies on the order in boxes(): entries 0 to 2 form the upper row and entries 3 to 5 the
    // lower one, in the same columns.
    for (size_t i = 0; i < 3; ++i)
    {
        b[i]->setBounds (columns.start[i], ry, columns.size, bh);
        b[i + 3]->setBounds (columns.start[i], y2, columns.size, bh);
    }
}

void ZuRackFx_CombPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    if (! isMinimised())
    {
        // Held while drawing, so createDispImg cannot swap the image in the middle of it.
        const juce::ScopedLock sl (dispImageLock);
        RackFxPanelSetup::paintHeaderImage (g, dispImage, dispArea, isEnabled(),
                                            themeColour (RackFxPanelSetup::displayBody), 4.0f);
    }
    dDFocusPaint (g);
}

void ZuRackFx_CombPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    meter.setColorMode (skinMode);
    colorMappingGlobalStuff();
    // The theme colours are baked into the header image, so it has to be rendered anew.
    startTimer (headerTimerId, colourChangeMs);
}

void ZuRackFx_CombPanel::initialize()
{
    // Synchronous notification lets the listeners react to each switch before the next default is
    // set.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    rateBox.initKnobUnit (0.2f);
    depthBox.initKnobUnit (0.5f);
    delayBox.initKnobUnit (0.1f);
    fbBox.initKnobUnit (0.5f);
    stereoBox.initKnobUnit (0.0f);
    mixBox.initKnobUnit (0.5f);
}

void ZuRackFx_CombPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void ZuRackFx_CombPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree leaves the panel exactly as it was, global state included.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comb_rate", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comb_depth", depthBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comb_stereo", stereoBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comb_mix", mixBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comb_delay", delayBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_comb_fb", fbBox);
}

juce::XmlElement ZuRackFx_CombPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
