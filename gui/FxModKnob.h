#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The depth knob of one modulation slot of a modulatable control. A stand-in with its final shape: it shows nothing yet. */
class FxModKnob : public juce::Component
{
public:
    FxModKnob ();
    ~FxModKnob() override;

    void setOutlineColor (juce::Colour colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxModKnob)
};
