/*
 * Guards one optional name-and-path pair with a spin lock; get() copies it out, so callers never
 * touch the shared one.
 */
#include "plugin/RestoredPresetAnchor.h"

void RestoredPresetAnchor::restored (const juce::String& name)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    if (name.isEmpty())
        anchor.reset();
    else
        anchor = Anchor { name, {} };
}

void RestoredPresetAnchor::fileDetached (const juce::String& path)
{
    // Without a stored name the path is dropped, so this has to come after restored().
    const juce::SpinLock::ScopedLockType sl (lock);
    if (anchor.has_value())
        anchor->knownFile = path;
}

void RestoredPresetAnchor::clear()
{
    const juce::SpinLock::ScopedLockType sl (lock);
    anchor.reset();
}

std::optional<RestoredPresetAnchor::Anchor> RestoredPresetAnchor::get() const
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return anchor;
}
