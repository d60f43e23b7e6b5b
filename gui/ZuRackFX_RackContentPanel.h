#pragma once

#include "gui/ZuGuiBase.h"
#include "gui/ZuRackFxMenuItems.h"

/** The content of the audio-effect rack: owns the unit panels and the oscilloscope and runs their drags. A stand-in with its final shape: it shows nothing yet. */
class ZuRackFX_RackContentPanel : public ZuGuiBase
{
public:
    ZuRackFX_RackContentPanel ();
    ~ZuRackFX_RackContentPanel() override;

    virtual void deleteFxItem (MenuItems typeId);
    virtual void fxOrderChanged (MenuItems draggedTypeId, MenuItems targetTypeId);
    virtual void fxUnitPanelStateChanged();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFX_RackContentPanel)
};
