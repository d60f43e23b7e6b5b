/*
 * Looks up the filter panel through the parent chain at click time, since the button has no parent
 * during construction, and does nothing when none is found.
 */
#include "gui/fx/FtypeButton.h"
#include "gui/fx/ZuRackFx_SvfPanel.h"

FtypeButton::FtypeButton() : RackFxChoiceSelector ({ "LP", "BP", "HP" }, "Selects the filter type", { 0.31f, 0.3f })
{
    onClick = [this]
    {
        if (auto* panel = findParentComponentOfClass<ZuRackFx_SvfPanel>())
            panel->filterTypeButtonClicked();
    };
}
