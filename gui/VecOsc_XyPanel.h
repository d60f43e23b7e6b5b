#pragma once

#include "gui/ShownInPanelWatcher.h"
#include "gui/VecPadPanel.h"

#include <utility>
#include <vector>

class OscData;

/** The vector section's XY pad: a round handle for the mixing position and a faint disc at
    every position the sounding voices mixed at in the last audio block (modulation and the
    rotary motion move those away from the handle). Dragging the handle moves it at once and
    writes the centre panel's X and Y boxes once the pointer has rested for `writeDelayMs` (and
    after release). The discs come from the engine's published position list, polled every
    `pollMs` while the pad is shown. */
class VecOsc_XyPanel : public VecPadPanel
{
public:
    explicit VecOsc_XyPanel (OscData&);
    ~VecOsc_XyPanel() override;

    void resized() override;
    void timerCallback (int timerID) override;
    void colorMapping() override;

    /** Places the handle at factors 0..1; ignored while the handle is dragged. */
    void setXyFactor (juce::Point<float> f);
    /** Rebuilds the discs from `positions`. */
    void updateXyModPos();
    void updateDrawable();

    static constexpr int writeDelayMs = 9, pollMs = 40;
    static constexpr float radiusShare = 0.064f;

    juce::DrawableComposite layer;
    juce::DrawablePath crossShape;
    std::vector<std::pair<float, float>> positions;
    juce::DrawablePath markShape;
    XyControlPoint point;

private:
    void updatePolling (bool shown);

    OscData& oscData;
    std::vector<std::pair<float, float>> received;
    ShownInPanelWatcher shownWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VecOsc_XyPanel)
};
