#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZuPresetDataBaseData;

/** The preset browser that the main panel shows over its middle areas. An empty shell so far,
    with the operations the editor calls. */
class ZuPresetManager2 : public juce::Component
{
public:
    ZuPresetManager2 (juce::ValueTree presetInfo, juce::String const& presetRoot, ZuPresetDataBaseData&);

    /** Rescans the preset folder tree and rebuilds the browser's lists. */
    void refresh();
    /** Selects and scrolls to the row of the current preset. */
    void updateActivePresetRowSelect();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuPresetManager2)
};
