#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The preset a state restored by the host names, so that the preset arrows step on from it as
    they do from a preset loaded from the menu. A state carries the preset's name, not its file;
    which file of the library that is, is found on the message thread when an arrow needs it
    (by the file that was current when the state came, if it has that name, else by the first
    preset of that name in menu order). The host's restore thread only stores the name and
    touches no file.

    `restored` may be called on any thread; everything else on the message thread. */
class RestoredPresetAnchor
{
public:
    /** A state naming the preset `name` was restored; an empty name forgets the anchor. */
    void restored (const juce::String& name);

    /** The file that was current when the state came (the restore detached it): it is the
        restored preset's own file when its name is the state's. Message thread. */
    void fileDetached (const juce::String& path);

    /** A file became current, or none did on purpose (initialise): the arrows step from that. */
    void clear();

    struct Anchor
    {
        juce::String name;        // the preset name the state holds
        juce::String knownFile;   // full path of the file current before the restore, or empty
    };

    /** The anchor the last restore left, if it is still the one to step from. */
    std::optional<Anchor> get() const;

private:
    mutable juce::SpinLock lock;
    std::optional<Anchor> anchor;
};
