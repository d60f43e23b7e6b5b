#pragma once

#include "gui/foundation/SelectorButtonStrip.h"

/** Which sources feed one filter: four independent toggles "OSC1", "OSC2", "OSC3" and "NOIZ",
    each bound to its own on/off parameter. Any combination, none included, is allowed. In the
    vector section the fourth input carries the fourth oscillator and reads "OSC4". */
class FiltInputButton : public SelectorButtonStrip
{
public:
    FiltInputButton ();
    ~FiltInputButton() override;

    /** Binds the four toggles to the inputs of filter filterIndex + 1, replacing earlier bindings. */
    void setAttachment (juce::AudioProcessorValueTreeState& state, int filterIndex);
    /** Relabels the fourth toggle for the oscillator section: "OSC4" in section 4, else "NOIZ".
        The toggles keep their states and bindings. */
    void setOscMode (int mode);
    int getOscMode() const noexcept { return oscMode; }
    /** Switches all four inputs on. */
    void init();

    void colorMapping() override;

    static constexpr int vectorSection = 4;

protected:
    void updateDrawable() override;

private:
    int filterIndex = 0;
    int oscMode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltInputButton)
};
