#include "gui/FxUnitShared.h"

FxUnitShared::FxUnitShared()
    : names ({ "Oct", "TP", "Shift", "PB" })
{
}
