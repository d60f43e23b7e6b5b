#pragma once

#include "gui/ShownInPanelWatcher.h"
#include "gui/ZuMidiFxPanelBase.h"
#include "gui/ZuModulatableNumbBox2.h"
#include "gui/fx/RackFxShifterHeader.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

class FxFshiftData;

/** The frequency shifter's unit panel (type 24): the signed shift in a header image over two rows
    of boxes. The header image is built by timer 0, and only while the panel is shown; a redraw
    asked for meanwhile happens when it shows again. */
class ZuRackFx_FreqShifterPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_FreqShifterPanel (FxFshiftData& model);
    ~ZuRackFx_FreqShifterPanel() override;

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

    /** "----" at 0, else the signed shift up to about 1 kHz, cut to two, one or no decimals. */
    static juce::String shiftText (double value);

    static constexpr int headerTimerId = 0;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

public:
    juce::Rectangle<float> dispArea;
    ZuModulatableNumbBox2 freqBox { "Freq", true, 0.25f }, nsbBox { "NSB", true, 0.25f },
                          mixBox { "Dry/Wet", true, 0.25f }, gainBox { "Gain", true, 0.25f };
    juce::Path ctrlAreaPath;
    RackFxShifterHeader header { "FREQ SHIFTER", 0.7f };
    float dispScale = 1.0f;

private:
    FxFshiftData& fxData;
    bool headerPending = false;     // a redraw was asked for while the panel was not shown
    ShownInPanelWatcher shownWatcher;

    void requestHeader (int delayMs);
    std::array<ZuModulatableNumbBox2*, 4> boxes() { return { &freqBox, &nsbBox, &mixBox, &gainBox }; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_FreqShifterPanel)
};
