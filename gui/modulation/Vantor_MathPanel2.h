#pragma once

#include "gui/modulation/MathUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MathData;

/** The math panel of the modulation-source strip (sources 18 and 19): both units with, under
    each, a bar of its live output, polled from the model every 60 ms while showing. */
class Vantor_MathPanel2 : public ZuGuiBase
{
public:
    explicit Vantor_MathPanel2 (MathData&);
    ~Vantor_MathPanel2() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    void colorMapping() override;
    void timerCallback (int timerID) override;
    void resized() override;

    /** The bar of an output -1..1 in its area: it grows from the centre, left for negative values. */
    static juce::Rectangle<float> barFor (juce::Rectangle<float> area, float value);

    MathUnitPanel& getUnit (int i) noexcept { return i == 0 ? unit1 : unit2; }
    juce::Rectangle<float> getBarArea (int i) const noexcept { return barAreas[(size_t) i]; }
    const juce::Path& getLevelPath() const noexcept { return levelPath; }

    static constexpr int barTimer = 0, barMs = 60;

private:
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> labelLook;
    std::array<juce::Rectangle<float>, 2> barAreas;
    juce::Label row1, row2;
    MathUnitPanel unit1 { 0 }, unit2 { 1 };
    juce::DrawablePath levelBars, barBackgrounds;
    juce::Path levelPath;
    MathData& data;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MathPanel2)
};
