#include "plugin/ClickFocusKeeper.h"

#include <utility>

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
    // Listeners hear of a press after the pressed component has taken the focus.
    if (! std::exchange (windowLostFocus, false))
        return;

    auto* peer = editor.getPeer();
    auto* clicked = juce::Component::getCurrentlyFocusedComponent();
    if (peer == nullptr || clicked == nullptr || ! editor.isParentOf (clicked) || ! peer->isFocused()
        || peer->getLastFocusedSubcomponent() == clicked)
        return;

    // The window writes down its focused component only when it loses the focus: a loss and
    // a grab at once leave the clicked component both focused and remembered.
    peer->handleFocusLoss();
    clicked->grabKeyboardFocus();
}
