#include "gui/foundation/MyDocumentWindow.h"

#include "plugin/PluginEditor.h"

MyDocumentWindow::MyDocumentWindow (const juce::String& title, juce::Colour background, int windowButtons,
                                    bool addToDesktop)
    : juce::DocumentWindow (title, background, windowButtons, addToDesktop)
{
    addKeyListener (this);
}

MyDocumentWindow::~MyDocumentWindow()
{
    removeKeyListener (this);
}

void MyDocumentWindow::closeButtonPressed()
{
    if (auto* editor = findParentComponentOfClass<VantorAudioProcessorEditor>())
        editor->closeModFloatWndw();
}

bool MyDocumentWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() == juce::KeyPress::backspaceKey)
        closeButtonPressed();
    return false;
}
