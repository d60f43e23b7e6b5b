/*
 * Configures the base selector with two labels: index 0 is "OD", index 1 "Dist".
 */
#include "gui/fx/OdDistModeButton.h"
#include "gui/fx/RackFxPanelSetup.h"

OdDistModeButton::OdDistModeButton()
    : RackFxChoiceSelector ({ "OD", "Dist" }, "Changes overdrive/distortion mode",
                            { 0.43f, 0.5f, RackFxPanelSetup::ctrlBox, 0.78 })
{
}
