#pragma once
// What the display tests of the editor share: showing the editor as the active window, and
// finding the menus and call-outs it opens.
#include "gui/EditorFixture.h"

#include <vector>

namespace displaytest
{
/** Puts the editor on the screen as the active window: an open menu closes as soon as no window
    of the plug-in has the focus, as when the user clicks into another application. */
inline void showActive (EditorFixture& f)
{
    f.editor->setTopLeftPosition (20, 20);
    f.editor->addToDesktop (0);
    f.editor->setVisible (true);
    f.editor->toFront (true);
    EditorFixture::pumpUntil ([&f] { return f.editor->getPeer() != nullptr && f.editor->getPeer()->isFocused(); });
}

/** Every open menu window, the editor's own and the desktop's, oldest first. */
inline std::vector<juce::Component*> openMenus (juce::Component& editor)
{
    std::vector<juce::Component*> found;
    for (auto* child : editor.getChildren())
        if (child->getName() == "menu")
            found.push_back (child);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu")
            found.push_back (c);
    return found;
}

/** The call-out box over the editor that holds a `Content`, if one is open. */
template <typename Content>
juce::CallOutBox* callOutWith (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            for (auto* inner : box->getChildren())
                if (dynamic_cast<Content*> (inner) != nullptr)
                    return box;
    return nullptr;
}
} // namespace displaytest
