/*
 * Keeps the section selector and the "oscmode" parameter in step in both directions, and has the
 * enclosing upper panel refresh after a change.
 */
#include "gui/Vantor_OscillatorMainPanel.h"

#include "gui/Vantor_UpperPanel.h"

Vantor_OscillatorMainPanel::Vantor_OscillatorMainPanel (SynthGlobalData&, OscData&, juce::ValueTree, juce::ValueTree)
{
    // Item ids start at 1 because a ComboBox reserves 0 for "nothing selected"; indices still
    // start at 0.
    oscModeSelector.addItemList ({ "2OSC + SUB", "3OSC ", "Mod OSC", "PD OSC", "Vec OSC", "Pluck OSC" }, 1);
    oscModeSelector.setSelectedItemIndex (0, juce::dontSendNotification);
    addAndMakeVisible (oscModeSelector);
}

Vantor_OscillatorMainPanel::~Vantor_OscillatorMainPanel()
{
    // The attachment's callback uses this panel, so it is dropped before the members go.
    oscModeAttachment.reset();
}

void Vantor_OscillatorMainPanel::colorMapping() {}
void Vantor_OscillatorMainPanel::presetChanged() {}

void Vantor_OscillatorMainPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    oscModeAttachment.reset();

    // The parameter's value is the section's index; the selector writes it as one undo step.
    if (auto* parameter = state.getParameter ("oscmode"))
    {
        oscModeAttachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float value)
        {
            // Truncates and clamps, so 7 selects index 5. Notifying here would run onChange and
            // write the value straight back to the parameter.
            oscModeSelector.setSelectedItemIndex (juce::jlimit (0, oscModeSelector.getNumItems() - 1, (int) value),
                                                  juce::dontSendNotification);
            sectionChanged();
        }, state.undoManager);

        oscModeSelector.onChange = [this]
        {
            oscModeAttachment->setValueAsCompleteGesture ((float) oscModeSelector.getSelectedItemIndex());
            sectionChanged();
        };
        // Runs the callback above with the current value, so the selector shows it without waiting
        // for a change.
        oscModeAttachment->sendInitialUpdate();
    }

    sectionChanged();
}

void Vantor_OscillatorMainPanel::setPopupValDispState (bool) {}

void Vantor_OscillatorMainPanel::sectionChanged()
{
    // Null while the panel sits outside an upper panel; the change then needs no relay.
    if (auto* upper = findParentComponentOfClass<Vantor_UpperPanel>())
    {
        upper->updateMixPanelEnableState();
        upper->resized();
    }
}
