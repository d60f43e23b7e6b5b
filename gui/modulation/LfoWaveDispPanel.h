#pragma once

#include "gui/modulation/LfoDrawPramStates.h"
#include "gui/modulation/LfoSharedTable.h"
#include "gui/modulation/LfoWavePhasePosOverlay.h"
#include "gui/foundation/ZuGuiBase.h"

class LfoData;
class Vantor_LfoUnitPanel;

/** The LFO picture: one cycle of the curve the LFO will follow with its panel's settings, in a
    frame, with the live phase markers on top. The curve is recomputed only when the owner asks
    (its redraw timer) or the size changes. */
class LfoWaveDispPanel : public ZuGuiBase
{
public:
    LfoWaveDispPanel (Vantor_LfoUnitPanel& owner, LfoData&, int unitIndex, juce::Colour markerColour);
    ~LfoWaveDispPanel() override;

    void drawWavePath();
    void updateDrawable();
    void resized() override;
    void enablementChanged() override;
    void updateCompColor() override;
    void handleAsyncUpdate() override {}

    /** The curve's height 0..1 at cycle position u with the given settings. */
    float curveValue (const LfoDrawPramStates&, float u) const noexcept;

    const juce::Path& getWavePath() const noexcept { return wavePath; }
    juce::Rectangle<float> getDrawingArea() const noexcept { return { x0, y0, w, h }; }
    LfoWavePhasePosOverlay& getOverlay() noexcept { return overlay; }

    static constexpr int numCurvePoints = 128;

private:
    juce::SharedResourcePointer<LfoSharedTable> table;
    Vantor_LfoUnitPanel& owner;
    float x0 = 0, y0 = 0, w = 0, h = 0;
    juce::Path wavePath;
    LfoWavePhasePosOverlay overlay;
    juce::dsp::LookupTableTransform<float> saturation;
    juce::DrawablePath frame, curve;
    juce::Colour curveColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveDispPanel)
};
