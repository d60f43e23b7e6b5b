#pragma once

#include "gui/fx/AddComp.h"

/** An insert slot of the MIDI-effect rack: the audio rack's "+" slot with the menu of the eight
    MIDI-effect types (the placed ones greyed); the chosen type is placed at this slot's index. */
class AddFxComp : public AddComp
{
public:
    explicit AddFxComp (int slotIndex);

    /** Shows the type menu inside the enclosing editor; without one nothing opens. */
    void OpenPopupMenu() override;
    /** Item 1000 + type id for the eight types, enabled only where `inChain` is false. */
    static juce::PopupMenu createMidiTypeMenu (const std::array<bool, 8>& inChain);
    /** The menu's answer: 1000 + type id places that unit here; 0 (dismissed) does nothing. */
    void midiMenuResult (int result);

    static constexpr int firstItemId = 1000;
    std::array<bool, 8> inChain {};
};
