/*
 * Builds and runs the editor page for one arpeggiator unit: knobs, menus, selectors, the step
 * lanes and the note grid. The constructor creates and styles the controls, and setAttachments()
 * then ties them to parameters whose ids carry the unit number and brings the dependent views in
 * line. A change of the steps knob goes through applyStepCount() to the lanes and ends in
 * resized(), where the first value lane's step rectangles become the columns for the other rows.
 * initialize() and updateFxStateFromVt() write to the controls with synchronous notification, so
 * the attachments pass the values on to the parameters.
 */
#include "gui/midifx/arp/ArpUnitPanel.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "gui/midifx/ZuMidiFX_ArpSeq.h"
#include "gui/midifx/arp/MidiNoteTable.h"

#include <cmath>

namespace
{
constexpr int roleBody = 32, roleBox = 33, roleLane = 42, roleLabel = 53, roleUnit1 = 24, roleUnit2 = 25;

// Index i in this table, laneNames, laneResets and valueLanes means the same lane, so a new or
// moved lane must change in all of them at once.
const char* const laneSuffixes[] = { "_stepvel", "_stepgate", "_stepoct", "_stepprob", "_stepmod" };
const char* const laneNames[] = { "Vel", "Gate", "Oct", "Prob", "Mod" };
// Reset values are on the parameter's scale, so the octave lane's 2.0 is the middle of 0..4, which
// the state tree would hold as 0.
constexpr float laneResets[] = { 0.9f, 1.0f, 2.0f, 1.0f, 0.0f };
// Must stay the position of "_stepoct" in laneSuffixes, because updateFxStateFromVt() uses it to
// pick the one lane that gets octStoredOffset.
constexpr int octLane = 2;
// The unit state tree holds octave steps as -2..+2, the parameter as 0..4.
constexpr float octStoredOffset = 2.0f;

// One text per row of the control column, in the order of the switch in resized(): entry 2, "Step
// Size", labels the row where case 2 puts stepsKnob.
const char* const rowTexts[] = { "Mode", "Speed", "Step Size", "Octaves", "Pitch Shift", "Vel In", "Gate", "Shuffle", "In Range" };
// The position is what gets stored: the attachment and the "_mode" property both select by item
// index, so reordering the texts would change the pattern that saved states bring back.
const char* const patterns[] = { "Up", "Down", "UpDown1", "DownUp1", "UpDown2", "DownUp2", "Converge", "Diverge",
                                 "Random", "Random2", "Random Once", "Play Order", "Chord" };
// The speed menu lists these ten values three times, as plain, triplet and dotted notes, and its
// loop has the count 10 written in.
const char* const noteValues[] = { "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };

// Layout fractions of the page.
constexpr double marginX = 0.013, marginY = 0.02, columnShare = 0.23, gutterShare = 0.17;
// Each share is taken from the rectangle left at that point in resized(), not from the whole page:
// ledShare is 8 % of the upper block, which is itself 59 % of the lane box.
constexpr double upperShare = 0.59, ledShare = 0.08, buttonLaneShare = 0.137, topRowShare = 0.125;

// Approximates e^x by a ratio of two fourth-degree polynomials (a Padé approximant). It is exact
// at 0, where both sides are 1680, and drifts slowly as x grows: at ln 20, the largest x for a
// knob range of 0..1, it gives about 19.98 instead of 20.
double padeExp (double x)
{
    return ((((x + 20.0) * x + 180.0) * x + 840.0) * x + 1680.0) / ((((x - 20.0) * x + 180.0) * x - 840.0) * x + 1680.0);
}
} // namespace

// The knob holds the step count less one, so 15 reads "16".
juce::String ArpUnitPanel::stepsText (double v) { return juce::String ((int) (v + 1.0)); }
// Only positive values need a sign added, as the number text brings its own minus: 7 gives "+7 st"
// and -7 gives "-7 st".
juce::String ArpUnitPanel::pitchShiftText (double v) { return (v > 0.0 ? "+" : "") + juce::String ((int) v) + " st"; }
// The cast cuts off the fraction instead of rounding, so 0.999 reads "99 %".
juce::String ArpUnitPanel::percentText (double v) { return juce::String ((int) (v * 100.0)) + " %"; }
juce::String ArpUnitPanel::shuffleText (double v) { return (v > 0.0 ? "+" : "") + juce::String ((int) (v * 100.0)) + " %"; }

// Maps the knob exponentially, so low rates get finer travel: 0 gives 0.1 Hz, 0.5 gives 3.74 Hz
// and 1 gives about 20 Hz. floor() cuts the result to two decimals.
juce::String ArpUnitPanel::rateText (double v)
{
    const auto hz = (padeExp (v * std::log (20.0)) - 1.0) * 1.0488421052631578 + 0.1;
    return juce::String (std::floor (hz * 100.0) * 0.01) + " Hz";
}

// Leaves the controls unbound: until setAttachments() runs, they have no parameters, no value
// texts and no reaction to the steps knob.
ArpUnitPanel::ArpUnitPanel (ZuMidiFX_ArpSeq& arp, MidiFxArpData& data, juce::ValueTree gridTree, juce::UndoManager& undo, int unit)
    : layerSelector (unit), modeSelector (unit), octSelector (unit),
      patternMenu ("Selects the pattern mode of the Arpeggiator"), speedMenu ("Selects the bpm based speed"),
      syncMenu ("Selects the sync mode"),
      inLowMenu ("Sets the note input range of the Arpeggiator, out of range note inputs will be ignored"),
      inHighMenu ("Sets the note input range of the Arpeggiator, out of range note inputs will be ignored"),
      pitchLane (unit), grid (data, gridTree, undo, unit), onOffLane (unit), slideLane (unit),
      ledRow (&arp, data, unit), heldNotes (&arp, unit, data), owner (arp), unitIndex (unit)
{
    // The lanes must exist before the loops below and colorMapping() dereference them. Lane 0
    // alone gets the flag set, and resized() also takes the column layout from it.
    for (int i = 0; i < numValueLanes; ++i)
        valueLanes[(size_t) i] = std::make_unique<ArpMSlider> (unit, i == 0);

    // Later children lie in front of earlier ones. The shift arrows come after the page selector
    // because their lower edge can reach into its area in the gutter.
    for (auto* c : std::initializer_list<juce::Component*> { &layerSelector, &modeSelector, &pageSelector, &octSelector,
                                                              &patternMenu, &speedMenu, &syncMenu, &inLowMenu, &inHighMenu,
                                                              &holdButton, &presetPrev, &presetNext, &shiftLeft, &shiftRight,
                                                              &pitchLane, &grid, &onOffLane, &slideLane, &ledRow, &heldNotes })
        addAndMakeVisible (c);
    for (auto& lane : valueLanes)
        addAndMakeVisible (*lane);
    for (auto* k : knobs())
    {
        addAndMakeVisible (k);
        k->setLookAndFeel (&numbLook.get());
        k->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        k->setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        k->getProperties().set ("barflag", 1);
        k->getProperties().set ("fontsize", 0.72f);
        k->getProperties().set ("maxval", 1.0);
        // Holding Ctrl or Alt during a drag swaps between absolute and velocity-based movement,
        // which allows finer setting.
        k->setVelocityModeParameters (1.0, 1, knobVelocityOffset, true,
                                      (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    }
    // The two exceptions to the 1.0 set in the loop: the steps knob ends at 31 for 32 steps, and
    // the pitch knob at 24 semitones.
    stepsKnob.getProperties().set ("maxval", 31.0);
    pitchShiftKnob.getProperties().set ("maxval", 24.0);
    for (auto* k : { &pitchShiftKnob, &shuffleKnob })
        k->getProperties().set ("bipolar", 1);
    const std::pair<FxKnob*, const char*> knobTexts[] = {
        { &stepsKnob, "Step Size" }, { &pitchShiftKnob, "Transpose" }, { &velInKnob, "Velocity Input" }, { &gateKnob, "Global GateTime" }, { &shuffleKnob, "Shuffle" } };
    for (auto& [k, name] : knobTexts)
        k->setName (name);
    stepsKnob.setTooltip ("Sets the step size");
    pitchShiftKnob.setTooltip ("Shifts the pitch of the Arpeggiator outputs");
    velInKnob.setTooltip ("Defines the response of the velocity cells to the velocity of incoming notes. Depending on  Env1 velocity response setting.");
    gateKnob.setTooltip ("Controls the global gate time of the Arpeggiator");
    shuffleKnob.setTooltip ("Adjusts the shuffle amout level");

    // Ids start at 1 because a ComboBox keeps id 0 for "nothing selected". The id is therefore
    // always the item index plus one.
    for (int i = 0; i < (int) std::size (patterns); ++i)
        patternMenu.addItem (patterns[i], i + 1);
    const std::pair<const char*, const char*> speedGroups[] = { { "Note", "" }, { "Triplet", "T" }, { "Dotted", "D" } };
    for (int g = 0; g < 3; ++g)
    {
        juce::PopupMenu sub;
        // The ids run on across the three submenus, which keeps them unique and in step with the
        // item index: 1/8 triplet has g = 1 and i = 6, so its id is 17 and its index 16.
        for (int i = 0; i < 10; ++i)
            sub.addItem (g * 10 + i + 1, juce::String (noteValues[i]) + speedGroups[g].second);
        // ComboBox::addItem() cannot nest entries, so the submenus go straight into the root menu.
        speedMenu.getRootMenu()->addSubMenu (speedGroups[g].first, sub);
    }
    syncMenu.addItemList ({ "Free", "BPM", "Host" }, 1);
    // The host only changes how octaves are numbered in the text. The id stays n + 1, so a stored
    // range means the same notes in every host.
    const auto hostOffset = MidiNoteTable::octaveOffsetForHost (juce::PluginHostType().getHostDescription());
    for (int n = 0; n < 128; ++n)
    {
        inLowMenu.addItem (MidiNoteTable::noteName (n, hostOffset), n + 1);
        inHighMenu.addItem (MidiNoteTable::noteName (n, hostOffset), n + 1);
    }
    for (auto* m : menus())
        m->setLookAndFeel (&menuLook.get());
    // The attachment made later listens to the menu as a ComboBox::Listener, so it leaves this
    // callback in place and both run on a change.
    syncMenu.onChange = [this] { syncStateChanged(); };

    holdButton.setButtonText ("Hold");
    holdButton.setClickingTogglesState (true);
    holdButton.setTooltip ("With on, pressed note keys will be hold in the Arpeggiator");
    holdButton.setLookAndFeel (&flatLook.get());
    holdButton.getProperties().set ("fontsize", 0.78f);
    for (auto* b : { &presetPrev, &presetNext })
    {
        b->setLookAndFeel (&arrowLook.get());
        b->setTooltip ("cycle through all presets");
        // Both arrows share this handler, and comparing addresses tells the direction: true for
        // next, false for previous. Preset path and folder belong to the owner, not to this unit.
        b->onClick = [this, b] {
            auto& panel = owner;
            panel.presetSelectArrow (b == &presetNext, panel.currentPresetPath, panel.presetFolder);
        };
    }
    for (auto* b : { &shiftLeft, &shiftRight })
    {
        b->setLookAndFeel (&arrowLook.get());
        b->setTooltip ("Shift the step parameter values left/right");
        // A held arrow repeats: the first repeat comes after 300 ms, and the next ones follow
        // every 300 ms.
        b->setRepeatSpeed (300, 300);
        b->onClick = [this, b] { shift (b == &shiftRight ? 1 : 0); };
    }
    onOffLane.setButtonText ("OnOff");
    slideLane.setButtonText ("Slide");
    for (int i = 0; i < (int) rowLabels.size(); ++i)
    {
        auto& l = rowLabels[(size_t) i];
        l.setText (rowTexts[i], juce::dontSendNotification);
        l.setJustificationType (juce::Justification::centredLeft);
        l.setLookAndFeel (&labelLook.get());
        // Lets clicks on a label fall through to what lies behind it.
        l.setInterceptsMouseClicks (false, false);
        // The mode selector stands where the "Mode" label would.
        if (i > 0)
            addAndMakeVisible (l);
    }
    // Comes last because it visits the lanes and controls set up above.
    colorMapping();
}

// Takes the attachments down while their controls are still alive, as each one unregisters itself
// from its control. Look-and-feels are cleared next because a component does not own the one it
// points to, and none may be deleted while still in use.
ArpUnitPanel::~ArpUnitPanel()
{
    knobAttachments.clear();
    menuAttachments.clear();
    holdAttachment.reset();
    for (auto* k : knobs())
        k->setLookAndFeel (nullptr);
    for (auto* m : menus())
        m->setLookAndFeel (nullptr);
    for (auto* b : { &presetPrev, &presetNext, &shiftLeft, &shiftRight })
        b->setLookAndFeel (nullptr);
    holdButton.setLookAndFeel (nullptr);
    for (auto& l : rowLabels)
        l.setLookAndFeel (nullptr);
}

// Lends out pointers to member knobs for the loops that style, colour, enable and detach them. A
// new knob belongs here as well as in the id tables of setAttachments() and updateFxStateFromVt().
std::vector<juce::Slider*> ArpUnitPanel::knobs()
{
    return { &stepsKnob, &pitchShiftKnob, &velInKnob, &gateKnob, &shuffleKnob, &rateKnob };
}

// Serves styling, colouring and detaching only. enablementChanged() names the menus one by one, so
// a new menu has to be added there too.
std::vector<juce::ComboBox*> ArpUnitPanel::menus()
{
    return { &patternMenu, &speedMenu, &syncMenu, &inLowMenu, &inHighMenu };
}

// Can be called again with another state: the old knob and menu attachments are dropped before new
// ones are made for the same controls.
void ArpUnitPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // For unit number 1, id ("_size") gives "fx_arpunit1_size". The layer parameter carries no
    // unit number, so its id is the same for each unit.
    const auto id = [this] (const char* suffix) { return "fx_arpunit" + juce::String (unitNumber()) + suffix; };
    layerSelector.setAttachment (state, "fx_arp_layer");
    modeSelector.setAttachment (state, id ("_arpmode"));
    pageSelector.setAttachment (state, id ("_tab"));
    octSelector.setAttachment (state, id ("_oct"));

    knobAttachments.clear();
    const std::pair<FxKnob*, const char*> knobIds[] = { { &stepsKnob, "_size" }, { &pitchShiftKnob, "_ptchshift" }, { &velInKnob, "_velin" },
                                                        { &gateKnob, "_gate" }, { &shuffleKnob, "_shuffle" }, { &rateKnob, "_rate" } };
    for (auto& [k, suffix] : knobIds)
    {
        knobAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id (suffix), *k));
        k->paramID = id (suffix);
    }
    menuAttachments.clear();
    const std::pair<ZuComboBox*, const char*> menuIds[] = { { &patternMenu, "_mode" }, { &speedMenu, "_spd" }, { &syncMenu, "_host" },
                                                            { &inLowMenu, "_inlow" }, { &inHighMenu, "_inhigh" } };
    for (auto& [m, suffix] : menuIds)
    {
        menuAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, id (suffix), *m));
        if (m != &syncMenu)
            m->paramID = id (suffix);
    }
    holdAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id ("_hold"), holdButton);
    holdButton.paramID = id ("_hold");

    // Must follow the attachments, because a SliderAttachment installs its own
    // textFromValueFunction when it is built and would replace these.
    stepsKnob.textFromValueFunction = stepsText;
    pitchShiftKnob.textFromValueFunction = pitchShiftText;
    velInKnob.textFromValueFunction = percentText;
    gateKnob.textFromValueFunction = percentText;
    shuffleKnob.textFromValueFunction = shuffleText;
    rateKnob.textFromValueFunction = rateText;
    // Set after the attachments, so the initial values they push do not lay out the page too
    // early. applyStepCount() is called by hand below instead.
    stepsKnob.onValueChange = [this] { applyStepCount(); };

    pitchLane.setAttachments (state, id ("_pitch"));
    onOffLane.setAttachments (state, id ("_steponoff"), true);
    onOffLane.setOnOffButtonFlag();
    slideLane.setAttachments (state, id ("_stepslide"), false);
    for (int i = 0; i < numValueLanes; ++i)
        valueLanes[(size_t) i]->setAttachments (state, id (laneSuffixes[i]), laneNames[i], laneResets[i]);

    // The controls may already hold their parameter's value, in which case no callback fires.
    // Running the handlers once brings step count, lane page, step states, mode and sync views in
    // line. The step count goes first, before the on/off list of that length is handed out.
    applyStepCount();
    paramButtonClicked();
    stepOnOffChanged();
    arpModeChanged();
    syncStateChanged();
}

// Turns the knob value into a count, 15 giving 16, and holds it to 1..32. The closing resized() is
// needed because the step rectangles change although the page size does not.
void ArpUnitPanel::applyStepCount()
{
    const auto n = juce::jlimit (1, 32, (int) stepsKnob.getValue() + 1);
    for (auto& lane : valueLanes)
        lane->setStepSize (n);
    pitchLane.setStepSize (n);
    grid.setStepSize (n);
    onOffLane.setStepSize (n);
    slideLane.setStepSize (n);
    resized();
}

// Moves every lane and the grid together, hidden ones included, so a step keeps its pitch,
// velocity, slide and on/off state as it travels. The range is half-open: a knob value of 15 gives
// 0..16, which covers indices 0 to 15.
void ArpUnitPanel::shift (int direction)
{
    const auto n = juce::jmax (0, (int) stepsKnob.getValue() + 1);
    const juce::Range<int> steps (0, n);
    pitchLane.stepShift (direction, steps);
    grid.stepShift (direction, steps);
    for (auto& lane : valueLanes)
        lane->stepShift (direction, steps);
    onOffLane.stepShift (direction, steps);
    slideLane.stepShift (direction, steps);
}

// The rate knob and the speed menu share one place in the layout, so exactly one may show. Index 0
// is "Free"; "BPM" and "Host" both show the note values.
void ArpUnitPanel::syncStateChanged()
{
    const bool free = syncMenu.getSelectedItemIndex() == 0;
    rateKnob.setVisible (free);
    speedMenu.setVisible (! free);
}

// The pitch lane and the grid have the same bounds, so they must swap rather than show together.
// The pattern menu goes with the pitch lane, the held notes with the grid.
void ArpUnitPanel::arpModeChanged()
{
    const bool grid2 = (int) modeSelector.getCarrierValue() >= 1;
    patternMenu.setVisible (! grid2);
    pitchLane.setVisible (! grid2);
    heldNotes.setVisible (grid2);
    grid.setVisible (grid2);
}

// Shows exactly one value lane. The clamp keeps an out-of-range page value from hiding them all.
void ArpUnitPanel::paramButtonClicked()
{
    const auto p = juce::jlimit (0, numValueLanes - 1, (int) pageSelector.getCarrierValue());
    for (int i = 0; i < numValueLanes; ++i)
        valueLanes[(size_t) i]->setVisible (i == p);
}

// Builds a list with one entry per step in use, 8 for a knob value of 7, lets the on/off lane fill
// it and hands it to the others. Hidden lanes get it too, so a change of page or mode needs no
// refresh.
void ArpUnitPanel::stepOnOffChanged()
{
    std::vector<bool> stepsOn ((size_t) juce::jlimit (1, 32, (int) stepsKnob.getValue() + 1), false);
    onOffLane.getOnOffList (stepsOn);
    valueLanes[0]->setStepOnOffList (stepsOn);
    pitchLane.setStepOnOffList (stepsOn);
    grid.setStepOnOffList (stepsOn);
    for (int i = 1; i < numValueLanes; ++i)
        valueLanes[(size_t) i]->setStepOnOffList (stepsOn);
    slideLane.setStepOnOffList (stepsOn);
}

// The clamp means callers can use the result as an index into two layers.
int ArpUnitPanel::getCurActiveLayer() const
{
    return juce::jlimit (0, 1, (int) layerSelector.getCarrierValue());
}

void ArpUnitPanel::presetChanged()
{
    grid.presetChanged();
}

// Needs both the panel enabled and this unit switched on. The layer selector follows the panel
// alone, so it stays usable while its unit is off. The preset and shift arrows are not in the list
// and also follow only the panel.
void ArpUnitPanel::enablementChanged()
{
    const bool on = isEnabled() && layerSelector.isUnitOn (unitIndex);
    layerSelector.setEnabled (isEnabled());
    for (auto* c : std::initializer_list<juce::Component*> { &ledRow, &holdButton, &syncMenu, &modeSelector, &octSelector, &pageSelector,
                                                              &onOffLane, &slideLane, &pitchLane, &grid, &patternMenu, &speedMenu,
                                                              &inLowMenu, &inHighMenu, &heldNotes })
        c->setEnabled (on);
    for (auto& lane : valueLanes)
        lane->setEnabled (on);
    for (auto* k : knobs())
        k->setEnabled (on);
}

// Puts the unit back to its defaults. Menu ids count from 1, so speed 8 is a plain 1/16, and the
// range 1 to 128 spans notes 0 to 127.
void ArpUnitPanel::initialize()
{
    holdButton.setToggleState (false, juce::sendNotificationSync);
    syncMenu.setSelectedItemIndex (1, juce::sendNotificationSync);
    layerSelector.setValue (0);
    modeSelector.setValue (0);
    octSelector.setValue (0);
    pageSelector.setValue (0);
    pitchLane.initialize();
    grid.initialize();
    for (auto& lane : valueLanes)
        lane->initialize();
    patternMenu.setSelectedId (1, juce::sendNotificationSync);
    speedMenu.setSelectedId (8, juce::sendNotificationSync);
    inLowMenu.setSelectedId (1, juce::sendNotificationSync);
    inHighMenu.setSelectedId (128, juce::sendNotificationSync);
    // The steps knob's 15 stands for 16 steps, and the rate of 0.5 for 3.74 Hz.
    const std::pair<FxKnob*, double> defaults[] = { { &stepsKnob, 15.0 }, { &pitchShiftKnob, 0.0 }, { &velInKnob, 0.0 },
                                                    { &gateKnob, 1.0 }, { &shuffleKnob, 0.0 }, { &rateKnob, 0.5 } };
    for (auto& [k, v] : defaults)
        MidiFxUnitState::setNow (*k, v);
    onOffLane.initialize();
    slideLane.initialize();
}

// Restores the controls from a state tree. With sourceUnit -1 the unit reads its own keys and the
// layer state. With another number it reads that unit's keys but still writes to this panel's
// controls, which copies one unit onto another.
void ArpUnitPanel::updateFxStateFromVt (const juce::ValueTree& tree, int sourceUnit)
{
    // The lock can be re-entered by the same thread, so callbacks fired by the synchronous updates
    // below may come back here without a deadlock.
    const juce::ScopedLock sl (restoreLock);
    if (sourceUnit == -1)
    {
        layerSelector.updateFxStateFromVt (tree);
        // From here on sourceUnit is a real unit number, and both cases share the code below.
        sourceUnit = unitNumber();
    }
    else
        layerSelector.copyUnitState (tree, sourceUnit == 1);

    const auto key = [sourceUnit] (const juce::String& suffix) { return juce::Identifier ("fx_arpunit" + juce::String (sourceUnit) + suffix); };
    const auto prefix = "fx_arpunit" + juce::String (sourceUnit);
    pitchLane.updateFxStateFromVt (tree, sourceUnit);
    grid.updateFxStateFromVt (tree, sourceUnit);
    onOffLane.updateFxStateFromVt (tree, prefix + "_steponoff");
    slideLane.updateFxStateFromVt (tree, prefix + "_stepslide");
    // Only octaves are shifted: a stored -1 becomes 1 on the parameter's 0..4 scale.
    for (int i = 0; i < numValueLanes; ++i)
        valueLanes[(size_t) i]->updateFxStateFromVt (tree, prefix + laneSuffixes[i], i == octLane ? octStoredOffset : 0.0f);

    // Each value is applied only if its property is present, so a partial tree leaves the other
    // controls as they are.
    const auto has = [&] (const char* suffix) { return tree.hasProperty (key (suffix)); };
    const auto num = [&] (const char* suffix) { return MidiFxUnitState::number (tree, key (suffix)); };
    if (has ("_arpmode"))
        modeSelector.setValue (num ("_arpmode"));
    if (has ("_size"))   // the tree holds the step count, the knob the count - 1
        MidiFxUnitState::setNow (stepsKnob, num ("_size") - 1.0);
    const std::pair<FxKnob*, const char*> knobKeys[] = { { &pitchShiftKnob, "_ptchshift" }, { &velInKnob, "_velin" }, { &gateKnob, "_gate" },
                                                         { &shuffleKnob, "_shuffle" }, { &rateKnob, "_rate" } };
    for (auto& [k, suffix] : knobKeys)
        if (has (suffix))
            MidiFxUnitState::setNow (*k, num (suffix));
    const std::pair<ZuComboBox*, const char*> menuKeys[] = { { &patternMenu, "_mode" }, { &speedMenu, "_spd" }, { &inLowMenu, "_inlow" }, { &inHighMenu, "_inhigh" } };
    // The tree holds zero-based item indices, not ids: a "_spd" of 7 selects id 8, a plain 1/16.
    for (auto& [m, suffix] : menuKeys)
        if (has (suffix))
            m->setSelectedItemIndex ((int) num (suffix), juce::sendNotificationSync);
    if (has ("_hold"))
        holdButton.setToggleState (num ("_hold") > 0.5f, juce::sendNotificationSync);
    if (has ("_host"))
        syncMenu.setSelectedItemIndex ((int) num ("_host"), juce::sendNotificationSync);
    // The tree counts octaves from 1 and the selector from 0, so a stored 1 selects position 0.
    if (has ("_oct"))
        octSelector.setValue (num ("_oct") - 1.0f);
}

// Draws the two rounded boxes from paths that resized() builds. Before the first layout the paths
// are empty and only the background shows.
void ArpUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleBody));
    g.setColour (themeColour (roleLane));
    g.fillPath (laneArea);
    g.setColour (themeColour (roleBox));
    g.fillPath (controlBox);
}

// Cuts the page from left to right into control column, gutter and lanes, each removeFrom call
// shrinking the rectangle that the next one divides. At a width of 1000 the column gets 224 pixels
// and the gutter 38.
void ArpUnitPanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto mx = (int) (marginX * W), my = (int) (marginY * H);
    auto inner = getLocalBounds().reduced (mx, my);
    auto column = inner.removeFromLeft ((int) (columnShare * inner.getWidth()));
    const auto gutterW = (int) (gutterShare * column.getWidth());
    auto gutter = inner.removeFromLeft (gutterW);
    auto lanes = inner;

    laneArea.clear();
    laneArea.addRoundedRectangle (gutter.getUnion (lanes).toFloat(), 2.0f);

    // Lanes: LED row and pitch lane or grid above, button lanes and value lanes below.
    auto laneBox = lanes.reduced (2, 1);
    auto upper = laneBox.removeFromTop ((int) (upperShare * laneBox.getHeight()));
    auto ledArea = upper.removeFromTop ((int) (ledShare * upper.getHeight()));
    upper.removeFromTop (1);
    auto lower = laneBox;
    lower.removeFromTop (2);
    // Taken once, before either strip is cut off, so the on/off and slide lanes come out equally
    // high.
    const auto buttonH = (int) (buttonLaneShare * lower.getHeight());
    auto onOffArea = lower.removeFromTop (buttonH);
    lower.removeFromTop (1);
    auto slideArea = lower.removeFromTop (buttonH);
    lower.removeFromTop (1);

    valueLanes[0]->setBounds (lower);
    // setBounds() calls resized() only when the size changes. After a mere change of step count it
    // does not, so the lanes are laid out again by explicit calls.
    valueLanes[0]->resized();
    // Lane 0 has to be laid out before this, since its rectangles serve as the columns for the
    // other rows. Those rows have the same left edge and width, which lines up the steps from the
    // LEDs down to the value lanes.
    const auto& cells = valueLanes[0]->getStepRects();
    for (int i = 1; i < numValueLanes; ++i)
    {
        valueLanes[(size_t) i]->setStepRects (cells);
        valueLanes[(size_t) i]->setBounds (lower);
        valueLanes[(size_t) i]->resized();
    }
    for (auto* b : { &onOffLane, &slideLane })
        b->setBaseBoundsList (cells);
    onOffLane.setBounds (onOffArea);
    onOffLane.resized();
    slideLane.setBounds (slideArea);
    slideLane.resized();
    ledRow.setBaseBoundsList (cells);
    ledRow.setBounds (ledArea);
    grid.setStepRects (cells);
    grid.setBounds (upper);
    grid.resized();
    pitchLane.setStepRects (cells);
    pitchLane.setBounds (upper);
    pitchLane.resized();

    // Gutter: held notes beside the grid, shift arrows, lane page selector beside the value lanes.
    const auto indent = (int) (0.15 * gutter.getWidth());
    heldNotes.setBounds (gutter.getX() + indent, upper.getY(), juce::jmax (0, gutter.getWidth() - indent), upper.getHeight());
    const auto arrowW = (int) (0.45 * gutter.getWidth()), arrowH = (int) (0.31 * lower.getHeight());
    shiftLeft.setBounds (gutter.getX(), (int) (0.62 * H), arrowW, arrowH);
    shiftRight.setBounds (gutter.getX() + gutter.getWidth() - arrowW, (int) (0.62 * H), arrowW, arrowH);
    pageSelector.setBounds (gutter.getX(), lower.getY(), gutter.getWidth(), lower.getHeight());

    // Control column: preset arrows and layer tabs, then nine rows.
    auto top = column.removeFromTop ((int) (topRowShare * column.getHeight()));
    auto arrows = top.removeFromLeft ((int) (0.18 * top.getWidth()));
    // The width is halved in whole pixels, and the second arrow takes what is left, including an
    // odd pixel.
    presetPrev.setBounds (arrows.removeFromLeft (arrows.getWidth() / 2));
    presetNext.setBounds (arrows);
    layerSelector.setBounds (top);
    column.removeFromTop (2);
    controlBox.clear();
    controlBox.addRoundedRectangle (column.toFloat(), 2.0f);
    // Whole-pixel division can leave up to 8 pixels free at the bottom: a height of 400 gives rows
    // of 44 and 4 pixels over.
    const auto rowH = column.getHeight() / 9;
    for (int r = 0; r < 9; ++r)
    {
        auto row = juce::Rectangle<int> (column.getX(), column.getY() + r * rowH, column.getWidth(), rowH);
        auto label = row.removeFromLeft ((int) (0.33 * row.getWidth()));
        rowLabels[(size_t) r].setBounds (label.withTrimmedLeft ((int) (0.1 * label.getWidth())));
        const auto valueW = (int) (0.75 * row.getWidth());
        auto value = row.removeFromRight (valueW).reduced (0, 1);
        switch (r)
        {
            case 0:
            {
                // Uses the bounds of label 0, which was never added to the panel. The selector
                // starts at the label's indent but keeps the full label width, so it reaches a
                // little into the gap before the value.
                modeSelector.setBounds (rowLabels[0].getBounds().withWidth (label.getWidth()).withY (value.getY()).withHeight (value.getHeight()));
                holdButton.setBounds (value.removeFromLeft (value.getWidth() / 3));
                patternMenu.setBounds (value);
                break;
            }
            case 1:
                syncMenu.setBounds (value.removeFromLeft (value.getWidth() / 3));
                speedMenu.setBounds (value);
                // Same bounds as the speed menu on purpose; syncStateChanged() decides which of
                // the two is seen.
                rateKnob.setBounds (value);
                break;
            case 2: stepsKnob.setBounds (value); break;
            case 3: octSelector.setBounds (value); break;
            case 4: pitchShiftKnob.setBounds (value); break;
            case 5: velInKnob.setBounds (value); break;
            case 6: gateKnob.setBounds (value); break;
            case 7: shuffleKnob.setBounds (value); break;
            default:
                inLowMenu.setBounds (value.removeFromLeft ((int) (0.48 * value.getWidth())));
                inHighMenu.setBounds (value);
                break;
        }
    }
}

// Passes the skin on to the children and sets the colours of the plain JUCE controls. It has to
// run again whenever skinMode changes, as the colours are stored in each control.
void ArpUnitPanel::colorMapping()
{
    const auto unit = themeColour (unitIndex == 0 ? roleUnit1 : roleUnit2);
    for (ZuGuiBase* c : std::initializer_list<ZuGuiBase*> { &layerSelector, &modeSelector, &pageSelector, &octSelector, &pitchLane, &grid, &onOffLane, &slideLane })
    {
        // The mode goes in before the call, so the child does not map its colours with the
        // previous skin.
        c->skinMode = skinMode;
        c->colorMapping();
    }
    for (auto& lane : valueLanes)
    {
        lane->skinMode = skinMode;
        lane->colorMapping();
    }
    ledRow.setColorMode (skinMode);
    ledRow.setColours (themeColour (roleLane), unit.darker (0.1f));
    heldNotes.setColorMode (skinMode);

    const auto labelText = skinMode == 2 ? themeColour (roleLabel).brighter (0.7f)
                         : skinMode == 11 ? juce::Colour (0xffbbbbbb) : themeColour (roleLabel);
    for (auto& l : rowLabels)
    {
        l.setColour (juce::Label::backgroundColourId, themeColour (roleBox));
        l.setColour (juce::Label::textColourId, labelText);
    }
    for (auto* m : menus())
    {
        // Stored as hex text, which Colour::fromString() can turn back into a colour.
        m->getProperties().set ("bgcolor", themeColour (roleBox).toString());
        m->setColour (juce::ComboBox::backgroundColourId, themeColour (roleLane));
        m->setColour (juce::ComboBox::textColourId, juce::Colour (0xffc5c5c5));
        m->setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffaaaaaa));
        // The alpha byte is 00, so the menus show no outline.
        m->setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00c5c5c5));
    }
    for (auto* k : knobs())
    {
        k->setColour (juce::Slider::backgroundColourId, themeColour (roleBox));
        k->setColour (juce::Slider::thumbColourId, unit.withAlpha (0.1f));
        k->setColour (juce::Slider::trackColourId, themeColour (roleLane));
        k->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
        k->setColour (juce::Slider::textBoxBackgroundColourId, themeColour (roleLane));
        k->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
        k->setColour (juce::Slider::textBoxHighlightColourId, unit);
    }
    holdButton.getProperties().set ("bgcolor", themeColour (roleBox).toString());
    holdButton.setColour (juce::TextButton::buttonColourId, themeColour (roleLane));
    holdButton.setColour (juce::TextButton::buttonOnColourId, unit);
    holdButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
    holdButton.setColour (juce::TextButton::textColourOnId, themeColour (roleLane));
    for (auto* b : { &presetPrev, &presetNext, &shiftLeft, &shiftRight })
    {
        b->setColour (juce::TextButton::buttonColourId, themeColour (roleBox));
        b->setColour (juce::TextButton::buttonOnColourId, themeColour (roleBody).brighter (0.7f));
        b->setColour (juce::TextButton::textColourOffId, themeColour (roleBody).brighter (1.0f));
        b->setColour (juce::TextButton::textColourOnId, themeColour (roleBody).darker (1.0f));
    }
    // Needed for the panel's own boxes, as paint() asks for the theme colours each time it draws.
    repaint();
}
