#pragma once

#include "gui/ZuGuiBase.h"

/** The filter-input selector: its fourth button reads "OSC4" in mode 4, else "NOIZ". A stand-in with its final shape: it shows nothing yet. */
class FiltInputButton : public ZuGuiBase
{
public:
    FiltInputButton ();
    ~FiltInputButton() override;

    void setOscMode (int mode);
    int getOscMode() const noexcept { return oscMode; }

private:
    int oscMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltInputButton)
};
