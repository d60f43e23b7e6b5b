#include "gui/foundation/ShownInPanelWatcher.h"

#include <juce_audio_processors/juce_audio_processors.h>

ShownInPanelWatcher::ShownInPanelWatcher (juce::Component& c, std::function<void (bool)> callback)
    : owner (c), onChange (std::move (callback))
{
    attach();
    shown = isShownInPanel (owner);
}

ShownInPanelWatcher::~ShownInPanelWatcher()
{
    detach();
}

bool ShownInPanelWatcher::isShownInPanel (const juce::Component& c)
{
    auto* p = &c;
    for (; p->getParentComponent() != nullptr; p = p->getParentComponent())
        if (! p->isVisible())
            return false;
    // The top is the window, whose own state does not count; but a page taken out of the
    // window (a tab that is not the current one) is a hidden top of its own.
    const bool isWindow = p == &c || p->isOnDesktop() || dynamic_cast<const juce::AudioProcessorEditor*> (p) != nullptr;
    return c.isVisible() && (isWindow || p->isVisible());
}

void ShownInPanelWatcher::attach()
{
    detach();
    // The owner itself reports changes of its parent chain; each ancestor reports its own
    // visibility, which the framework does not pass down.
    for (auto* c = &owner; c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watched.emplace_back (c);
    }
}

void ShownInPanelWatcher::detach()
{
    for (auto& c : watched)
        if (c != nullptr)
            c->removeComponentListener (this);
    watched.clear();
}

void ShownInPanelWatcher::check()
{
    const auto now = isShownInPanel (owner);
    if (now != shown)
    {
        shown = now;
        if (onChange)
            onChange (now);
    }
}
