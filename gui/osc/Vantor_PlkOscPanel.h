#pragma once

#include "gui/osc/PlkOscSubPanel.h"
#include "gui/osc/PlkOscUnitPanel.h"
#include "gui/foundation/ZuBgComp.h"
#include "gui/foundation/ZuGuiBase.h"

class SynthGlobalData; class OscData;

/** "Pluck OSC": two plucked-string units side by side above the sub-oscillator row. Every
    control is a parameter; the page reads no engine data and has no timer. */
class Vantor_PlkOscPanel : public ZuGuiBase
{
public:
    /** The models and the tree are accepted for the section switch's sake and not kept. */
    Vantor_PlkOscPanel (SynthGlobalData&, OscData&, juce::ValueTree);
    ~Vantor_PlkOscPanel() override;

    void resized() override;
    void colorMapping() override;
    void setPopupValDispState (bool) override {}

    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** The section's "Initialize" leaves the pluck units as they are. */
    void initialize() {}
    void updateDrawable();

    ZuBgComp background;
    juce::Path dividerPath;
    juce::DrawablePath dividers;
    PlkOscUnitPanel unit1 { 0 }, unit2 { 1 };
    PlkOscSubPanel subPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_PlkOscPanel)
};
