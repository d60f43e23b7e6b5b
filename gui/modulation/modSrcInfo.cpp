/*
 * Copies each source's code from the shared source list, in list order.
 */
#include "gui/modulation/modSrcInfo.h"

#include "gui/modulation/ModSrcList.h"

modSrcInfo::modSrcInfo()
{
    for (const auto& source : ModSrcList::sources)
        codes.add (source.code);
}
