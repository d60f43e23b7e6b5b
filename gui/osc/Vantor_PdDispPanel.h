#pragma once

#include "gui/osc/PdDispSelectButton.h"
#include "gui/osc/PdOscDisp.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/lookandfeel/ZuCLAF_Label.h"

class OscData;

/** "Osc Disp": the PD curve of the oscillator chosen below it. The choice is kept in the
    "uistate" tree as "pddisposcindex", so it returns with the plug-in state; the panel reads it
    when built and follows it whenever a state or preset load changes it. */
class Vantor_PdDispPanel : public ZuGuiBase,
                           private juce::ValueTree::Listener
{
public:
    Vantor_PdDispPanel (OscData&, juce::ValueTree uiStateTree);
    ~Vantor_PdDispPanel() override;

    void resized() override;
    void colorMapping() override;

    /** Takes the selector's choice into the display and the tree. */
    void oscDispSelButtonClicked();

    /** The stored choice as the selector reads it: a number or its text, limited to 0..1;
        anything else 0. */
    static int storedIndex (const juce::var& stored);

    static constexpr const char* propertyName = "pddisposcindex";

private:
    juce::SharedResourcePointer<ZuCLAF_Label> labelLook;

public:
    juce::Label title;
    PdOscDisp display;
    PdDispSelectButton selector;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::ValueTree uiState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_PdDispPanel)
};
