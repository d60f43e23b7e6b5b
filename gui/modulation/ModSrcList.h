#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The 23 modulation sources, always in this order: list position p (0..22) is source number
    p + 1, the value stored in a slot's "_modsrc" parameter (0 = no source), and menu item id
    p + 2 (id 1 is "Clear"). The code is a source's identity across the editor: a drag carries
    it, the highlight value holds it. */
namespace ModSrcList
{
    constexpr int numSources = 23;
    constexpr int numGroups = 6;

    enum class Polarity { bipolar, unipolar, followsSwitch };

    struct Source
    {
        const char* code;        ///< drag description and highlight text; case-sensitive
        const char* menuText;    ///< item text in the slot's source menu
        const char* submenu;     ///< submenu that holds the item
        const char* label;       ///< one-character slot label
        int group;               ///< colour group 1..6
        Polarity polarity;
        const char* bipolarSwitch;   ///< the unit's bipolar parameter, for followsSwitch
    };

    extern const std::array<Source, numSources> sources;

    /** Submenus of the source menu, in display order. */
    extern const std::array<const char*, numGroups> submenus;

    /** The list position of a code (whole text, case-sensitive), or nothing. */
    std::optional<int> positionOf (const juce::String& code);

    /** Whether a stored source number names a source (1..23); anything else counts as none. */
    constexpr bool isSourceNumber (int n) noexcept { return n >= 1 && n <= numSources; }

    /** The six group colours, groups 1..6: entry 1064 darkened by 0.1, then the single colours
        1065, 1068, 1066, 1069 and 1067. */
    std::array<juce::Colour, numGroups> groupColours (const Vantor_ColorTheme&);

    /** Slot labels of the two sources that the global settings can re-route. */
    juce::String pressureLabel (bool arpUnit1);
    juce::String wheelLabel (bool arpUnit2);

    constexpr int wheelPosition = 1;
    constexpr int pressurePosition = 2;
}
