/*
 * Fills the code list from the ModSrcList table, keeping its order.
 */
#include "gui/modulation/ModSrcIdAndText.h"

#include "gui/modulation/ModSrcList.h"

ModSrcIdAndText::ModSrcIdAndText()
{
    for (const auto& source : ModSrcList::sources)
        codes.add (source.code);
}
