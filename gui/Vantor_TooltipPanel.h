#pragma once

#include "gui/ZuGuiBase.h"

/** The tooltip strip along the editor's bottom edge. A stand-in with its final shape: it shows
    nothing yet. Its colours are set when it is built; a change of colour scheme only hands it
    the skin mode (its colorMapping is the base's). */
class Vantor_TooltipPanel : public ZuGuiBase
{
public:
    Vantor_TooltipPanel();
    ~Vantor_TooltipPanel() override;

    void resized() override;
    void resize_guiBounds() override;
    /** Base colour = role 0 of the skin mode. */
    void updateCompColor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_TooltipPanel)
};
