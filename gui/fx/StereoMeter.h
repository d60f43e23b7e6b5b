#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A horizontal bar showing a stereo-spread value 0..1 symmetrically about its centre: at 1 the
    two halves fill the bar, with a one-pixel gap in the middle. The bar grows more opaque with the
    value; a disabled meter shows its background only. */
class StereoMeter : public juce::Component
{
public:
    StereoMeter();
    ~StereoMeter() override;

    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Recolours for colour scheme 0..18. */
    void setColorMode (int scheme);
    /** The spread, 0..1; values outside are taken as the nearest end. */
    void setStereoVal (float value);

    float getStereoVal() const noexcept { return value; }
    const juce::Path& getBarPath() const noexcept { return barPath; }
    juce::Colour getBarColour() const noexcept { return barColour; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

private:
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    float barLeft = 0.0f, barTop = 0.0f, barWidth = 0.0f, barHeight = 0.0f, centreX = 0.0f;
    juce::Path barPath;
    float value = 0.0f;
    int skinMode = 0;
    juce::Colour backgroundColour { 0xff000000 }, barColour { 0xff202020 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoMeter)
};
