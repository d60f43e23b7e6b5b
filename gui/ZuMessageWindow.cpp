#include "gui/ZuMessageWindow.h"

#include "plugin/PluginEditor.h"

ZuMessageWindow::ZuMessageWindow (juce::String, juce::String, float,
                                  juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour, juce::Colour)
{
}

void ZuMessageWindow::mouseDown (const juce::MouseEvent&)
{
    // The editor deletes this window; nothing here may run after the call.
    if (auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>())
        editor->closeMessageWndw();
}
