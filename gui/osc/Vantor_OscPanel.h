#pragma once

#include "gui/osc/OscUnitPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/foundation/ZuGuiBase.h"

/** The page of the three-oscillator section: three identical strips with a thin separator in
    the middle of each gap. Message thread only. */
class Vantor_OscPanel : public ZuGuiBase
{
public:
    Vantor_OscPanel();
    ~Vantor_OscPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    void initialize();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;
    void updateDrawable();

private:
    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    ZuBgComp background;

public:
    std::array<OscUnitPanel, 3> strips { OscUnitPanel { 0 }, OscUnitPanel { 1 }, OscUnitPanel { 2 } };

private:
    juce::Path separators;
    juce::DrawablePath separatorDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_OscPanel)
};
