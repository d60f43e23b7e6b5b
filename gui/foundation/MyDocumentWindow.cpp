/*
 * Closes the window through the enclosing ZuEditorHost, for the close button and Backspace alike.
 * The window is registered as its own key listener from construction to destruction, which is how
 * the listener form of keyPressed gets called.
 */
#include "gui/foundation/MyDocumentWindow.h"

#include "gui/foundation/ZuEditorHost.h"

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
    if (auto* host = findParentComponentOfClass<ZuEditorHost>())
        host->closeModFloatWndw();
}

bool MyDocumentWindow::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() == juce::KeyPress::backspaceKey)
        closeButtonPressed();
    return false;
}
