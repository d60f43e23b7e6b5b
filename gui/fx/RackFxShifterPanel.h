#pragma once

#include "gui/foundation/ShownInPanelWatcher.h"
#include "gui/foundation/ZuCLAF_Base.h"
#include "gui/midifx/ZuMidiFxPanelBase.h"
#include "gui/fx/RackFxShifterHeader.h"
#include "gui/fx/RackFxShifterLayout.h"
#include "gui/lookandfeel/ZuCLAF_FtypeButton.h"

#include <optional>

/** The common part of the two shifter panels: the header image over a box of two rows of number
    boxes. The header image is built by timer 0, and only while the panel is shown; a redraw asked
    for meanwhile happens when it shows again. */
class RackFxShifterPanel : public ZuMidiFxPanelBase
{
public:
    RackFxShifterPanel (const juce::String& headerTitle, const juce::String& unitTitle, double widthFactor);
    ~RackFxShifterPanel() override;

    void createDispImg (juce::String text);

    void paint (juce::Graphics&) override;
    void timerCallback (int timerId) override;
    void parentHierarchyChanged() override;

    static constexpr int headerTimerId = 0;

    juce::Rectangle<float> dispArea;
    juce::Path ctrlAreaPath;
    RackFxShifterHeader header;
    float dispScale = 1.0f;

protected:
    /** The value the header shows now. */
    virtual juce::String headerValueText() = 0;

    void requestHeader (int delayMs) { startTimer (headerTimerId, delayMs); }

    /** Places the header image and the control box; nothing while minimised. */
    std::optional<RackFxShifterLayout> layOutBody();

    static constexpr int changeMs = 10, colourMs = 30;

    juce::SharedResourcePointer<ZuCLAF_Base> baseLook;
    juce::SharedResourcePointer<ZuCLAF_FtypeButton> toggleLook;

private:
    bool headerPending = false;     // a redraw was asked for while the panel was not shown
    ShownInPanelWatcher shownWatcher;

    static constexpr int shownMs = 20;
    static constexpr float titleFontFactor = 0.7f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackFxShifterPanel)
};
