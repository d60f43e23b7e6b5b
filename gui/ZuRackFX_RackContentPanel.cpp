/*
 * Defines the virtual callbacks of the audio rack content as empty bodies, so a call does nothing
 * unless overridden.
 */
#include "gui/ZuRackFX_RackContentPanel.h"

ZuRackFX_RackContentPanel::ZuRackFX_RackContentPanel () {}
ZuRackFX_RackContentPanel::~ZuRackFX_RackContentPanel() = default;

void ZuRackFX_RackContentPanel::deleteFxItem (MenuItems) {}
void ZuRackFX_RackContentPanel::fxOrderChanged (MenuItems, MenuItems) {}
void ZuRackFX_RackContentPanel::fxUnitPanelStateChanged() {}
