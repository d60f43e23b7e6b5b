#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/foundation/ZuSlider.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_RackFxNumbBox.h"

class TriggeredScope;

/** The oscilloscope's unit panel (type 34): the processor's scope over most of the body and a
    zoom box below it. Power enables the scope; power, minimising and showing decide whether the
    scope's display and render thread run. The scope belongs to the processor; the panel only
    hosts it while the editor exists. */
class ZuRackFx_OscilloPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_OscilloPanel (TriggeredScope& scope);
    ~ZuRackFx_OscilloPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    void calcGuiBaseStuff();
    void createDispImg (juce::String unused);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int) override {}
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;
    juce::SharedResourcePointer<ZuCLAF_RackFxNumbBox> boxLook;
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;

public:
    juce::Rectangle<float> imageArea;
    juce::Label zoomCaption;
    ZuSlider zoomBox;
    TriggeredScope* scope;
    juce::Path boxPath;
    juce::Image panelImage;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> zoomAttachment;

    void colourZoomBox();

    static constexpr double widthFactor = (double) 1.02667f;
    static constexpr double zoomFullScale = 4.0;
    static constexpr juce::uint32 captionText0 = 0xffaaaaaa, zoomText0 = 0xffcccccc;
    static constexpr float padXShare = 0.031f, padYShare = 0.022f, stripShare = 0.3f, stripGap = 0.06f, stripCut = 0.007f,
                           zoomColShare = 0.39f, zoomPad = 0.15f, captionShare = 0.41f, captionCut = 0.15f, zoomColGap = 0.3f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_OscilloPanel)
};
