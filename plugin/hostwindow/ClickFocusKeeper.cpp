#include "plugin/hostwindow/ClickFocusKeeper.h"

ClickFocusKeeper::ClickFocusKeeper (juce::Component& e) : editor (e)
{
    editor.addMouseListener (this, true);
}

ClickFocusKeeper::~ClickFocusKeeper()
{
    editor.removeMouseListener (this);
}

void ClickFocusKeeper::focusOfChildChanged()
{
    // Nothing has the focus while the window does not have it either: the window lost the
    // focus, rather than a component giving it away.
    auto* peer = editor.getPeer();
    if (juce::Component::getCurrentlyFocusedComponent() == nullptr && peer != nullptr && ! peer->isFocused())
        windowLostFocus = true;
}

void ClickFocusKeeper::mouseDown (const juce::MouseEvent&)
{
    // Listeners hear of a press after the pressed component has taken the focus, and with it
    // the window's input focus. A press on something that takes neither (the on-screen keys)
    // leaves the note for the click that does.
    auto* peer = editor.getPeer();
    if (! windowLostFocus || peer == nullptr || ! peer->isFocused())
        return;
    windowLostFocus = false;

    // The window notes its focused component only when it loses the focus. Noted as the one
    // focused then, the editor itself, which does not take the focus, is a note the window
    // passes over when the focus returns: it then keeps the focus where the click (or what the
    // click opened, a form's field above all) put it.
    const juce::Component::SafePointer<juce::Component> clicked (juce::Component::getCurrentlyFocusedComponent());
    const bool editorTakesFocus = editor.getWantsKeyboardFocus();
    editor.setWantsKeyboardFocus (true);
    editor.grabKeyboardFocus();
    if (editor.hasKeyboardFocus (false))
        peer->handleFocusLoss();
    editor.setWantsKeyboardFocus (editorTakesFocus);

    if (clicked != nullptr && clicked->isShowing())
        clicked->grabKeyboardFocus();
}
