/*
 * Holds the rack's units in order and keeps the add slots, the bounds on screen and the stored
 * order string in step with them. The panels are members built once; units only points to those
 * now placed, so taking one out deletes nothing. A change to the number of units is followed by
 * rebuildAddSlots, relayout and saveMidiFxState, in that order. recallMidiFxState goes the other
 * way and rebuilds the list from the string.
 */
#include "gui/fx/ZuRackFX_RackContentPanel.h"
#include "gui/fx/ZuRackFx_MainPanel.h"
#include "gui/foundation/RackCommon.h"
#include "fx/FxChainData.h"

namespace
{
// prefixLength must match the length of chainPrefix, since recallMidiFxState hands it to the token
// parser together with the text.
constexpr const char* chainPrefix = "FxChain:";
constexpr int prefixLength = 8;
constexpr float gapShare = 0.03f, slotShare = 0.047f, tailShare = 0.015f;
}

ZuRackFX_RackContentPanel::ZuRackFX_RackContentPanel (
    juce::AudioProcessorValueTreeState& state, juce::UndoManager& um, FxChainData& chain,
    const ZuRackFxModels& m, TriggeredScope& scope, juce::ValueTree fxRackTree)
    : rackTree (fxRackTree), chainData (chain),
      delayPanel (m.delay), revDelayPanel (m.revDelay), modDelayPanel (m.modDelay), grainDelayPanel (m.grainDelay),
      lofiDelayPanel (m.lofiDelay), svfPanel (m.svf), formantPanel (m.formant), eqPanel (m.eq), combPanel (m.comb),
      dualCombPanel (m.dualComb), chorusPanel (m.chorus), flangerPanel (m.flanger), phaserPanel (m.phaser),
      trePanPanel (m.trePan), freqShifterPanel (m.fshift), grainShifterPanel (m.gshift), lofiPanel (m.lofi),
      clipPanel (m.clip), odDistPanel (m.odDist), compPanel (m.comp), gatePanel (m.gate), envShaperPanel (m.envShaper),
      reverbPanel (m.reverb), utilityPanel (m.util), oscilloPanel (scope), undoManager (um)
{
    // The names stand in the same order as the panels in panelsByType: loadFxRackStateFromVt finds
    // a name's index here and uses it there, so a new type must take the same position in both.
    treeTypes = { "AudioFX_Delay", "AudioFX_RevDelay", "AudioFX_ModDelay", "AudioFX_GrainDelay", "AudioFX_LofiDelay",
                  "AudioFX_Svf", "AudioFX_Formant", "AudioFX_EQ3", "AudioFX_Comb", "AudioFX_Dcomb", "AudioFX_Chorus",
                  "AudioFX_Flanger", "AudioFX_Phaser", "AudioFX_TrePan", "AudioFX_Fshift", "AudioFX_Gshift",
                  "AudioFX_Lofi", "AudioFX_Clip", "AudioFX_OdDist", "AudioFX_Comp", "AudioFX_Gate", "AudioFX_Envs",
                  "AudioFX_Reverb", "AudioFX_Util", "AudioFX_Oscilo" };

    panelsByType = { &delayPanel, &revDelayPanel, &modDelayPanel, &grainDelayPanel, &lofiDelayPanel, &svfPanel,
                     &formantPanel, &eqPanel, &combPanel, &dualCombPanel, &chorusPanel, &flangerPanel, &phaserPanel,
                     &trePanPanel, &freqShifterPanel, &grainShifterPanel, &lofiPanel, &clipPanel, &odDistPanel,
                     &compPanel, &gatePanel, &envShaperPanel, &reverbPanel, &utilityPanel, &oscilloPanel };

    delayPanel.setAttachments (state);
    revDelayPanel.setAttachments (state);
    modDelayPanel.setAttachments (state);
    grainDelayPanel.setAttachments (state);
    lofiDelayPanel.setAttachments (state);
    svfPanel.setAttachments (state);
    utilityPanel.setAttachments (state);
    oscilloPanel.setAttachments (state);
    combPanel.setAttachments (state);
    formantPanel.setAttachments (state);
    eqPanel.setAttachments (state);
    dualCombPanel.setAttachments (state);
    compPanel.setAttachments (state);
    gatePanel.setAttachments (state);
    envShaperPanel.setAttachments (state);
    lofiPanel.setAttachments (state);
    clipPanel.setAttachments (state);
    odDistPanel.setAttachments (state);
    chorusPanel.setAttachments (state);
    flangerPanel.setAttachments (state);
    phaserPanel.setAttachments (state);
    trePanPanel.setAttachments (state);
    freqShifterPanel.setAttachments (state);
    grainShifterPanel.setAttachments (state);
    reverbPanel.setAttachments (state);

    // The id is firstTypeId plus the position in the table, which unitPanel reverses. It has to be
    // set before the recall below, because saving writes audioTypeId into the order string.
    for (int t = firstTypeId; t <= lastTypeId; ++t)
        if (auto* panel = panelsByType[(size_t) (t - firstTypeId)])   // a type without a panel stays empty
            panel->audioTypeId = t;

    recallMidiFxState();
}

ZuRackFX_RackContentPanel::~ZuRackFX_RackContentPanel()
{
    units.clear();
}

ZuMidiFxPanelBase* ZuRackFX_RackContentPanel::unitPanel (int typeId)
{
    return typeId >= firstTypeId && typeId <= lastTypeId ? panelsByType[(size_t) (typeId - firstTypeId)] : nullptr;
}

// Each token is the type id with one more digit for the minimised state: id 12 minimised and id 7
// open give "FxChain:121 70". An empty rack gives an empty string without the prefix.
juce::String ZuRackFX_RackContentPanel::chainString() const
{
    if (units.isEmpty())
        return {};
    juce::StringArray tokens;
    for (auto* u : units)
        tokens.add (juce::String (u->audioTypeId) + (u->isMinimised() ? "1" : "0"));
    return chainPrefix + tokens.joinIntoString (" ");
}

//==============================================================================
void ZuRackFX_RackContentPanel::saveMidiFxState()
{
    const auto text = chainString();
    if (text.isEmpty())
    {
        chainData.setFxOrderStr ({});
        undoManager.beginNewTransaction();
        rackTree.setProperty (fxOrderId, juce::var(), &undoManager);
        return;
    }
    undoManager.beginNewTransaction();
    rackTree.setProperty (fxOrderId, text, &undoManager);
    chainData.setFxOrderStr (text);
}

void ZuRackFX_RackContentPanel::recallMidiFxState()
{
    const auto text = rackTree[fxOrderId].toString();
    if (text.isNotEmpty())
    {
        for (auto* u : units)
            removeChildComponent (u);
        units.clear();
        addSlots.clear();

        juce::Array<int> minimised;
        for (const auto& token : RackCommon::chainTokens (text, prefixLength))
        {
            // The last digit is split off again: 121 gives type 12 and a remainder of 1, so
            // minimised.
            const int v = RackCommon::tokenValue (token);
            const int type = v / 10;
            // A unit occupies one slot: a type named twice keeps its first place.
            auto* unit = unitPanel (type);
            if (unit == nullptr || units.contains (unit))
                continue;
            units.add (unit);
            minimised.add (v - 10 * type > 0 ? 1 : 0);
        }
        for (int i = 0; i < units.size(); ++i)
        {
            addAndMakeVisible (units[i]);
            // Set for open units too, since a panel keeps its last state. No notification goes out
            // while the rack is half built.
            units[i]->minimizeButton.setToggleState (minimised[i] != 0, juce::dontSendNotification);
        }
        rebuildAddSlots();
        relayout();
    }
    else if (! units.isEmpty())
    {
        for (auto* u : units)
            removeChildComponent (u);
        units.clear();
        rebuildAddSlots();
        relayout();
    }

    // An empty rack at start-up has passed neither branch above and still needs its one slot.
    if (addSlots.isEmpty())
        rebuildAddSlots();

    chainData.setFxOrderStr (text);
    // Writes the order back as it was understood, so repeated and unknown types also leave the
    // stored string.
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::rebuildAddSlots()
{
    addSlots.clear();
    // Slot k sits before unit k and the last one after all units, so 3 units have 4 slots.
    for (int k = 0; k <= units.size(); ++k)
    {
        auto* slot = addSlots.add (new AddComp (k));
        slot->colourMode = skinMode;
        addAndMakeVisible (slot);
    }
}

void ZuRackFX_RackContentPanel::relayout()
{
    if (auto* header = findParentComponentOfClass<ZuRackFx_MainPanel>())
    {
        header->updateViewPosFactor();
        header->resized();
    }
    else
    {
        calcChildBounds (lastArea);
    }
}

// Lays slots and units out in turn from left to right and returns the width they need. Only the
// size of the area counts, not its position. With h 410 the gap is 12, the height 386 and a slot
// 19 wide: the first slot covers 12 to 31, and a unit with widthRatio 1.5 then covers 43 to 658.
int ZuRackFX_RackContentPanel::calcChildBounds (juce::Rectangle<int> area)
{
    lastArea = area;
    slotRects.clear();
    const int h = area.getHeight(), w = area.getWidth();
    const int g = juce::jmax (2, (int) (gapShare * (float) h));
    const int slotH = juce::jmax (0, h - 2 * g);
    const int slotW = juce::jmax (0, (int) (slotShare * (float) h));

    int x = g;
    for (int i = 0; i < 2 * units.size() + 1; ++i)
    {
        int width = slotW;
        juce::Component* child = nullptr;
        if (i % 2 == 0)
        {
            child = addSlots[i / 2];
        }
        else
        {
            auto* unit = units[i / 2];
            const double f = unit->isMinimised() ? (double) minimisedWidthFactor : unit->widthRatio;
            width = juce::jmax (0, (int) (f * h));
            child = unit;
        }
        const juce::Rectangle<int> r (x, g, width, slotH);
        slotRects.add (r);
        if (child != nullptr)
            child->setBounds (r);
        x = r.getRight() + g;
    }
    const int tail = juce::jmax (5, (int) (tailShare * (float) w));
    return slotRects.isEmpty() ? tail : slotRects.getLast().getRight() + tail;
}

//==============================================================================
void ZuRackFX_RackContentPanel::addMidiFxItem (MenuItems type, int index)
{
    auto* unit = unitPanel (type);
    // A type can be placed only once, because each has a single panel; a second request changes
    // nothing but still saves.
    if (unit == nullptr || units.contains (unit))
    {
        saveMidiFxState();
        return;
    }
    if (index < 0 || index > units.size())
        index = units.size();
    units.insert (index, unit);
    addAndMakeVisible (unit);
    rebuildAddSlots();
    relayout();
    calcChildBounds (lastArea);
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::removeUnitFromView (ZuMidiFxPanelBase& unit)
{
    // A unit leaves the rack switched on and open, so placing it again shows it ready.
    unit.powerButton.setToggleState (true, juce::sendNotificationSync);
    unit.minimizeButton.setToggleState (false, juce::dontSendNotification);
    removeChildComponent (&unit);
}

void ZuRackFX_RackContentPanel::deleteFxItem (MenuItems typeId)
{
    for (auto* u : units)
    {
        if (u->audioTypeId == (int) typeId)
        {
            removeUnitFromView (*u);
            units.removeFirstMatchingValue (u);
            rebuildAddSlots();
            relayout();
            // units has changed under the loop, so it must end here; a type is placed once, so
            // there is no second match.
            break;
        }
    }
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::deleteAll()
{
    if (! units.isEmpty())
    {
        for (auto* u : units)
            removeUnitFromView (*u);
        units.clear();
        rebuildAddSlots();
        relayout();
    }
    saveMidiFxState();
}

// The dragged unit takes the target's index: with A B C D, dropping A on C gives B C A D, and
// dropping D on A gives D A B C. The number of units stays the same, so the slots need no rebuild.
void ZuRackFX_RackContentPanel::fxOrderChanged (MenuItems dragged, MenuItems target)
{
    if (units.size() >= 2)
    {
        int d = -1, t = -1;
        for (int i = 0; i < units.size(); ++i)
        {
            if (units[i]->audioTypeId == (int) dragged) d = i;
            if (units[i]->audioTypeId == (int) target) t = i;
        }
        // A drop from outside this rack (the MIDI units share the drag prefix) moves nothing.
        if (d >= 0 && t >= 0 && d != t)
            units.move (d, t);
        relayout();
    }
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::fxUnitPanelStateChanged()
{
    relayout();
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::minimizeAllFxPanels()
{
    // Switching without notification leaves one layout and one save for the whole rack.
    for (auto* u : units)
        u->minimizeButton.setToggleState (true, juce::dontSendNotification);
    if (! units.isEmpty())
        relayout();
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::maximizeAllFxPanels()
{
    for (auto* u : units)
        u->minimizeButton.setToggleState (false, juce::dontSendNotification);
    if (! units.isEmpty())
        relayout();
    saveMidiFxState();
}

void ZuRackFX_RackContentPanel::getFxActiveStates (AddComp::PlacedTypes& states) const
{
    // The array is indexed by the type id itself, not by its distance from firstTypeId, and is
    // cleared first so that units no longer placed read false.
    states.fill (false);
    for (auto* u : units)
        if (juce::isPositiveAndBelow (u->audioTypeId, (int) states.size()))
            states[(size_t) u->audioTypeId] = true;
}

//==============================================================================
void ZuRackFX_RackContentPanel::addLocalVtToParentVt (juce::ValueTree& tree)
{
    for (auto* u : units)
        u->addLocalVtToParentVt (tree);
    // Saving first brings rackTree up to date, so the order copied below matches the units just
    // added.
    saveMidiFxState();
    tree.setProperty (fxOrderId, rackTree[fxOrderId], nullptr);
}

void ZuRackFX_RackContentPanel::loadFxRackStateFromVt (const juce::ValueTree& tree)
{
    const juce::ScopedLock sl (loadLock);
    // deleteAll has to come first, since its save clears the order property that the next line
    // fills. A tree without the property leaves the rack empty.
    deleteAll();
    rackTree.setProperty (fxOrderId, tree.hasProperty (fxOrderId) ? tree[fxOrderId] : juce::var(), nullptr);
    for (const auto& child : tree)
    {
        // The children set their panels whether or not the order string places them; a name not in
        // treeTypes is skipped.
        const int index = treeTypes.indexOf (child.getType().toString());
        if (index >= 0)
            panelsByType[(size_t) index]->updateFxStateFromVt (child);
    }
    recallMidiFxState();
}

//==============================================================================
void ZuRackFX_RackContentPanel::colorMapping()
{
    // Runs over the panels of all types, so one that is placed later already has the current
    // colours. New slots get skinMode in rebuildAddSlots.
    for (auto* p : panelsByType)
    {
        if (p == nullptr)
            continue;   // a type the engine builds and no panel shows yet
        p->skinMode = skinMode;
        p->colorMapping();
    }
    for (auto* slot : addSlots)
    {
        slot->colourMode = skinMode;
        slot->repaint();
    }
    repaint();
}

void ZuRackFX_RackContentPanel::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    DragContainer::dragOperationStarted (details);
    if (auto* header = findParentComponentOfClass<ZuRackFx_MainPanel>())
        header->unitDragStarted();
}

// Ids other than 0 and 1 do nothing, and without a main panel above the click is dropped.
void ZuRackFX_RackContentPanel::calloutBoxButtonIsClicked (int buttonId)
{
    auto* header = findParentComponentOfClass<ZuRackFx_MainPanel>();
    if (header == nullptr)
        return;
    if (buttonId == 0)
        header->savePreset (1000);
    else if (buttonId == 1)
        header->savePreset (1001);
}
