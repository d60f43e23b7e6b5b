#pragma once

#include "gui/ZuGuiBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ZuPresetDataBaseData;

/** The preset browser that the main panel shows over its middle areas. A stand-in with its final shape,
    with the operations the editor calls. */
class ZuPresetManager2 : public ZuGuiBase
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
