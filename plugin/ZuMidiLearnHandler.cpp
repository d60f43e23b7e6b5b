/*
 * Links MIDI controller numbers to parameter IDs through a right-click menu. A right click on a
 * component whose ID is learnable opens the menu, and choosing learn there stores the target, arms
 * learning and starts a timeout. A later call to assignMidiCcToParam writes that target into a
 * list indexed by controller number; if the timer fires first, learning is disarmed. Lookups
 * search the same list backwards, from ID to number, so the list is the single record of
 * assignments.
 */
#include "plugin/ZuMidiLearnHandler.h"

ZuMidiLearnHandler::ZuMidiLearnHandler()
{
    prepare();
}

namespace
{
/** The IDs the handler offers its menu for, in menu order. */
juce::StringArray makeLearnableIds()
{
    juce::StringArray ids;

    // Per-step lanes of three sequencer rows of 16 steps.
    static const char* const laneNames[] = { "note", "vel", "gate", "prob", "ratchet", "slide", "mod", "on" };
    // IDs are built from one-based numbers, from "seqrow1_step1_note" to "seqrow3_step16_on": 3 x
    // 16 x 8 = 384 entries. A component is matched by its exact text, so both spellings must
    // change together.
    for (int row = 1; row <= 3; ++row)
        for (int step = 1; step <= 16; ++step)
            for (auto* lane : laneNames)
                ids.add ("seqrow" + juce::String (row) + "_step" + juce::String (step) + "_" + lane);

    // The rows' and the sequencer's own settings.
    static const char* const rowSettings[] = { "length", "rate", "swing", "dir", "octave",
                                               "transpose", "gatelen", "velscale", "mute", "solo" };
    for (int row = 1; row <= 3; ++row)
        for (auto* setting : rowSettings)
            ids.add ("seqrow" + juce::String (row) + "_" + setting);

    // Scale settings: twelve degrees, root, mode and switch.
    for (int degree = 1; degree <= 12; ++degree)
        ids.add ("seqscale_degree" + juce::String (degree));
    for (auto* setting : { "seqscale_root", "seqscale_mode", "seqscale_on" })
        ids.add (setting);

    // Modulation-unit settings.
    static const char* const unitSettings[] = { "rate", "depth", "shape", "phase", "sync",
                                                "retrig", "offset", "smooth", "on" };
    for (int unit = 1; unit <= 4; ++unit)
        for (auto* setting : unitSettings)
            ids.add ("seqmod" + juce::String (unit) + "_" + setting);

    // An eight-unit modulation matrix of five slots.
    static const char* const slotFields[] = { "src", "dst", "amt", "on" };
    for (int unit = 1; unit <= 8; ++unit)
        for (int slot = 1; slot <= 5; ++slot)
            for (auto* field : slotFields)
                ids.add ("seqmatrix" + juce::String (unit) + "_slot" + juce::String (slot) + "_" + field);

    return ids;
}
} // namespace

// Drops every assignment and leaves 128 empty entries, so that an entry's index is its controller
// number, 0 to 127. Later changes replace entries in place and never add or remove one, which
// would shift the numbers.
void ZuMidiLearnHandler::prepare()
{
    menuCcMap.clearQuick();
    for (int i = 0; i < 128; ++i)
        menuCcMap.add ({});

    // Every settings state has a handler, and the list never changes: it is built once and
    // shared (the texts are reference-counted, so a copy costs no text).
    static const juce::StringArray allLearnableIds = makeLearnableIds();
    learnableIds = allLearnableIds;
}

void ZuMidiLearnHandler::timerCallback()
{
    // A JUCE timer repeats until stopped; stopping it here makes the timeout fire once per arming.
    stopTimer();
    menuLearnArmed = false;
}

int ZuMidiLearnHandler::getCurAssignedCcNumb (juce::String paramId) const
{
    // Unassigned entries are empty text, so an empty ID is assigned nowhere.
    return paramId.isEmpty() ? -1 : menuCcMap.indexOf (paramId);
}

void ZuMidiLearnHandler::assignMidiCcToParam (int ccNumber)
{
    // A number outside the list changes no assignment and keeps the target, but still ends
    // learning below.
    if (ccNumber >= 0 && ccNumber < menuCcMap.size())
    {
        // A parameter holds one controller at most. Moving it from 20 to 74 empties entry 20, then
        // fills entry 74. The old entry must go first: when the same number is learned again,
        // clearing last would wipe the new assignment.
        const int former = menuCcMap.indexOf (menuLearnTarget);
        if (former >= 0)
            menuCcMap.set (former, {});

        // Whatever parameter held this number before is replaced and so loses its controller.
        menuCcMap.set (ccNumber, menuLearnTarget);
        menuLearnTarget.clear();
    }

    menuLearnArmed = false;
    stopTimer();
}

void ZuMidiLearnHandler::midiUnLearn (juce::String paramId)
{
    const int slot = menuCcMap.indexOf (paramId);
    if (slot >= 0)
        menuCcMap.set (slot, {});

    menuLearnArmed = false;
    stopTimer();
}

juce::PopupMenu ZuMidiLearnHandler::getMyMidiLearnMenu (juce::String paramId) const
{
    const int cc = getCurAssignedCcNumb (paramId);

    juce::PopupMenu menu;
    menu.addItem (1, "Midi Learn");
    menu.addItem (2, "Midi UnLearn");
    menu.addSeparator();
    menu.addItem (3, "Assigned CC: " + (cc >= 0 ? juce::String (cc) : juce::String ("---")), false);
    return menu;
}

void ZuMidiLearnHandler::handleMidiLearnMenu (const juce::MouseEvent& event, juce::Rectangle<int>, juce::String paramId)
{
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth (78)
                             .withStandardItemHeight (35)
                             .withMaximumNumColumns (4)
                             .withTargetComponent (event.eventComponent);

    getMyMidiLearnMenu (paramId).showMenuAsync (options, [this, paramId] (int result)
    {
        // Runs after the menu closes; a dismissed menu gives 0, which matches neither choice.
        handleMidiLearnMenuResult (result, paramId);
    });
}

void ZuMidiLearnHandler::handleMidiLearnMenuResult (int itemId, const juce::String& paramId)
{
    if (itemId == 1)
    {
        menuLearnTarget = paramId;
        menuLearnArmed = true;
        // Choosing learn again while armed replaces the target and restarts the full timeout.
        startTimer (menuLearnTimeoutMs);
    }
    else if (itemId == 2)
    {
        const int slot = menuCcMap.indexOf (paramId);
        if (slot >= 0)
        {
            menuCcMap.set (slot, {});
            menuLearnArmed = false;
            stopTimer();
        }
    }
}

void ZuMidiLearnHandler::handleRightClick (const juce::MouseEvent& event, juce::Rectangle<int> area)
{
    auto* clicked = event.eventComponent;
    if (clicked == nullptr)
        return;

    auto id = clicked->getComponentID();
    if (! learnableIds.contains (id))
    {
        // The click may land on a child inside the control, so the direct parent's ID is tried
        // too, but no ancestor further up.
        auto* parent = clicked->getParentComponent();
        if (parent == nullptr || ! learnableIds.contains (parent->getComponentID()))
            return;

        id = parent->getComponentID();
    }

    handleMidiLearnMenu (event, area, id);
}
