#include "gui/ModSrcIdAndText.h"

#include "gui/ModSrcList.h"

ModSrcIdAndText::ModSrcIdAndText()
{
    for (const auto& source : ModSrcList::sources)
        codes.add (source.code);
}
