#pragma once

#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/RackFxShifterPanel.h"

class FxGshiftData;

/** The grain pitch shifter's unit panel (type 25): the total shift in semitones in a header image
    over two rows of boxes. A resize only stretches the image it has until the next change. */
class ZuRackFx_GrainShifterPanel : public RackFxShifterPanel
{
public:
    explicit ZuRackFx_GrainShifterPanel (FxGshiftData& model);
    ~ZuRackFx_GrainShifterPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    /** Coarse plus fine shift (fine cut to whole cents): "+7.12 st", "0.00 st", "-12.5 st". */
    static juce::String totalShiftText (double tune, double fine);

    ZuModulatableNumbBox2 tuneBox { "Tune", true, 0.25f }, fineBox { "Fine", true, 0.25f },
                          randomBox { "Pitch Rnd", true, 0.25f }, grainBox { "Grain Size", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f };

private:
    FxGshiftData& fxData;

    juce::String headerValueText() override;
    std::array<ZuModulatableNumbBox2*, 5> boxes() { return { &tuneBox, &fineBox, &randomBox, &grainBox, &mixBox }; }

    static constexpr double widthFactor = 1.02667;
    static constexpr int firstMs = 100;
    static constexpr double boxFontSize = 0.65, tuneMaxVal = 12.0;
    static constexpr float colShare = 0.29f, colGapShare = 0.25f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainShifterPanel)
};
