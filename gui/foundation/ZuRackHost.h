#pragma once

#include <juce_core/juce_core.h>

/** What a rack unit panel (ZuMidiFxPanelBase) asks of the rack it sits in. Both rack content
    panels implement it; a unit finds its rack as its nearest ancestor of this class, so the unit
    base names neither rack. Type ids are those of the unit's own rack (MIDI 0..7, audio 10..34).
    Message thread only. */
class ZuRackHost
{
public:
    virtual ~ZuRackHost() = default;

    /** "Delete This FX": the unit leaves the chain; the rack stores the new order. */
    virtual void deleteRackUnit (int typeId) = 0;
    /** The unit of `draggedTypeId` was dropped onto the unit of `targetTypeId`: it takes the
        target's place and the rack stores the new order. */
    virtual void rackUnitOrderChanged (int draggedTypeId, int targetTypeId) = 0;
    /** A unit was minimised or restored: the rack lays itself out again and stores the order. */
    virtual void rackUnitStateChanged() = 0;
    /** A unit loaded one of its own presets, named `presetName`. */
    virtual void rackUnitPresetLoaded (const juce::String& presetName) = 0;
};
