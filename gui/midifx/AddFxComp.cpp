/*
 * Offers a menu of effect types and passes the choice on to the enclosing rack. OpenPopupMenu()
 * refreshes the placed types, shows the menu and returns at once; midiMenuResult() runs later with
 * the answer and takes off the offset that createMidiTypeMenu() added.
 */
#include "gui/midifx/AddFxComp.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "gui/foundation/ZuEditorHost.h"

namespace
{
// The position in this list is the type id handed to the rack, so the order matters: Scaler is 3
// and becomes menu item 1003.
const juce::StringArray typeNames { "Octave", "Transposer", "Harmonizer", "Scaler",
                                    "Velocity", "Note Chance", "Note Echo", "Arpeggiator" };
}

AddFxComp::AddFxComp (int index) : AddComp (index)
{
    setTooltip ("Click to insert a MIDI effect module here");
}

juce::PopupMenu AddFxComp::createMidiTypeMenu (const std::array<bool, 8>& placed)
{
    juce::PopupMenu menu;
    for (int t = 0; t < (int) placed.size(); ++t)
        menu.addItem (firstItemId + t, typeNames[t], ! placed[(size_t) t], false);
    return menu;
}

void AddFxComp::OpenPopupMenu()
{
    auto* editor = findParentComponentOfClass<ZuEditorHost>();
    if (editor == nullptr)
        return;
    // Without a rack, inChain keeps its earlier content, which is all false at the start.
    if (auto* rack = findParentComponentOfClass<ZuMidiFX_RackContentPanel>())
        inChain = rack->typesInChain();

    const auto options = editor->menuOptions (16).withTargetComponent (&menuTarget);
    // The answer comes asynchronously, when this slot may already be deleted; the SafePointer is
    // null then and the answer is dropped.
    createMidiTypeMenu (inChain).showMenuAsync (options, [safe = juce::Component::SafePointer<AddFxComp> (this)] (int r)
    {
        if (safe != nullptr)
            safe->midiMenuResult (r);
    });
}

void AddFxComp::midiMenuResult (int result)
{
    if (result < firstItemId)
        return;
    if (auto* rack = findParentComponentOfClass<ZuMidiFX_RackContentPanel>())
        rack->addMidiFxItem (result - firstItemId, slotIndex);
}
