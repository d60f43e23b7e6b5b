#pragma once

#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/modulation/ZuModulatableNumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

#include <array>

class FxDataModelBase;

/** The common part of the panels that hold three bipolar boxes in one column and nothing else
    (the envelope shaper and the utility): the boxes' set-up, the layout, power, colours, paint
    and the unit's state. */
class RackFxColumnPanel : public ZuMidiFxPanelBase
{
public:
    ~RackFxColumnPanel() override;

    void calcGuiBaseStuff();

    void paint (juce::Graphics&) override;
    void resized() override;
    void colorMapping() override;
    void addLocalVtToParentVt (juce::ValueTree& parent) override;
    void onoffButtonStateChange (bool on) override;
    juce::XmlElement getXmlStateForSaveingPreset (const juce::String& name) override;

    juce::Path ctrlAreaPath;

protected:
    RackFxColumnPanel (const juce::String& unitTitle, double widthFactor, FxDataModelBase& model);

    /** The boxes from top to bottom. */
    virtual std::array<ZuModulatableNumbBox2*, 3> boxes() = 0;
    /** Adds the boxes, top to bottom, with their tooltips. */
    void setUpBoxes (const std::array<const char*, 3>& tooltips);

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;
    FxDataModelBase& fxData;

    static constexpr float padXShare = 0.035f, padYShare = 0.022f, colInset = 0.11f, rowMargin = 0.05f, rowShare = 0.32f,
                           gapShare = 0.75f;
    static constexpr double boxFontSize = 0.65;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxColumnPanel)
};
