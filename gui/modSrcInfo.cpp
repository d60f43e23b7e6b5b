/*
 * Appends the code of each ModSrcList source, in list order.
 */
#include "gui/modSrcInfo.h"

#include "gui/ModSrcList.h"

modSrcInfo::modSrcInfo()
{
    for (const auto& source : ModSrcList::sources)
        codes.add (source.code);
}
