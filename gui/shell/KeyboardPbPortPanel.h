#pragma once

#include "gui/shell/KeyboardPanel.h"
#include "gui/shell/PbRangePortPanel.h"
#include "gui/foundation/ZuGuiBase.h"

/** Page 0 of the bottom panel: the pitch-bend range and portamento column at the left, the
    wheels, master section and keys at the right. It paints nothing itself: the bottom panel's
    frame shows through. */
class KeyboardPbPortPanel : public ZuGuiBase
{
public:
    KeyboardPbPortPanel (juce::AudioProcessorValueTreeState&, VantorKeyboardState&);
    ~KeyboardPbPortPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool on) override;

    KeyboardPanel keyboardPanel;
    PbRangePortPanel rangePortPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardPbPortPanel)
};
