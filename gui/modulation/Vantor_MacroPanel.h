#pragma once

#include "gui/modulation/MacroButtonUnitPanel.h"
#include "gui/modulation/MacroKnobUnitPanel.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_MacroLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The four macros (sources 20 to 23): two bipolar knobs and two buttons, each with a drag
    handle and a name the user types below it. Names and button modes live in the "uistate"
    tree; the panel reads them when built and on presetChanged. */
class Vantor_MacroPanel : public ZuGuiBase
{
public:
    explicit Vantor_MacroPanel (juce::ValueTree uiStateTree);
    ~Vantor_MacroPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState&);
    /** Reloads the macro names and button modes from the state tree. */
    void presetChanged();
    void colorMapping() override;
    void setPopupValDispState (bool on) override;
    void resized() override;

    static constexpr auto noName = "-----";

    MacroKnobUnitPanel& getKnobUnit (int i) noexcept       { return i == 0 ? knobUnit1 : knobUnit2; }
    MacroButtonUnitPanel& getButtonUnit (int i) noexcept   { return i == 0 ? buttonUnit3 : buttonUnit4; }
    juce::Label& getNameLabel (int macro) noexcept         { return nameLabels[(size_t) macro]; }

private:
    void readButtonModes();

    juce::SharedResourcePointer<ZuCLAF_MacroLabel> labelLook;
    MacroKnobUnitPanel knobUnit1 { 0 }, knobUnit2 { 1 };
    MacroButtonUnitPanel buttonUnit3, buttonUnit4;
    std::array<juce::Label, 4> nameLabels;
    juce::ValueTree uiState;
    std::array<juce::Identifier, 4> nameKeys { "macroname1", "macroname2", "macroname3", "macroname4" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_MacroPanel)
};
