/*
 * Manages the ordered chain of MIDI effect units in the rack and the add slots between them. The
 * eight unit panels are members that live as long as this component; the chain only points at
 * those placed, so removing a unit destroys nothing. Edits change the chain, rebuild the slots if
 * the count changed, lay out and then store the chain as text in the rack tree. Undo, presets and
 * reopening go the other way, with recallMidiFxState rebuilding the chain from that text.
 */
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/foundation/RackCommon.h"
#include "gui/midifx/ZuMidiFX_MainPanel.h"
#include "gui/midifx/arp/ArpUnitPanel.h"

namespace
{
constexpr const char* chainPrefix = "MIDIFX:";
// Must equal the length of the prefix above, because reading skips this many characters before the
// first token.
constexpr int prefixLength = 7;
constexpr float gapShare = 0.03f, slotShare = 0.047f, tailShare = 0.015f;
const juce::String defaultScaleLabel { "Scale" };
}

ZuMidiFX_RackContentPanel::ZuMidiFX_RackContentPanel (
    juce::AudioProcessorValueTreeState& state, juce::UndoManager& um, juce::ValueTree midiFxTree,
    juce::ValueTree veloCurveTree, juce::ValueTree scaleTree, const ZuMidiFxModels& m,
    juce::ValueTree arpMasterTree)
    : octPanel (m.oct), transpPanel (m.transp), harmonizerPanel (m.harmonizer), chancePanel (m.noteChance),
      scalerPanel (scaleTree, m.scale), veloPanel (veloCurveTree, um, m.velo), noteEchoPanel (m.noteEcho),
      arpPanel (m.arp, arpMasterTree, um),
      unitTreeNames ({ "MidiFX_Octave", "MidiFX_Transpose", "MidiFX_Harmonizer", "MidiFX_Scale",
                       "MidiFX_Velocity", "MidiFX_Chance", "MidiFX_NoteEcho", "MidiFX_Arp" }),
      rackTree (midiFxTree), undoManager (um)
{
    // The position here is the type number. It must match unitTreeNames, and stored chains contain
    // it plus one, so reordering either list would make saved racks open with different units.
    panelsByType = { &octPanel, &transpPanel, &harmonizerPanel, &scalerPanel,
                     &veloPanel, &chancePanel, &noteEchoPanel, &arpPanel };

    octPanel.setAttachments (state);
    transpPanel.setAttachments (state);
    harmonizerPanel.setAttachments (state);
    scalerPanel.setAttachments (state);
    veloPanel.setAttachments (state);
    chancePanel.setAttachments (state);
    noteEchoPanel.setAttachments (state);
    arpPanel.setAttachments (state);
    for (int t = 0; t < numTypes; ++t)
        panelsByType[(size_t) t]->midiTypeId = t;
    // Read before the recall below, which ends by writing the scale title back into the same
    // property.
    if (rackTree.isValid())
        scalerPanel.setLableText (rackTree.getProperty (scaleLabelId, defaultScaleLabel).toString());

    recallMidiFxState (true);
    arpPanel.page (0).enablementChanged();
    arpPanel.page (1).enablementChanged();
}

ZuMidiFX_RackContentPanel::~ZuMidiFX_RackContentPanel()
{
    // The chain is written once more as the editor closes.
    saveMidiFxState (true);
    // Detaches the placed panels while this component and its members are still whole.
    clearChain();
    addSlots.clear();
}

ZuMidiFxPanelBase* ZuMidiFX_RackContentPanel::unitPanel (int typeId) noexcept
{
    // Numbers out of range give null, including the -1 of a failed name search, so callers can
    // pass a lookup result straight in.
    return juce::isPositiveAndBelow (typeId, numTypes) ? panelsByType[(size_t) typeId] : nullptr;
}

std::array<bool, 8> ZuMidiFX_RackContentPanel::typesInChain() const
{
    std::array<bool, numTypes> placed {};
    for (auto* u : chain)
        placed[(size_t) u->midiTypeId] = true;
    return placed;
}

juce::String ZuMidiFX_RackContentPanel::chainString() const
{
    // An empty chain is stored as empty text without the prefix, which recallMidiFxState takes as
    // a rack with no units.
    if (chain.isEmpty())
        return {};
    juce::StringArray tokens;
    // A token is the type plus one followed by a digit for minimised. An open octave unit and a
    // minimised scale unit give "MIDIFX:10 41".
    for (auto* u : chain)
        tokens.add (juce::String (u->midiTypeId + 1) + (u->isMinimised() ? "1" : "0"));
    return chainPrefix + tokens.joinIntoString (" ");
}

//==============================================================================
void ZuMidiFX_RackContentPanel::saveMidiFxState (bool newTransaction)
{
    if (! rackTree.isValid())
        return;
    // Setting an unchanged value records nothing, so only real changes become undo steps.
    if (newTransaction)
    {
        undoManager.beginNewTransaction();
        rackTree.setProperty (orderId, chainString(), &undoManager);
    }
    else
    {
        // Without the undo manager the write leaves no undo step.
        rackTree.setProperty (orderId, chainString(), nullptr);
    }
    // The scale title is stored outside undo in both cases, so undoing a chain edit does not bring
    // back an older title.
    rackTree.setProperty (scaleLabelId, scalerPanel.titleLabel.getText(), nullptr);
}

void ZuMidiFX_RackContentPanel::clearChain()
{
    // Only takes the panels off the screen; the objects are members and can be placed again.
    for (auto* u : chain)
        removeChildComponent (u);
    chain.clear();
}

void ZuMidiFX_RackContentPanel::recallMidiFxState (bool newTransaction)
{
    const auto text = rackTree[orderId].toString();
    if (text.isNotEmpty())
    {
        clearChain();
        addSlots.clear();

        // Runs parallel to the chain. Skipped tokens add to neither list, so the indices keep
        // matching.
        juce::Array<bool> minimised;
        for (const auto& token : RackCommon::chainTokens (text, prefixLength))
        {
            // Token 41 gives type 41 / 10 - 1 = 3 and minimised 1. Values below 10 are clamped to
            // type 0.
            const int v = RackCommon::tokenValue (token);
            // Types above the last are skipped; a type named twice keeps its first place.
            auto* unit = unitPanel (juce::jmax (0, v / 10 - 1));
            if (unit == nullptr || chain.contains (unit))
                continue;
            chain.add (unit);
            minimised.add (juce::jlimit (0, 1, v % 10) > 0);
        }
        for (int i = 0; i < chain.size(); ++i)
        {
            addAndMakeVisible (chain[i]);
            // Silent, since the single relayout below covers all units at once.
            chain[i]->minimizeButton.setToggleState (minimised[i], juce::dontSendNotification);
        }
        rebuildAddSlots();
    }
    else if (! chain.isEmpty())
    {
        clearChain();
        rebuildAddSlots();
    }
    // A rack that starts out empty takes neither branch above, yet still needs its one slot for
    // adding a first unit.
    if (addSlots.isEmpty())
        rebuildAddSlots();

    relayout();
    // Writing back the normal form of what was just read is no edit of the user's: as its own
    // undo step it would make a first undo do nothing visible and, after an undo, drop the redo.
    juce::ignoreUnused (newTransaction);
    saveMidiFxState (false);
}

void ZuMidiFX_RackContentPanel::rebuildAddSlots()
{
    addSlots.clear();
    // There is one slot more than units: slot k stands before unit k and the last one after the
    // final unit, so three units have slots 0 to 3.
    for (int k = 0; k <= chain.size(); ++k)
    {
        auto* slot = addSlots.add (new AddFxComp (k));
        // New slots have missed the last colorMapping and need the current skin here.
        slot->colourMode = skinMode;
        addAndMakeVisible (slot);
    }
}

void ZuMidiFX_RackContentPanel::relayout()
{
    // Inside the rack page the whole page is laid out again, with its scroll factor updated first.
    // Without that parent, as during construction, the units are placed in the last known area.
    if (auto* rack = findParentComponentOfClass<ZuMidiFX_MainPanel>())
    {
        rack->updateViewPosFactor();
        rack->resized();
    }
    else
    {
        calcChildBounds (lastArea);
    }
}

int ZuMidiFX_RackContentPanel::calcChildBounds (juce::Rectangle<int> area)
{
    // Remembered so that a later edit can place the units without being given an area. The return
    // value is the full width the content needs.
    lastArea = area;
    childRects.clear();
    const int h = area.getHeight(), w = area.getWidth();
    const int gap = juce::jmax (2, (int) (gapShare * (float) h));
    const int slotW = juce::jmax (0, (int) (slotShare * (float) h));
    const int inner = juce::jmax (0, h - 2 * gap);
    const int tail = juce::jmax (5, (int) (tailShare * (float) w));

    const int n = chain.size() + addSlots.size();
    if (n < 1)
        return tail;

    int x = gap;
    // Even positions are slots and odd ones units, both at index p / 2. With a height of 350 and
    // one octave unit, the gap is 10 and a slot 16 wide: the slot spans 10 to 26, the unit 36 to
    // 214 and the last slot 224 to 240. An area 900 wide adds a tail of 13, so the result is 253.
    for (int p = 0; p < n; ++p)
    {
        juce::Rectangle<int> r;
        juce::Component* child = nullptr;
        if (p % 2 == 0)
        {
            r = { x, gap, slotW, inner };
            child = addSlots[p / 2];
        }
        else
        {
            auto* unit = chain[p / 2];
            // Width follows the rack height and not the area width, so units keep their
            // proportions and a long chain grows sideways.
            const double f = unit == nullptr ? 0.0 : (unit->isMinimised() ? (double) minimisedWidthFactor : unit->widthRatio);
            r = { x, gap + 2, juce::jmax (0, (int) (f * h)), juce::jmax (0, inner - 2) };
            child = unit;
        }
        childRects.addWithoutMerging (r);
        if (child != nullptr)
            child->setBounds (r);
        x = r.getRight() + gap;
    }
    return childRects.getRectangle (childRects.getNumRectangles() - 1).getRight() + tail;
}

//==============================================================================
void ZuMidiFX_RackContentPanel::addMidiFxItem (int type, int index)
{
    auto* unit = unitPanel (type);
    // Each type has a single panel and can be placed only once. A repeated or unknown type leaves
    // the chain as it is.
    if (unit == nullptr || chain.contains (unit))
    {
        saveMidiFxState (true);
        return;
    }
    // An index outside the chain means the end; with three units, both -1 and 7 insert at 3.
    if (index < 0 || index > chain.size())
        index = chain.size();
    chain.insert (index, unit);
    addAndMakeVisible (unit);
    rebuildAddSlots();
    relayout();
    calcChildBounds (lastArea);
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::deleteFxItem (int type)
{
    if (auto* unit = unitPanel (type); unit != nullptr && chain.contains (unit))
    {
        // A unit leaves the rack switched on and open, so placing it again shows it ready.
        unit->powerButton.setToggleState (true, juce::sendNotificationSync);
        // Silent, as the layout and the save that follow already take in the change.
        unit->minimizeButton.setToggleState (false, juce::dontSendNotification);
        removeChildComponent (unit);
        chain.removeFirstMatchingValue (unit);
        rebuildAddSlots();
        relayout();
    }
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::deleteAll()
{
    if (! chain.isEmpty())
    {
        // Resets every unit first and saves once at the end, so emptying the rack changes the
        // stored order in one undo step.
        for (auto* u : chain)
        {
            u->powerButton.setToggleState (true, juce::sendNotificationSync);
            u->minimizeButton.setToggleState (false, juce::dontSendNotification);
        }
        clearChain();
        rebuildAddSlots();
        relayout();
    }
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::fxOrderChanged (int dragged, int target)
{
    if (chain.size() >= 2)
    {
        // Both arguments are type numbers, not positions; an unknown type gives null, which is not
        // found in the chain and yields -1. The moved unit takes the target's old index: dragging
        // the first of A B C D onto C gives B C A D. The slots stay, since their number does not
        // change.
        const int s = chain.indexOf (unitPanel (dragged)), d = chain.indexOf (unitPanel (target));
        // A drop from a unit outside this chain moves nothing.
        if (s >= 0 && d >= 0 && s != d)
            chain.move (s, d);
        relayout();
    }
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::fxUnitPanelStateChanged()
{
    // The minimised digit is part of the chain text, so a unit that opens or closes needs saving
    // as well as a new layout.
    relayout();
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::minimizeAllFxPanels()
{
    // Toggled silently, so that many units cause one layout and one save.
    for (auto* u : chain)
        u->minimizeButton.setToggleState (true, juce::dontSendNotification);
    if (! chain.isEmpty())
        relayout();
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::maximizeAllFxPanels()
{
    for (auto* u : chain)
        u->minimizeButton.setToggleState (false, juce::dontSendNotification);
    if (! chain.isEmpty())
        relayout();
    saveMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::scaleChanged (juce::String)
{
    // The argument is not used; the title label is read instead, the same source saveMidiFxState
    // uses.
    if (rackTree.isValid())
        rackTree.setProperty (scaleLabelId, scalerPanel.titleLabel.getText(), nullptr);
}

//==============================================================================
void ZuMidiFX_RackContentPanel::addLocalVtToParentVt (juce::ValueTree& parent)
{
    // Only placed units write their settings; the panels outside the chain are left out of the
    // tree.
    for (auto* u : chain)
        u->addLocalVtToParentVt (parent);
    // Brings the order property up to date before the next line copies it into the parent.
    saveMidiFxState (true);
    parent.setProperty (orderId, rackTree[orderId], nullptr);
}

void ZuMidiFX_RackContentPanel::loadFxRackStateFromVt (const juce::ValueTree& tree)
{
    if (! chain.isEmpty())
    {
        clearChain();
        rebuildAddSlots();
        relayout();
    }
    // A tree without an order gives an empty value, which the recall below turns into an empty
    // rack.
    rackTree.setProperty (orderId, tree.hasProperty (orderId) ? tree[orderId] : juce::var(), nullptr);
    // Children are matched by tree type name, and unknown names are skipped. The units take their
    // values before the recall places them.
    for (const auto& child : tree)
        if (auto* unit = unitPanel (unitTreeNames.indexOf (child.getType().toString())))
            unit->updateFxStateFromVt (child);
    recallMidiFxState (true);
}

void ZuMidiFX_RackContentPanel::presetChanged()
{
    veloPanel.shapePanel.presetChanged();
    scalerPanel.presetChanged();
    // Has to precede the recall, which writes the scale title back into this property.
    scalerPanel.setLableText (rackTree.getProperty (scaleLabelId, defaultScaleLabel).toString());
    recallMidiFxState (true);
    arpPanel.presetChanged();
    arpPanel.page (0).enablementChanged();
    arpPanel.page (1).enablementChanged();
    arpPanel.layerButtonClicked();
    arpPanel.page (0).arpModeChanged();
    arpPanel.page (1).arpModeChanged();
}

void ZuMidiFX_RackContentPanel::initAllTriggered()
{
    scalerPanel.initialize();
    presetChanged();
}

void ZuMidiFX_RackContentPanel::undoRedoTriggered()
{
    recallMidiFxState (true);
    arpPanel.page (0).grid.undoRedoTriggered();
    arpPanel.page (1).grid.undoRedoTriggered();
    // The curve's points address tree entries by position: left from before the step, an edit
    // would land in the wrong entry, and the engine would keep the curve that was undone.
    veloPanel.shapePanel.undoRedo (true);
}

//==============================================================================
void ZuMidiFX_RackContentPanel::colorMapping()
{
    for (auto* slot : addSlots)
    {
        // The skin number is set before the repaint that depends on it, and likewise for the
        // panels below.
        slot->colourMode = skinMode;
        slot->repaint();
    }
    // Covers the units outside the chain too, because addMidiFxItem places them later without
    // another colour pass.
    for (auto* p : std::initializer_list<ZuMidiFxPanelBase*> { &octPanel, &transpPanel, &harmonizerPanel, &chancePanel,
                                                                &scalerPanel, &veloPanel, &noteEchoPanel, &arpPanel })
    {
        p->skinMode = skinMode;
        p->colorMapping();
    }
    repaint();
}

void ZuMidiFX_RackContentPanel::dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details)
{
    DragContainer::dragOperationStarted (details);
    // The rack page scrolls while the drag nears an edge; without such a parent the drag simply
    // goes on unassisted.
    if (auto* rack = findParentComponentOfClass<ZuMidiFX_MainPanel>())
        rack->unitDragStarted();
}

void ZuMidiFX_RackContentPanel::calloutBoxButtonIsClicked (int buttonId)
{
    auto* rack = findParentComponentOfClass<ZuMidiFX_MainPanel>();
    // The preset functions live in the rack page, so a button pressed outside one does nothing.
    // Ids other than 0 and 1 are ignored as well.
    if (rack == nullptr)
        return;
    if (buttonId == 0)
        rack->savePreset (ZuMidiFX_MainPanel::saveId);
    else if (buttonId == 1)
        rack->savePreset (ZuMidiFX_MainPanel::saveAsId);
}
