#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Tells its owner when the owner becomes visible or hidden inside the editor: the owner and
    every parent up to the top-level component must be visible. Whether the window itself is open
    is left out on purpose, so a display also runs in an editor rendered off screen; closing the
    editor destroys the owner and so stops whatever it runs. Message thread only. */
class ShownInPanelWatcher : private juce::ComponentListener
{
public:
    /** onChange(shown) runs whenever the shown state flips. */
    ShownInPanelWatcher (juce::Component& owner, std::function<void (bool)> onChange);
    ~ShownInPanelWatcher() override;

    bool isShown() const noexcept { return shown; }
    /** Visible up through every parent below the top level; a top that is not the window (the
        editor or a component on the desktop) must be visible too. */
    static bool isShownInPanel (const juce::Component& c);

private:
    void componentVisibilityChanged (juce::Component&) override { check(); }
    void componentParentHierarchyChanged (juce::Component&) override { attach(); check(); }
    void componentBeingDeleted (juce::Component&) override { detach(); }

    void attach();
    void detach();
    void check();

    juce::Component& owner;
    std::function<void (bool)> onChange;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE (ShownInPanelWatcher)
};
