#pragma once

#include "gui/osc/OscBgComp.h"
#include "gui/osc/Vantor_2VcoPanel.h"
#include "gui/osc/Vantor_ModOscPanel.h"
#include "gui/osc/Vantor_OscPanel.h"
#include "gui/osc/Vantor_PdOscPanel.h"
#include "gui/osc/Vantor_PlkOscPanel.h"
#include "gui/vector/Vantor_VecOscPanel.h"
#include "gui/foundation/ZuComboBox.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_SvgButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

class SynthGlobalData; class OscData;

/** The oscillator section: a header with the title, the panel menu and the section selector
    bound to "oscmode", over the page of the chosen section. It owns the six pages and hands
    them the panel life cycle. 50 ms after the last section change it asks the upper panel to
    re-evaluate its neighbours and lay itself out, so a burst of changes costs one layout.
    Message thread only. */
class Vantor_OscillatorMainPanel : public ZuGuiBase
{
public:
    Vantor_OscillatorMainPanel (SynthGlobalData&, OscData&, juce::ValueTree uiStateTree, juce::ValueTree vecBookmarks);
    ~Vantor_OscillatorMainPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState&);
    /** Shows and enables the page of the selector's index and schedules the upper panel's update. */
    void oscModeIsChanged();
    /** Resets the shown page; the pluck page has nothing to reset. */
    void panelInit() override;
    /** Only the vector page keeps state a preset change must reload. */
    void presetChanged();
    void setPopupValDispState (bool on) override;
    void colorMapping() override;
    void resized() override;
    void timerCallback (int timerID) override;

    /** The selector's index: 0 "2OSC + SUB" .. 5 "Pluck OSC", 6 and 7 the spare items; 0 while
        nothing is selected. */
    int getOscMode() const noexcept { return juce::jmax (0, oscModeSelector.getSelectedItemIndex()); }

    static constexpr int numSections = 6, vectorSection = 4, pluckSection = 5;
    static constexpr int updateTimer = 0, updateDelayMs = 50;

    static constexpr float selectorX = 0.76f, selectorW = 0.22f;          // of the width
    static constexpr float vectorSelectorX = 0.62f, vectorSelectorW = 0.18f;
    static constexpr float headerInsetFactor = 0.18f;                     // of the header height
    static constexpr float menuButtonAspect = 1.2f, menuButtonXFactor = 0.38f;

private:
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> selectorLook;
    juce::SharedResourcePointer<ZuCLAF_SvgButton> menuButtonLook;

public:
    int headerHeight = 10;   // the upper panel sets it before each layout
    OscBgComp background;
    juce::TabbedComponent pageContainer { juce::TabbedButtonBar::TabsAtTop };
    ZuComboBox oscModeSelector;
    Vantor_OscPanel threeOscPage;
    Vantor_2VcoPanel twoOscPage;
    Vantor_ModOscPanel modOscPage;
    Vantor_PdOscPanel pdOscPage;
    Vantor_VecOscPanel vecOscPage;
    Vantor_PlkOscPanel pluckOscPage;
    juce::TextButton menuButton { "Menu" };

private:
    void setColours (bool mapped);

    juce::uint32 lastChangeMs = 0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> selectorAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_OscillatorMainPanel)
};
