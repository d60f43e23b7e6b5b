#include "gui/midifx/AddFxComp.h"
#include "gui/midifx/ZuMidiFX_RackContentPanel.h"
#include "plugin/PluginEditor.h"

namespace
{
constexpr float menuWidthShare = 0.06f, menuItemShare = 0.033f;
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
    auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    if (auto* rack = findParentComponentOfClass<ZuMidiFX_RackContentPanel>())
        inChain = rack->typesInChain();

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (menuWidthShare * (float) editor->getWidth()))
                             .withStandardItemHeight ((int) (menuItemShare * (float) editor->getHeight()))
                             .withMaximumNumColumns (16)
                             .withTargetComponent (&menuTarget)
                             .withParentComponent (editor);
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
