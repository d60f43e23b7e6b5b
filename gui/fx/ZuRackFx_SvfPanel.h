#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/fx/FtypeButton.h"
#include "gui/fx/SvfDispPanel.h"

#include <juce_dsp/juce_dsp.h>

class FxSvfData;

/** The state-variable filter's unit panel (type 15): the envelope follower's depth, attack and
    release in a left column, the live response above the type selector and cutoff and resonance. */
class ZuRackFx_SvfPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_SvfPanel (FxSvfData& model);
    ~ZuRackFx_SvfPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();
    /** A type button was clicked, lit or not: the display takes the engine's curve over at once. */
    void filterTypeButtonClicked();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    SvfDispPanel display;
    ZuModulatableNumbBox2 envDepthBox { "Envf Dep", true, 0.25f }, cutoffBox { "Cutoff", false, 0.255f },
                          attackBox { "Attack", true, 0.25f }, releaseBox { "Release", true, 0.25f },
                          resoBox { "Reso", false, 0.255f };
    FtypeButton typeSelector;
    juce::Path ctrlAreaPath;

private:
    juce::dsp::LookupTableTransform<double> timeCurve;
    FxSvfData& fxData;

    std::array<ZuModulatableNumbBox2*, 5> boxes() { return { &envDepthBox, &cutoffBox, &attackBox, &releaseBox, &resoBox }; }

    static constexpr double widthFactor = 1.54222;
    static constexpr double boxFontSize = 0.58;
    static constexpr int timeCurvePoints = 128;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_SvfPanel)
};
