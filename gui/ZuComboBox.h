#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box that carries the ID of the parameter it is bound to, for its MIDI learn. A
    stand-in with its final shape: its own popup placement and the right-click learn window are
    not built yet, so it behaves as a plain combo box. */
class ZuComboBox : public juce::ComboBox
{
public:
    /** An empty tooltip leaves the box without one. */
    explicit ZuComboBox (const juce::String& tooltip = {})
    {
        if (tooltip.isNotEmpty())
            setTooltip (tooltip);
    }

    ~ZuComboBox() override = default;

    juce::String paramID;   // empty until the owner binds the box

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuComboBox)
};
