/*
 * Tracks the editor's current top-level component and runs the supplied callback each time that
 * component comes to the front.
 */
#include "plugin/hostwindow/OwnInputGuard.h"

OwnInputGuard::OwnInputGuard (juce::Component& e, std::function<void()> close)
    : editor (e), closeOthers (std::move (close))
{
}

OwnInputGuard::~OwnInputGuard()
{
    if (auto* top = watchedTopLevel.getComponent())
        top->removeComponentListener (this);
}

void OwnInputGuard::update()
{
    // With no parent and no desktop window, getTopLevelComponent() would return the editor itself,
    // so that case counts as no window.
    auto* top = editor.isOnDesktop() || editor.getParentComponent() != nullptr ? editor.getTopLevelComponent() : nullptr;
    if (top == watchedTopLevel.getComponent())
        return;

    if (auto* old = watchedTopLevel.getComponent())
        old->removeComponentListener (this);
    watchedTopLevel = top;
    if (top != nullptr)
        top->addComponentListener (this);
}

void OwnInputGuard::componentBroughtToFront (juce::Component&)
{
    if (closeOthers != nullptr)
        closeOthers();
}
