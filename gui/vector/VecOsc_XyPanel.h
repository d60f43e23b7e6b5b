#pragma once

#include "gui/vector/VecPadPanel.h"

class OscData;

/** The vector section's XY pad: a round handle for the mixing position and a faint disc at
    every position the sounding voices mixed at in the last audio block (modulation and the
    rotary motion move those away from the handle). Dragging the handle moves it at once and
    writes the centre panel's X and Y boxes once the pointer has rested for `writeDelayMs` (and
    after release). */
class VecOsc_XyPanel : public VecPadPanel
{
public:
    explicit VecOsc_XyPanel (OscData&);

    void resized() override;
    void colorMapping() override;

    /** Places the handle at factors 0..1; ignored while the handle is dragged. */
    void setXyFactor (juce::Point<float> f);
    void updateDrawable();

    static constexpr int writeDelayMs = 9;
    static constexpr float radiusShare = 0.064f;

    juce::DrawablePath crossShape;
    XyControlPoint point;

private:
    void writeRested() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_XyPanel)
};
