/*
 * Runs the rack panel of a delay effect and is built so that a panel with another ID prefix,
 * title, width and model can use the same code. Parameter IDs come from paramId, which keeps
 * binding and preset loading on the same names. Changes of time, offset, sync, power, size or
 * colours start one timer; its callback renders the header image from the texts of the time and
 * offset boxes and then asks for a repaint. The layout is split into steps that pass a BodyRows
 * value along, so the columns can be placed in any part of the row.
 */
#include "gui/fx/ZuRackFx_DelayPanel.h"
#include "gui/fx/RackFxBodyLayout.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxResponseGrid.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxDelayData.h"

// Delegates to the general constructor, so both routes set up the same controls.
ZuRackFx_DelayPanel::ZuRackFx_DelayPanel (FxDelayData& model) : ZuRackFx_DelayPanel (model, "fx_delay_", "Delay", widthFactor) {}

ZuRackFx_DelayPanel::ZuRackFx_DelayPanel (FxDataModelBase& model, const juce::String& prefix, const juce::String& title,
                                          double width)
    : fxData (model), idPrefix (prefix)
{
    canDeleteFromRack = true;
    titleLabel.setText (title, juce::dontSendNotification);
    widthRatio = width;

    RackFxPanelSetup::setUpNumberBox (*this, timeBox, "Sets the delay time", false);
    RackFxPanelSetup::setUpNumberBox (*this, offsetBox, "Sets the offset between left and right delay time", true);
    RackFxPanelSetup::setUpNumberBox (*this, fbBox, "Sets the feedback level", false);
    RackFxPanelSetup::setUpNumberBox (*this, hpBox, "Sets the cutoff of feedback highpass filter", false);
    RackFxPanelSetup::setUpNumberBox (*this, lpBox, "Sets the cutoff of feedback lowpass filter", false);
    RackFxPanelSetup::setUpNumberBox (*this, mixBox, "Sets the mix level", true);
    // The mix box supplies its own text through its curve toggle, which is why setAttachments
    // gives a text function to the other five boxes but not to this one.
    mixBox.setCurveButtonFlag();

    RackFxPanelSetup::setUpToggle (*this, pingPongButton, *toggleLook, "PPong", "Turns on ping-pong delay mode");
    RackFxPanelSetup::setUpToggle (*this, crossFbButton, *toggleLook, "XFB", "Turns on cross feedback mode");

    addAndMakeVisible (syncCombo);
    syncCombo.setName ("Sync type");
    syncCombo.setLookAndFeel (&menuLook.get());
    syncCombo.setEditableText (false);
    syncCombo.setJustificationType (juce::Justification::centredLeft);
    syncCombo.setScrollWheelEnabled (true);
    syncCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboBg));
    syncCombo.setColour (juce::ComboBox::textColourId, themeColour (RackFxPanelSetup::panelBg).brighter (1.3f));
    syncCombo.setColour (juce::ComboBox::outlineColourId, themeColour (RackFxPanelSetup::panelBg).brighter (0.1f));
    syncCombo.getProperties().set ("arrowsize", (double) comboArrowSize);
    // IDs start at 1 because JUCE uses 0 for "nothing selected". The code works with the index
    // instead: Free is 0, Note 1, Trip 2 and Dot 3. The items must be in place before the
    // attachment is made, since it maps the parameter onto them.
    syncCombo.addItemList ({ "Free", "Note", "Trip", "Dot" }, 1);
    syncCombo.setTooltip ("Sets the sync mode of the delay time");
}

ZuRackFx_DelayPanel::~ZuRackFx_DelayPanel()
{
    // The timer goes first because its callback reads the boxes. The attachments follow, as they
    // listen to the controls, and then the controls let go of the shared looks.
    stopTimer (headerTimerId);
    comboAttachment.reset();
    buttonAttachments.clear();
    syncCombo.setLookAndFeel (nullptr);
    pingPongButton.setLookAndFeel (nullptr);
    crossFbButton.setLookAndFeel (nullptr);
}

void ZuRackFx_DelayPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, paramId ("onoff"));

    // Removes the attachments of an earlier call, so that a toggle is not bound twice.
    buttonAttachments.clear();
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, paramId ("ppong"), pingPongButton));
    pingPongButton.paramID = paramId ("ppong");
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, paramId ("xfb"), crossFbButton));
    crossFbButton.paramID = paramId ("xfb");
    // Cross feedback means nothing in ping-pong mode, so its toggle hides meanwhile.
    pingPongButton.onStateChange = [this] { crossFbButton.setVisible (! pingPongButton.getToggleState()); };
    // The attachment may already have switched ping-pong on before onStateChange was assigned, so
    // the starting visibility is set by hand.
    crossFbButton.setVisible (! pingPongButton.getToggleState());

    comboAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, paramId ("sync"), syncCombo);
    syncCombo.paramID = paramId ("sync");
    // The time text depends on the sync mode, so the box and the header have to be refreshed even
    // though the time value itself has not changed.
    syncCombo.onChange = [this]
    {
        timeBox.valueBox.repaint();
        startTimer (headerTimerId, changeDelayMs);
    };

    // The IDs are matched to boxes() by position, so the two lists must keep the same order. A
    // swapped pair would bind a box to the wrong parameter without an error.
    const std::array<const char*, 6> ids { "time", "lr", "fb", "hp", "lp", "mix" };
    auto b = boxes();
    for (size_t i = 0; i < b.size(); ++i)
        b[i]->setAttachments (state, paramId (ids[i]));

    // Reads the sync mode and the tempo at the moment the text is asked for, so the function need
    // not be installed again when either changes.
    timeBox.valueBox.textFromValueFunction = [this] (double v)
    {
        return RackFxValueTexts::delayTime (v, syncCombo.getSelectedItemIndex(), fxData.invBpm.load());
    };
    offsetBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::offset (v); };
    fbBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    // Both filter boxes turn the knob value into hertz first and then format it, each with its own
    // conversion.
    hpBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::frequency (RackFxValueTexts::delayHighPassHz (v)); };
    lpBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::frequency (RackFxValueTexts::delayLowPassHz (v)); };
    // The D/W box keeps the dry/wet text its curve toggle installs.
    timeBox.valueBox.onValueChange = [this] { startTimer (headerTimerId, changeDelayMs); };
    offsetBox.valueBox.onValueChange = [this] { startTimer (headerTimerId, changeDelayMs); };

    // Applies the current power state and, by starting the timer, also brings about the first
    // header image after binding.
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuRackFx_DelayPanel::onoffButtonStateChange (bool on)
{
    for (auto* box : boxes())
        box->setEnabled (on);
    pingPongButton.setEnabled (on);
    crossFbButton.setEnabled (on);
    startTimer (headerTimerId, changeDelayMs);
}

void ZuRackFx_DelayPanel::timerCallback (int timerId)
{
    if (timerId != headerTimerId)
        return;
    // Turns the repeating timer into a single shot. Triggers that arrive before it fires restart
    // the countdown, so a burst of changes ends in one render.
    stopTimer (headerTimerId);
    // Takes the texts from the boxes themselves, so the header shows the same wording and units as
    // the controls.
    createDispImg (timeBox.valueBox.getTextFromValue (timeBox.valueBox.getValue()),
                   offsetBox.valueBox.getTextFromValue (offsetBox.valueBox.getValue()));
    repaint();
}

void ZuRackFx_DelayPanel::createDispImg (juce::String timeText, juce::String offsetText)
{
    auto image = RackFxHeaderImage::render (dispArea, dispScale, powerButton.getToggleState(), headerStyle,
                                            { themeColour (RackFxPanelSetup::panelBg), themeColour (RackFxPanelSetup::displayBody),
                                              themeColour (RackFxPanelSetup::title) },
                                            baseLook.get(), titleLabel.getText(),
                                            [&] (juce::Graphics& g, const RackFxHeaderImage::ValueBand& band)
    {
        const int vW = juce::jmax (0, band.width);
        // Divides the band between the two texts: time gets the first b pixels and the offset what
        // remains. The jmin keeps that remainder from going negative.
        const int b = juce::jmin ((int) (imgTimeShare * (float) vW), vW);
        baseLook->drawText (g, timeText, "Medium", { (float) band.x, band.y, (float) b, band.height }, imgTimeFont,
                            juce::Colour (valueTextColour), juce::Justification::centred);
        baseLook->drawText (g, "Offset: " + offsetText, "Medium", { (float) (band.x + b), band.y, (float) (vW - b), band.height },
                            imgOffsetFont, juce::Colour (valueTextColour), juce::Justification::centred);
    });
    ++dispImageBuilds;
    // Rendering is finished by now, so the lock is held just for the swap. The previous image is
    // freed after the lock is released, because the local that holds it was declared first.
    const juce::ScopedLock sl (dispImageLock);
    std::swap (dispImage, image);
}

void ZuRackFx_DelayPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
    // Defers the render, so dragging the window edge does not build an image at every step. Until
    // the timer fires, paint is given the previous image together with the new dispArea.
    startTimer (headerTimerId, layoutDelayMs);
}

void ZuRackFx_DelayPanel::calcGuiBaseStuff()
{
    // When minimised, beginLayout has already emptied the path, and the earlier bounds stay in
    // place.
    if (! beginLayout())
        return;
    // Filled by position, so the order here has to follow the fields of BodyShares.
    const BodyShares shares { padXShare, padYShare, lowShare, gapShare, rowMargin, comboShare, colShare, colGapShare,
                              comboInsetShare };
    const auto rows = layOutBody (shares);
    addControlBox (rows, rows.x0, rows.w0);
    placeDelayColumns (rows, shares, rows.x0, rows.w0);
}

bool ZuRackFx_DelayPanel::beginLayout()
{
    ctrlAreaPath.clear();
    dispScale = RackFxResponseGrid::displayScale();
    return ! isMinimised();
}

// Computes the rows of the panel body from the given shares. Besides returning them it sets
// dispArea, the part above the controls, so it must run before the header is rendered.
ZuRackFx_DelayPanel::BodyRows ZuRackFx_DelayPanel::layOutBody (const BodyShares& s)
{
    BodyRows r;
    const auto in = RackFxBodyLayout::inner (unitArea, s.padX, s.padY);
    r.x0 = in.getX();
    r.w0 = in.getWidth();
    r.right = in.getRight();
    const int iH = in.getHeight();

    const int lowH = juce::jmin (iH, (int) (s.low * (float) iH));
    dispArea = juce::Rectangle<int> (r.x0, in.getY(), r.w0, iH - lowH).toFloat();

    // The gap is a share of the lower part, held between 2 and 8 pixels. The outer jmin matters on
    // tiny panels: with lowH at 1 the minimum of 2 would overshoot, so the gap becomes 1 and kH 0.
    const int gap = juce::jmin (lowH, juce::jlimit (2, 8, (int) (s.gap * (float) lowH)));
    r.top = in.getY() + iH - lowH + gap;
    r.kH = lowH - gap;

    const int m = (int) (s.rowMargin * (float) r.kH);
    const int kH2 = juce::jmax (0, r.kH - 2 * m);
    r.rowY = r.top + m;
    r.comboH = juce::jmin (kH2, (int) (s.combo * (float) kH2));
    // Splits what the combo row leaves into two knob rows. With kH2 at 120 and comboH at 30, rest
    // is 90, half is 45 and knobH is 43. The first row then starts 31 below rowY and the second 76
    // below, which leaves 2 pixels between them.
    const int rest = kH2 - r.comboH;
    const int half = juce::jmin (rest, (int) (0.5f * (float) rest));
    r.knobH = juce::jmax (0, half - 2);
    r.y1 = r.rowY + r.comboH + 1;
    r.y2 = r.rowY + r.comboH + half + 1 + juce::jmax (0, rest - half - 2) / 2 - r.knobH / 2;
    // Takes 2 to 10 pixels off the toggles and the menu to separate them from the knobs below, but
    // never more than the row has.
    r.comboRowH = r.comboH - juce::jmin (r.comboH, juce::jlimit (2, 10, (int) (s.comboInset * (float) r.comboH)));
    return r;
}

void ZuRackFx_DelayPanel::addControlBox (const BodyRows& r, int x, int width)
{
    RackFxBodyLayout::addControlBox (ctrlAreaPath, x, r.top, width, r.kH);
}

// Fills three columns within the given x and width: time, offset and feedback above highpass,
// lowpass and mix. Returns the column width, which calcGuiBaseStuff does not need.
int ZuRackFx_DelayPanel::placeDelayColumns (const BodyRows& r, const BodyShares& s, int x, int width)
{
    const auto columns = RackFxBodyLayout::threeSpans (x, width, s.col, s.colGap);
    const int kw = columns.size, c1 = columns.start[0], c2 = columns.start[1], c3 = columns.start[2];
    timeBox.setBounds (c1, r.y1, kw, r.knobH);
    offsetBox.setBounds (c2, r.y1, kw, r.knobH);
    fbBox.setBounds (c3, r.y1, kw, r.knobH);
    hpBox.setBounds (c1, r.y2, kw, r.knobH);
    lpBox.setBounds (c2, r.y2, kw, r.knobH);
    mixBox.setBounds (c3, r.y2, kw, r.knobH);

    // Reads the bounds of the box below, so it has to come after the setBounds calls above. As the
    // boxes are kw wide too, the two halves cancel and the control starts at the same x as its
    // box.
    auto centreOver = [&] (juce::Component& c, const juce::Component& box)
    {
        c.setBounds (box.getX() + box.getWidth() / 2 - kw / 2, r.rowY, kw, r.comboRowH);
    };
    centreOver (syncCombo, timeBox);
    centreOver (pingPongButton, offsetBox);
    centreOver (crossFbButton, fbBox);
    return kw;
}

void ZuRackFx_DelayPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (RackFxPanelSetup::panelBg));
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    // A collapsed panel still holds the dispArea of its last full layout, so the image has to be
    // skipped explicitly.
    if (! isMinimised())
        RackFxPanelSetup::paintHeaderImage (g, dispImage, dispArea, isEnabled(),
                                            themeColour (RackFxPanelSetup::displayBody), 2.0f);
    dDFocusPaint (g);
}

void ZuRackFx_DelayPanel::colorMapping()
{
    for (auto* box : boxes())
        box->handleKnobColorMap (skinMode);
    RackFxPanelSetup::colourToggle (*this, pingPongButton);
    RackFxPanelSetup::colourToggle (*this, crossFbButton);
    // The combo box keeps copies of its colours, so those derived from the theme are set again
    // here with the same values as in the constructor.
    syncCombo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboBg));
    syncCombo.setColour (juce::ComboBox::textColourId, themeColour (RackFxPanelSetup::panelBg).brighter (1.3f));
    syncCombo.setColour (juce::ComboBox::outlineColourId, themeColour (RackFxPanelSetup::panelBg).brighter (0.1f));
    colorMappingGlobalStuff();
    // The header image contains theme colours, so it is rendered again rather than just repainted.
    startTimer (headerTimerId, layoutDelayMs);
}

void ZuRackFx_DelayPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    timeBox.initKnobUnit (0.55f);
    offsetBox.initKnobUnit (0.5f);
    fbBox.initKnobUnit (0.5f);
    hpBox.initKnobUnit (0.0f);
    lpBox.initKnobUnit (0.7528f);
    mixBox.initKnobUnit (0.25f);
    // Index 3 is "Dot", counting from 0 in the list the constructor adds.
    syncCombo.setSelectedItemIndex (3, juce::sendNotificationSync);
    // If ping-pong was on, this also brings the cross feedback toggle back into view through
    // onStateChange.
    pingPongButton.setToggleState (false, juce::sendNotificationSync);
    crossFbButton.setToggleState (false, juce::sendNotificationSync);
}

void ZuRackFx_DelayPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

void ZuRackFx_DelayPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    // Returns before anything is touched, so an invalid tree leaves the current settings alone.
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("time"), timeBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("lr"), offsetBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("fb"), fbBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("hp"), hpBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("lp"), lpBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, paramId ("mix"), mixBox);
    // The mode is stored as an index, so "2" selects Trip. A number outside 0 to 3 matches no item
    // and leaves the menu without a selection. If the property is absent, the current mode stays.
    if (tree.hasProperty (paramId ("sync")))
        syncCombo.setSelectedItemIndex (tree[paramId ("sync")].toString().getIntValue(), juce::sendNotificationSync);
    // Any whole number other than 0 turns the toggle on; a preset without the entry leaves it
    // unchanged. The same holds for cross feedback below.
    if (tree.hasProperty (paramId ("ppong")))
        pingPongButton.setToggleState (tree[paramId ("ppong")].toString().getIntValue() != 0, juce::sendNotificationSync);
    if (tree.hasProperty (paramId ("xfb")))
        crossFbButton.setToggleState (tree[paramId ("xfb")].toString().getIntValue() != 0, juce::sendNotificationSync);
}

juce::XmlElement ZuRackFx_DelayPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
