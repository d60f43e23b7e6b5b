#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

/** Which envelope units the envelope panel shows: "1" (env 1 and 2), "2" (env 3 and 4) or
    "All". Every change tells the envelope panel. */
class EnvDispButton : public SelectorButtonStrip
{
public:
    EnvDispButton();
    ~EnvDispButton() override;

    void colorMapping() override;

    /** The text of unlit page buttons on the section-button colour, as the scheme wants it. */
    static juce::Colour unlitTextColour (const ZuGuiBase& panel, int skin);

protected:
    void selectedValueChanged (int value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispButton)
};
