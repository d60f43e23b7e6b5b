#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FxKnob;
class MappableButton;
class ZuComboBox;

/** The styling the LFO and sample-and-hold unit panels share: both panels build their knobs,
    level slider, toggles, power button and selectors alike, in the unit's fixed accent colour A
    on its background B, so one routine per kind keeps the two panels from drifting apart. */
namespace ModUnitControlStyle
{
    /** The flat value knob: the look draws its name and value text; a bipolar knob draws from the centre. */
    void styleKnob (FxKnob&, juce::LookAndFeel&, const juce::String& name, const juce::String& tooltip,
                    juce::Colour a, juce::Colour b, bool bipolar, double velocityOffset);
    /** The vertical "Level" slider. */
    void styleLevelSlider (FxKnob&, juce::LookAndFeel&, const juce::String& tooltip,
                           juce::Colour a, juce::Colour b, double velocityOffset);
    /** "Bipolar", "One Shot", "Retrig": outlined flat toggles. */
    void styleToggle (MappableButton&, juce::LookAndFeel& flatLook, const juce::String& text,
                      const juce::String& tooltip, juce::Colour a, juce::Colour b);
    /** The power toggle with its icon; `powerEntry` is the theme's power colour. */
    void stylePowerButton (MappableButton&, juce::LookAndFeel& flatLook, juce::LookAndFeel& onOffLook,
                           juce::Colour a, juce::Colour b, juce::Colour powerEntry);
    /** A caption such as the unit's title, in a slightly darker accent on the background. */
    void styleLabel (juce::Label&, juce::LookAndFeel&, const juce::String& text, juce::Justification,
                     double fontSize, juce::Colour a, juce::Colour b);
    /** A flat selector with items 1..n; the wheel steps through them. */
    void styleSelector (ZuComboBox&, juce::LookAndFeel&, const juce::StringArray& items,
                        const juce::String& tooltip, juce::Colour a);

    /** Theme entries the unit panels are painted in, fixed when built. */
    constexpr int accentEntry = 1065;
    constexpr int stepSeqAccentEntry = 1068;   // the step-sequencer units take their own accent
    constexpr int backgroundEntry = 1070;
    constexpr int powerEntry = 552;
}
