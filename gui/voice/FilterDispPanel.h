#pragma once

#include "gui/voice/FilterPathMaker.h"
#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"

class SynthGlobalData;

/** The response curves of both filters, drawn from what the voice engine publishes into
    FilterData (type, slope, cutoff after key tracking, envelope and modulation, resonance), so the
    curve moves with the sound. A 41 ms message-thread poll copies both records under the model's
    display lock (which the audio side only try-locks), releases it, and rebuilds the curve of
    each filter synchronously. The poll runs only while the display is shown in the editor. The
    last curves are left in FilterData when the display goes, so a reopened editor shows them at
    once. */
class FilterDispPanel : public ZuGuiBase
{
public:
    FilterDispPanel (SynthGlobalData&, FilterData&, juce::Colour background, juce::Colour curve);
    ~FilterDispPanel() override;

    void timerCallback (int timerID) override;
    /** Rebuilds the four drawables (fill and outline of each curve) from the curve paths. */
    void updateDisplay();
    void colorMapping() override;
    void resized() override;

    const juce::Path& curvePath (int filterIndex) const noexcept { return curves[(size_t) filterIndex]; }
    bool isPolling() const { return isTimerRunning (pollTimer); }

    static constexpr int pollTimer = 0, pollMs = 41;

private:
    void showingChanged (bool shown);
    void markNewData();

    FilterData& filterData;
    juce::Rectangle<float> drawArea;
    std::array<juce::Colour, 2> curveColours;
    std::array<juce::Path, 2> curves;
    std::array<juce::DrawablePath, 4> drawables;   // fill 1, outline 1, fill 2, outline 2
    juce::DrawableComposite composite;
    std::array<FilterPathMaker, 2> makers;
    ZuBgComp bgComp;
    ShownInPanelWatcher showingWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDispPanel)
};
