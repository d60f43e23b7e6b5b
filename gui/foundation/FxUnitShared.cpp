/*
 * Fills the shared list of unit texts in fixed order.
 */
#include "gui/foundation/FxUnitShared.h"

FxUnitShared::FxUnitShared()
    : names ({ "Oct", "TP", "Shift", "PB" })
{
}
