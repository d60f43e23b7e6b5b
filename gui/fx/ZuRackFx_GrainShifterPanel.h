#pragma once

#include "gui/ShownInPanelWatcher.h"
#include "gui/ZuMidiFxPanelBase.h"
#include "gui/ZuModulatableNumbBox2.h"
#include "gui/fx/RackFxShifterHeader.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

class FxGshiftData;

/** The grain pitch shifter's unit panel (type 25): the total shift in semitones in a header image
    over two rows of boxes. The header image is built by timer 0, and only while the panel is
    shown; a redraw asked for meanwhile happens when it shows again. A resize only stretches the
    image it has until the next change. */
class ZuRackFx_GrainShifterPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_GrainShifterPanel (FxGshiftData& model);
    ~ZuRackFx_GrainShifterPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();
    void createDispImg (juce::String text);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void parentHierarchyChanged() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    /** Coarse plus fine shift (fine cut to whole cents): "+7.12 st", "0.00 st", "-12.5 st". */
    static juce::String totalShiftText (double tune, double fine);

    static constexpr int headerTimerId = 0;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

public:
    juce::Rectangle<float> dispArea;
    ZuModulatableNumbBox2 tuneBox { "Tune", true, 0.25f }, fineBox { "Fine", true, 0.25f },
                          randomBox { "Pitch Rnd", true, 0.25f }, grainBox { "Grain Size", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f };
    juce::Path ctrlAreaPath;
    RackFxShifterHeader header { "PITCH SHIFTER", 0.7f };
    float dispScale = 1.0f;

private:
    FxGshiftData& fxData;
    bool headerPending = false;     // a redraw was asked for while the panel was not shown
    ShownInPanelWatcher shownWatcher;

    std::array<ZuModulatableNumbBox2*, 5> boxes() { return { &tuneBox, &fineBox, &randomBox, &grainBox, &mixBox }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_GrainShifterPanel)
};
