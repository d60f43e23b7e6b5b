#pragma once

#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/RackFxShifterPanel.h"

class FxFshiftData;

/** The frequency shifter's unit panel (type 24): the signed shift in a header image over two rows
    of boxes. */
class ZuRackFx_FreqShifterPanel : public RackFxShifterPanel
{
public:
    explicit ZuRackFx_FreqShifterPanel (FxFshiftData& model);
    ~ZuRackFx_FreqShifterPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();

    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    /** "----" at 0, else the signed shift up to about 1 kHz, cut to two, one or no decimals. */
    static juce::String shiftText (double value);

    ZuModulatableNumbBox2 freqBox { "Freq", true, 0.25f }, nsbBox { "NSB", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f }, gainBox { "Gain", true, 0.25f };

private:
    FxFshiftData& fxData;

    juce::String headerValueText() override;
    std::array<ZuModulatableNumbBox2*, 4> boxes() { return { &freqBox, &nsbBox, &mixBox, &gainBox }; }

    static constexpr double widthFactor = 0.768889;
    static constexpr int resizeMs = 100;
    static constexpr double boxFontSize = 0.65;
    static constexpr float colShare = 0.435f, colGapShare = 0.5f;
    // The shift runs exponentially from 0 to about 1000 Hz over |v| 0..1.
    static constexpr double ln64 = 4.1588830833596715, hertzPerStep = 15.885714285714284, hundredHzAt = 7.294964028776978;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FreqShifterPanel)
};
