/*
 * Builds and runs the tremolo and pan unit of the effects rack: a waveform display above five
 * number boxes and two drop-downs. Changes to the waveform, phase, depth, shape or start go
 * through requestRedraw, which waits on a short timer before raising a flag on fxData, the model
 * that waveDisplay was also given. setAttachments must follow the constructor, since the
 * drop-downs need their items before they are bound. Presets are written from the model and loaded
 * back through the controls.
 */
#include "gui/fx/ZuRackFx_TrePanPanel.h"
#include "gui/fx/ModFxLayout.h"
#include "gui/fx/ModFxValueTexts.h"
#include "gui/fx/RackFxPanelSetup.h"
#include "gui/fx/RackFxValueTexts.h"
#include "fx/FxTrePanData.h"

ZuRackFx_TrePanPanel::ZuRackFx_TrePanPanel (FxTrePanData& model)
    : waveDisplay (*this, model), fxData (model)
{
    canDeleteFromRack = true;
    titleLabel.setText ("TrePan", juce::dontSendNotification);
    widthRatio = widthFactor;

    addAndMakeVisible (waveDisplay);
    RackFxPanelSetup::setUpNumberBox (*this, rateBox, "Sets the modulation frequency", false);
    RackFxPanelSetup::setUpNumberBox (*this, phaseBox, "Sets the start phase of the right modulation waveform", false);
    RackFxPanelSetup::setUpNumberBox (*this, depthBox, "Sets the modulation depth", false);
    RackFxPanelSetup::setUpNumberBox (*this, shapeBox, "Controls the shape of the modulation waveform", false);
    RackFxPanelSetup::setUpNumberBox (*this, startBox, "Sets the start position", false);
    setUpCombo (syncCombo, { "Free", "Note", "Trip", "Dot" });
    setUpCombo (waveCombo, { "Sine", "Tri", "Saw" });
}

// Stops a pending redraw, then releases the drop-down attachments while the combos they listen to
// still exist. Clearing the look-and-feel last leaves neither combo pointing at the shared menu
// look once the panel gives up its hold on it.
ZuRackFx_TrePanPanel::~ZuRackFx_TrePanPanel()
{
    stopTimer (redrawTimerId);
    comboAttachments.clear();
    for (auto* combo : { &waveCombo, &syncCombo })
        combo->setLookAndFeel (nullptr);
}

void ZuRackFx_TrePanPanel::setUpCombo (ZuComboBox& combo, const juce::StringArray& items)
{
    addAndMakeVisible (combo);
    combo.setLookAndFeel (&menuLook.get());
    combo.setEditableText (false);
    combo.setJustificationType (juce::Justification::centredLeft);
    combo.setScrollWheelEnabled (true);
    // Item ids start at 1 because JUCE keeps 0 for "nothing selected". The rest of the panel works
    // with zero-based indexes, so "Free" is id 1 but index 0.
    combo.addItemList (items, 1);
    colourCombo (combo);
}

// The background is fixed, while text and outline are lighter versions of the theme's panel
// background. They are worked out at the time of the call, so a change of scheme has to call this
// again, as colorMapping does.
void ZuRackFx_TrePanPanel::colourCombo (ZuComboBox& combo)
{
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboBg));
    combo.setColour (juce::ComboBox::textColourId, themeColour (RackFxPanelSetup::panelBg).brighter (1.3f));
    combo.setColour (juce::ComboBox::outlineColourId, themeColour (RackFxPanelSetup::panelBg).brighter (0.1f));
}

void ZuRackFx_TrePanPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_trepan_onoff");

    // ComboBoxAttachment spreads the parameter's range over the items present, so the list must
    // already be filled. With four sync modes, index 1 stands for a third of the range.
    comboAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, "fx_trepan_sync", syncCombo));
    syncCombo.paramID = "fx_trepan_sync";
    // The rate's text depends on the sync mode: show the new form at once.
    syncCombo.onChange = [this] { rateBox.valueBox.repaint(); };
    comboAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, "fx_trepan_wave", waveCombo));
    waveCombo.paramID = "fx_trepan_wave";
    waveCombo.onChange = [this] { requestRedraw(); };

    rateBox.setAttachments (state, "fx_trepan_rate");
    rateBox.valueBox.textFromValueFunction = [this] (double v)
    {
        // Reads the sync mode each time the text is made, so the same rate value can be shown
        // differently per mode: index 0 is Free, 1 Note, 2 Trip and 3 Dot.
        return ModFxValueTexts::trePanRate (v, syncCombo.getSelectedItemIndex());
    };
    phaseBox.setAttachments (state, "fx_trepan_ph");
    phaseBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    depthBox.setAttachments (state, "fx_trepan_depth");
    depthBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    shapeBox.setAttachments (state, "fx_trepan_shape");
    shapeBox.valueBox.textFromValueFunction = [] (double v) { return ModFxValueTexts::plainHundred (v); };
    startBox.setAttachments (state, "fx_trepan_strt");
    startBox.valueBox.textFromValueFunction = [] (double v) { return RackFxValueTexts::percent (v); };
    // These four boxes ask for a new curve when their value changes. The rate box is not among
    // them, so turning the rate requests no redraw here.
    for (auto* box : { &phaseBox, &depthBox, &shapeBox, &startBox })
        box->valueBox.onValueChange = [this] { requestRedraw(); };

    onoffButtonStateChange (powerButton.getToggleState());
}

// Starting a running timer restarts its countdown, so a burst of changes, such as a drag or a
// preset load, ends in a single redraw redrawMs after the last one.
void ZuRackFx_TrePanPanel::requestRedraw()
{
    startTimer (redrawTimerId, redrawMs);
}

void ZuRackFx_TrePanPanel::timerCallback (int timerId)
{
    if (timerId != redrawTimerId)
        return;
    // Makes the timer one-shot; left running, it would raise the flag again every redrawMs.
    stopTimer (redrawTimerId);
    fxData.raiseDisplayFlag();
}

void ZuRackFx_TrePanPanel::onoffButtonStateChange (bool on)
{
    // The curves stay: the display shows what the unit would do when switched on.
    for (auto* box : boxes())
        box->setEnabled (on);
    waveCombo.setEnabled (on);
    syncCombo.setEnabled (on);
}

void ZuRackFx_TrePanPanel::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

// Fills the panel from ModFxLayout's helpers: the display above, and a two-row grid of three
// columns below. The path is cleared first, since it is handed to ModFxLayout::body on every pass
// and old shapes would otherwise pile up. When minimised it stays empty and the children keep
// their bounds.
void ZuRackFx_TrePanPanel::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
        return;

    const auto body = ModFxLayout::body (unitArea, padXShare, padYShare, ctrlShare, ctrlAreaPath);
    const auto band = ModFxLayout::lessGap (body.above(), displayGapShare);
    waveDisplay.setBounds (band.withHeight (juce::jmax (band.getHeight() - 1, 0)));

    const auto grid = ModFxLayout::grid (body.controls, 3, colShare);
    rateBox.setBounds (grid.cell (0, 1));
    depthBox.setBounds (grid.cell (0, 2));
    startBox.setBounds (grid.cell (1, 0));
    phaseBox.setBounds (grid.cell (1, 1));
    shapeBox.setBounds (grid.cell (1, 2));

    // The two drop-downs share the first upper cell, the waveform above the sync mode.
    const auto cell = grid.cell (0, 0);
    const int q = cell.getHeight(), p = cell.getWidth();
    const int c = (int) (comboPadShare * (float) q);
    const int h = juce::jmax (q - 2 * c, 0), y1 = cell.getY() + c;
    // The lower half is rounded down and the upper takes the rest, so an odd height gives the
    // waveform the spare pixel: h = 55 gives n = 27 and upper = 28. Both halves use the inset i
    // taken from the upper one, so the drop-downs differ by at most that pixel.
    const int n = juce::jmin ((int) (0.5f * (float) h), h), upper = h - n;
    const int i = (int) (comboInsetShare * (float) upper);
    const int w = juce::jmax (p - 2, 0);
    waveCombo.setBounds (cell.getX() + 1, y1 + i, w, juce::jmax (upper - 2 * i, 0));
    syncCombo.setBounds (cell.getX() + 1, y1 + upper + i, w, juce::jmax (n - 2 * i, 0));
}

void ZuRackFx_TrePanPanel::paint (juce::Graphics& g)
{
    paintGlobalStuff (g);
    RackFxPanelSetup::fillControlArea (g, ctrlAreaPath, themeColour (RackFxPanelSetup::ctrlBox));
    dDFocusPaint (g);
}

// Passes skinMode to the boxes and display, and recomputes the drop-downs' colours, which do not
// follow the theme by themselves.
void ZuRackFx_TrePanPanel::colorMapping()
{
    for (auto* box : { &rateBox, &depthBox, &phaseBox, &shapeBox, &startBox })
        box->handleKnobColorMap (skinMode);
    waveDisplay.setColorMode (skinMode);
    colourCombo (syncCombo);
    colourCombo (waveCombo);
    colorMappingGlobalStuff();
    repaint();
}

// Restores the defaults: expanded, powered on, rate 0.5, full depth, a sine and free sync.
void ZuRackFx_TrePanPanel::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotificationSync);
    powerButton.setToggleState (true, juce::sendNotificationSync);
    rateBox.initKnobUnit (0.5f);
    phaseBox.initKnobUnit (0.0f);
    depthBox.initKnobUnit (1.0f);
    shapeBox.initKnobUnit (0.0f);
    startBox.initKnobUnit (0.0f);
    // Asynchronous notification: the listeners, among them the attachments, hear of a changed
    // selection only after this method has returned. Code that reads the wave or sync parameter
    // straight after the call may still see the old value.
    waveCombo.setSelectedItemIndex (0, juce::sendNotificationAsync);
    syncCombo.setSelectedItemIndex (0, juce::sendNotificationAsync);
}

void ZuRackFx_TrePanPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    RackFxPanelSetup::appendModelState (*this, fxData, parent);
}

// Leaves the panel as it is for an invalid tree. The drop-downs are set with synchronous
// notification, so their parameters are up to date on return, unlike in initialize. Their index is
// parsed from text, so "2" and 2.0 both select Saw, and an index beyond the list leaves nothing
// selected.
void ZuRackFx_TrePanPanel::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_trepan_rate", rateBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_trepan_depth", depthBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_trepan_shape", shapeBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_trepan_ph", phaseBox);
    RackFxPanelSetup::loadModNumbBoxFromVt (tree, "fx_trepan_strt", startBox);
    // Wave and sync fall back to their first items when the tree lacks them.
    waveCombo.setSelectedItemIndex (tree.getProperty ("fx_trepan_wave", 0).toString().getIntValue(),
                                    juce::sendNotificationSync);
    syncCombo.setSelectedItemIndex (tree.getProperty ("fx_trepan_sync", 0).toString().getIntValue(),
                                    juce::sendNotificationSync);
}

// Returns an element without content whatever the name; saving and loading go through the two
// value-tree methods above.
juce::XmlElement ZuRackFx_TrePanPanel::getXmlStateForSaveingPreset (const juce::String&)
{
    return juce::XmlElement (juce::Identifier());
}
