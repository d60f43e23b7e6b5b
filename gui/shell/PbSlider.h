#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pitch wheel: springs back to its centre when released. */
class PbSlider : public juce::Slider
{
public:
    PbSlider() = default;

    /** Back to the centre with notification (so the centre reaches the synth), then the
        framework's own release. */
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr double centre = 0.5;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PbSlider)
};
