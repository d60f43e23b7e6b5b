/*
 * Seeds the four filter selections with the half-open range 0 to 1, which is row 0 alone.
 */
#include "gui/ZuPresetDataBaseData.h"

ZuPresetDataBaseData::ZuPresetDataBaseData()
{
    for (auto* s : { &folderSelection, &categorySelection, &authorSelection, &ratingSelection })
        s->addRange ({ 0, 1 });
}
