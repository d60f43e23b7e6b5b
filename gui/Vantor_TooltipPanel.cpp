/*
 * Sets the base colour on construction and again in updateCompColor, which also repaints; a resize
 * only forwards to an empty layout hook.
 */
#include "gui/Vantor_TooltipPanel.h"

Vantor_TooltipPanel::Vantor_TooltipPanel()
{
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
}

Vantor_TooltipPanel::~Vantor_TooltipPanel() = default;

void Vantor_TooltipPanel::resized()
{
    resize_guiBounds();
}

void Vantor_TooltipPanel::resize_guiBounds() {}

void Vantor_TooltipPanel::updateCompColor()
{
    baseColor = themeColour (Vantor_ColorTheme::menuBarBg);
    repaint();
}
