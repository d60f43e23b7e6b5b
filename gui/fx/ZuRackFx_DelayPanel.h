#pragma once

#include "gui/foundation/FxUnitShared.h"
#include "gui/foundation/MappableButton.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"
#include "gui/lookandfeel/ZuCLAF_RackFxFlatMenu.h"
#include "gui/fx/RackFxHeaderImage.h"

class FxDelayData;
class FxDataModelBase;

/** The simple delay's unit panel (type 10) and the model of every delay panel: a header image
    with the title, the delay time and the left/right offset above one box holding the sync menu,
    ping-pong and cross feedback over six modulatable boxes. The header image is built by timer 0
    at the display's pixel scale, never in paint, so a burst of changes redraws it once. */
class ZuRackFx_DelayPanel : public ZuMidiFxPanelBase
{
public:
    explicit ZuRackFx_DelayPanel (FxDelayData& model);
    ~ZuRackFx_DelayPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    /** Lays out the body; the delays with more controls place them in their own pass. */
    virtual void calcGuiBaseStuff();
    void createDispImg (juce::String timeText, juce::String offsetText);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;
    void colorMapping() override;
    void initialize() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void updateFxStateFromVt (const juce::ValueTree& tree) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    static constexpr int headerTimerId = 0;

protected:
    /** For the other delays: the same controls on parameters named idPrefix + "time" and so on. */
    ZuRackFx_DelayPanel (FxDataModelBase& model, const juce::String& idPrefix, const juce::String& title,
                         double widthFactor);
    juce::String paramId (const char* name) const { return idPrefix + name; }

    /** What sizes the body: shares of the unit, the control box and its rows. */
    struct BodyShares
    {
        float padX, padY, low, gap, rowMargin, combo, col, colGap, comboInset;
    };
    /** The body's rows: the display above, the control row below it (from `x0`, `w0` wide, up to
        `right`), the combo row at `rowY` (`comboRowH` high) and the two knob rows. */
    struct BodyRows
    {
        int x0 = 0, w0 = 0, right = 0, top = 0, kH = 0, rowY = 0, comboH = 0, comboRowH = 0, knobH = 0, y1 = 0, y2 = 0;
    };
    /** The proportions of the wider delays, whose body also holds a column of their own. */
    static constexpr BodyShares wideBodyShares { 0.0165f, 0.022f, 0.765f, 0.03f, 0.05f, 0.175f, 0.293f, 0.25f, 0.165f };
    /** Starts a layout pass: clears the control boxes and reads the display scale. False while
        minimised, when the controls keep their last places. */
    bool beginLayout();
    /** Sets dispArea and returns the rows below it. */
    BodyRows layOutBody (const BodyShares&);
    /** Places the delay's three columns (time, offset, feedback over hp, lp, mix, with the combo
        row above) in the `width` pixels from `x`; returns the column width. */
    int placeDelayColumns (const BodyRows&, const BodyShares&, int x, int width);
    /** Adds a control box `width` wide from `x` over the control row to ctrlAreaPath. */
    void addControlBox (const BodyRows&, int x, int width);

protected:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;
    juce::SharedResourcePointer<FxUnitShared> unitShared;
    juce::SharedResourcePointer<ZuCLAF_RackFxFlatMenu> menuLook;

public:
    juce::Rectangle<float> dispArea;
    ZuModulatableNumbBox2 timeBox { "Time", true, 0.25f }, offsetBox { "L-R Offset", true, 0.25f },
                          fbBox { "FB", true, 0.25f }, hpBox { "HP", true, 0.25f }, lpBox { "LP", true, 0.25f },
                          mixBox { "D/W", true, 0.25f };
    ZuComboBox syncCombo;
    MappableButton pingPongButton, crossFbButton;
    juce::Path ctrlAreaPath;
    juce::Image dispImage;
    float dispScale = 1.0f;
    juce::CriticalSection dispImageLock;
    int dispImageBuilds = 0;        // header images built so far: one per pause in the changes

private:
    FxDataModelBase& fxData;
    const juce::String idPrefix;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachment;

    std::array<ZuModulatableNumbBox2*, 6> boxes() { return { &timeBox, &offsetBox, &fbBox, &hpBox, &lpBox, &mixBox }; }

    static constexpr double widthFactor = (double) 1.02667f;
    static constexpr int changeDelayMs = 10, layoutDelayMs = 30;
    static constexpr juce::uint32 comboBg = 0xff202020, valueTextColour = 0xffc0c0c0;
    static constexpr float comboArrowSize = 0.33f;
    // Header image proportions.
    static constexpr RackFxHeaderImage::Style headerStyle { 6.0f, 0.03f, 0.6f, 0.035f, 0.78f };
    static constexpr float imgTimeShare = 0.435f, imgTimeFont = 0.7f, imgOffsetFont = 0.59f;
    // Body layout proportions.
    static constexpr float padXShare = 0.029f, padYShare = 0.022f, lowShare = 0.765f, gapShare = 0.03f, rowMargin = 0.05f,
                           comboShare = 0.18f, colShare = 0.29f, colGapShare = 0.25f, comboInsetShare = 0.165f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuRackFx_DelayPanel)
};
