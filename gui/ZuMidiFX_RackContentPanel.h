#pragma once

#include "gui/ZuGuiBase.h"

/** The content of the MIDI-effect rack: owns the eight unit panels and runs their drags. A stand-in with its final shape: it shows nothing yet. */
class ZuMidiFX_RackContentPanel : public ZuGuiBase
{
public:
    ZuMidiFX_RackContentPanel ();
    ~ZuMidiFX_RackContentPanel() override;

    virtual void deleteFxItem (int midiTypeId);
    virtual void fxOrderChanged (int draggedTypeId, int targetTypeId);
    virtual void fxUnitPanelStateChanged();
    virtual void scaleChanged (juce::String);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuMidiFX_RackContentPanel)
};
