/*
 * Runs the dual comb's unit panel: five parameter boxes, three toggles and a header image showing
 * both delay times. Delay changes, power changes, layout and recolouring never draw the header
 * themselves; they restart one timer, whose callback builds the image and asks for a repaint. If
 * the panel is hidden at that moment, the request is kept in headerPending until the watcher
 * reports the panel shown. setAttachments ties the controls to their parameters and installs the
 * value texts, and dispImageLock guards the handover of a finished image to paint.
 */
#include "gui/fx/ZuRackFx_DualCombPanel.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxDualCombData.h"

ZuRackFx_DualCombPanel::ZuRackFx_DualCombPanel (FxDualCombData& model)
    : fxData (model),
      shownWatcher (*this, [this] (bool shown)
                    {
                        // headerPending is declared before shownWatcher, so it is initialised
                        // before the watcher exists. It is not cleared here: the timer callback
                        // works it out afresh.
                        if (shown && headerPending)
                            startTimer (headerTimerId, changeDelayMs);
                    })
{
    canDeleteFromRack = true;
    titleLabel.setText ("Dual Comb", juce::dontSendNotification);
    widthRatio = widthFactor;

    RackFxPanelSetup::setUpNumberBox (*this, delay1Box, "Sets the delay time of delayline unit1", false);
    RackFxPanelSetup::setUpNumberBox (*this, delay2Box, "Sets the delay time of delayline unit2", false);
    RackFxPanelSetup::setUpNumberBox (*this, fbBox, "Sets the feedback level", false);
    RackFxPanelSetup::setUpNumberBox (*this, toneBox, "Controls the tone filter", true);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", true);

    RackFxPanelSetup::setUpToggle (*this, long1Button, *toggleLook, "Long", {});
    RackFxPanelSetup::setUpToggle (*this, long2Button, *toggleLook, "Long", {});
    RackFxPanelSetup::setUpToggle (*this, crossFbButton, *toggleLook, "XFB", "Turn on cross feedback mode");
    // The delay texts depend on the range, so a range change redraws its box at once.
    long1Button.onClick = [this] { delay1Box.valueBox.repaint(); };
    long2Button.onClick = [this] { delay2Box.valueBox.repaint(); };
}

ZuRackFx_DualCombPanel::~ZuRackFx_DualCombPanel()
{
    // The timer and the attachments go first, so neither can act on the panel during teardown. The
    // toggles then let go of the shared look, which must not be destroyed while a component still
    // points to it.
    stopTimer (headerTimerId);
    buttonAttachments.clear();
    for (auto* t : toggles())
        t->setLookAndFeel (nullptr);
}

// Gives the value boxes and the header the same wording. The range toggle is read on each call, so
// the same value can read differently once the toggle changes.
juce::String ZuRackFx_DualCombPanel::delayText (double value, const juce::Button& longButton) const
{
    return RackFxValueTexts::dualCombDelay (value, longButton.getToggleState());
}

void ZuRackFx_DualCombPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_dualcomb_onoff");

    // Old attachments go before new ones are made, so a second call does not leave two of them
    // driving one toggle.
    buttonAttachments.clear();
    // Paired by index with toggles(): the order here must match the order there.
    const std::array<const char*, 3> toggleIds { "fx_dualcomb_delay1long", "fx_dualcomb_delay2long", "fx_dualcomb_xfb" };
    auto t = toggles();
    for (size_t i = 0; i < t.size(); ++i)
    {
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, toggleIds[i], *t[i]));
        t[i]->paramID = toggleIds[i];
    }

    // Paired by index with boxes(), so reordering either list would tie a box to the wrong
    // parameter.
    const std::array<const char*, 5> ids { "fx_dualcomb_delay1", "fx_dualcomb_delay2", "fx_dualcomb_fb",
                                            "fx_dualcomb_tone", "fx_dualcomb_mix" };
    auto b = boxes();
    for (size_t i = 0; i < b.size(); ++i)
        b[i]->setAttachments (state, ids[i]);
    // Set after the boxes are attached, because a JUCE slider attachment installs its own text
    // function when it is built and would replace these.
    delay1Box.valueBox.textFromValueFunction = [this] (double v) { return delayText (v, long1Button); };
    delay2Box.valueBox.textFromValueFunction = [this] (double v) { return delayText (v, long2Button); };
    fbBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    toneBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::tone (v); };
    mixBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::mix (v); };
    delay1Box.valueBox.onValueChange = [this] { startTimer (headerTimerId, changeDelayMs); };
    delay2Box.valueBox.onValueChange = [this] { startTimer (headerTimerId, changeDelayMs); };

    // Brings the controls in line with the current power state and queues the first header image.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_DualCombPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    for (auto* t : toggles())
        t->setEnabled (on);
    startTimer (headerTimerId, changeDelayMs);
}

// Each startTimer call restarts the countdown, so a run of changes closer together than the delay
// ends in a single build.
void ZuRackFx_DualCombPanel::timerCallback (int timerId)
{
    if (timerId != headerTimerId)
        return;
    // JUCE timers repeat until stopped; this makes each request fire once.
    stopTimer (headerTimerId);
    // Drawing for a hidden panel is wasted work; the watcher restarts the timer once it shows.
    headerPending = ! ShownInPanelWatcher::isShownInPanel (*this);
    if (headerPending)
        return;
    createDispImg (delayText (delay1Box.valueBox.getValue(), long1Button),
                   delayText (delay2Box.valueBox.getValue(), long2Button));
    repaint();
}

// Renders into a local image from the dispArea and dispScale left by the last layout pass, so a
// layout must come first. The caller asks for the repaint.
void ZuRackFx_DualCombPanel::createDispImg (juce::String first, juce::String second)
{
    auto image = RackFxHeaderImage::render (dispArea, dispScale, powerButton.getToggleState(), headerStyle,
                                            { themeColour (RackFxPanelSetup::panelBg), themeColour (RackFxPanelSetup::displayBody),
                                              themeColour (RackFxPanelSetup::title) },
                                            baseLook.get(), "DUAL COMB",
                                            [&] (juce::Graphics& g, const RackFxHeaderImage::ValueBand& band)
    {
        const int U = band.width;
        // The two texts sit at opposite ends of the band. For U = 210, V is 100 and V2 is min(100,
        // 110) = 100, so the second starts at 110 and a gap of 10 remains. Taking V2 from U - V
        // keeps them from overlapping.
        const int V = juce::jmin (U, (int) (imgValueWidth * (float) U)), V2 = juce::jmin (V, U - V);
        baseLook->drawText (g, first, "Medium", { (float) band.x, band.y, (float) V, band.height }, imgValueFont,
                            juce::Colour (valueTextColour), juce::Justification::centred);
        baseLook->drawText (g, second, "Medium", { (float) (band.x + U - V2), band.y, (float) V2, band.height }, imgValueFont,
                            juce::Colour (valueTextColour), juce::Justification::centred);
    });
    ++dispImageBuilds;
    // Only the swap is locked, so the slow rendering never holds up paint. The old image is
    // released with the local, after the lock is.
    const juce::ScopedLock sl (dispImageLock);
    std::swap (dispImage, image);
}

void ZuRackFx_DualCombPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // The longer delay lets a drag settle before the image is rebuilt; until then paint still has
    // the previous image.
    startTimer (headerTimerId, layoutDelayMs);
}

// Splits the unit into the display above and one control box below, holding a toggle row and two
// rows of number boxes. While minimised, the controls and dispArea keep their last places, but the
// control box path is left empty.
void ZuRackFx_DualCombPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    dispScale = RackFxResponseGrid::displayScale();
    if (isMinimised())
        return;

    const auto in = RackFxBodyLayout::inner (unitArea, padXShare, padYShare);
    const int x0 = in.getX(), Wi = in.getWidth(), y0 = in.getY(), Hi = in.getHeight();

    // For Hi = 200 the lower part gets 153 pixels and the display 47. The gap r is 3% of 153, held
    // between 2 and 8, so 4; it comes out of the lower part and leaves kH = 149.
    const int kh = juce::jmin ((int) (lowShare * (float) Hi), Hi);
    dispArea = juce::Rectangle<int> (x0, y0, Wi, Hi - kh).toFloat();
    const int r = juce::jmin (juce::jlimit (2, 8, (int) (gapShare * (float) kh)), kh);
    const int KT = y0 + (Hi - kh) + r, kH = kh - r;
    RackFxBodyLayout::addControlBox (ctrlAreaPath, x0, KT, Wi, kH);

    // With kH = 149 the inset is 5 and B is 139, split into 25 for the toggles and R = 114 for two
    // rows of boxes. HH is then 57 and the box height q is 55. The limits keep small panels from
    // producing negative sizes.
    const int a = (int) (insetShare * (float) kH);
    const int B = juce::jmax (kH - 2 * a, 0), IT = KT + a;
    const int BR = juce::jmin ((int) (toggleShare * (float) B), B), R = B - BR;
    const int HH = juce::jmin ((int) (0.5f * (float) R), R), q = juce::jmax (HH - 2, 0);

    const auto columns = RackFxBodyLayout::threeSpans (x0, Wi, colShare, colGapShare);
    const int p = columns.size, c0 = columns.start[0], c1 = columns.start[1], c2 = columns.start[2];

    const int y1 = IT + BR + 1;
    delay1Box.setBounds (c0, y1, p, q);
    delay2Box.setBounds (c1, y1, p, q);
    fbBox.setBounds (c2, y1, p, q);

    // Leaves space under the toggles: for BR = 25 the inset is 4 and the height 21. The outer jmin
    // stops th at zero when the row is shorter than the minimum inset of 2.
    const int th = BR - juce::jmin (juce::jlimit (2, 10, (int) (toggleInsetShare * (float) BR)), BR);
    long1Button.setBounds (c0, IT, p, th);
    long2Button.setBounds (c1, IT, p, th);
    crossFbButton.setBounds (c2, IT, p, th);

    // Centres the second row in what the first leaves over. With the sizes above, y2 is IT + 83
    // and the boxes end at IT + 138, inside the 139 pixels of B. The third column has no box in
    // this row.
    const int y2 = IT + BR + HH + 1 + juce::jmax (R - HH - 2, 0) / 2 - q / 2;
    toneBox.setBounds (c0, y2, p, q);
    mixBox.setBounds (c1, y2, p, q);
}

void ZuRackFx_DualCombPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    if (! isMinimised())
    {
        // Held while drawing, so createDispImg cannot swap the image halfway through.
        const juce::ScopedLock sl (dispImageLock);
        RackFxPanelSetup::paintHeaderImage (g, dispImage, dispArea, isEnabled(),
                                            themeColour (RackFxPanelSetup::displayBody), 4.0f);
    }
    dDFocusPaint (g);
}

void ZuRackFx_DualCombPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    for (auto* t : toggles())
        RackFxPanelSetup::colourToggle (*this, *t);
    colorMappingGlobalStuff();
    // The theme colours are baked into the header image, so a skin change needs a new one.
    startTimer (headerTimerId, layoutDelayMs);
}

void ZuRackFx_DualCombPanel::initialize()
{
    // Synchronous notifications run the buttons' listeners before each call returns, so attached
    // parameters follow the reset.
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    delay1Box.initKnobUnit (0.3f);
    delay2Box.initKnobUnit (0.3f);
    fbBox.initKnobUnit (0.5f);
    toneBox.initKnobUnit (0.5f);
    mixBox.initKnobUnit (0.5f);
    for (auto* t : toggles())
        t->setToggleState (false, juce::sendNotificationSync);
}

void ZuRackFx_DualCombPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void ZuRackFx_DualCombPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // An invalid tree leaves the panel as it is instead of resetting it.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_dualcomb_delay1", delay1Box);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_dualcomb_delay2", delay2Box);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_dualcomb_fb", fbBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_dualcomb_tone", toneBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_dualcomb_mix", mixBox);
    // The toggles fall back to off when a preset lacks them, which is also their default.
    const std::array<const char*, 3> toggleIds { "fx_dualcomb_delay1long", "fx_dualcomb_delay2long", "fx_dualcomb_xfb" };
    auto t = toggles();
    // The stored value is read as text and then as a number: "1.0" turns a toggle on, while 0.5 or
    // text that is not a number turns it off.
    for (size_t i = 0; i < t.size(); ++i)
        t[i]->setToggleState (tree[toggleIds[i]].toString().getFloatValue() > 0.5f, juce::sendNotificationSync);
}

juce::XmlElement ZuRackFx_DualCombPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
