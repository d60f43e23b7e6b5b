#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

/** The one colour table of the editor: for each colour role one colour per colour scheme,
    plus single colours that every scheme shares.  It is built once, never changes, and is
    shared through juce::SharedResourcePointer<Vantor_ColorTheme>, so it lives as long as
    some panel holds it.

    Entry layout (kept because panels and stored property strings index it directly):
    role r in scheme s is entry 19 r + s for r below 28 and 533 + 19 (r - 28) + s from 28 on;
    entry 532 is a spare transparent slot; entries 1065 to 1075 are the single colours. */
class Vantor_ColorTheme
{
public:
    static constexpr int numSchemes = 19;
    static constexpr int numRoles = 56;
    static constexpr int numSingles = 11;
    static constexpr int numEntries = 1076;
    static constexpr int spareEntry = 532;
    static constexpr int firstSingleEntry = 1065;

    /** Colour roles, named by their use in the panels. */
    enum Role : int
    {
        menuBarBg, frameBg, sectionBg, controlBg, sectionButton, sectionButtonText,
        sectionShade, sectionLine, filterBgFill, filterRouteControl, displayText,
        twoOscToggleOn, twoOscToggleOn2, role13, secondaryButtonText, knobThumb,
        knobThumbAlt, knobText, knobTrackBg, graphColour1, graphColour2, graphColour3,
        graphColour4, modOscPropColour, accent, accent2, modKnobOutline, oscKnobBg,
        tooltipLabelBg, rackBg, bottomBg, fxDisplayAccent, midiFxUnitBg, midiFxControlBg,
        midiFxHeaderButton, pageButton, stepButtonOn, noteEchoSliderBg, stepPanelBg,
        midiFxKnobThumb, midiFxKnobTrackBg, harmModKnobOutline, arpControl, fxUnitBg,
        fxDisplayInk, unitHeaderButton, numberBoxText, fxModeButton, role48, fxModeButtonText,
        numberBoxBg, fxKnobOutline, numberBoxModKnobOutline, fxLabelText, fxModKnobOutline,
        sourceTileRole
    };

    /** Entries of the single colours, the same in every scheme. */
    enum Single : int
    {
        lfoColour = firstSingleEntry, envColour, macroColour, stepSeqColour, mathColour,
        pointOutline, single1071, single1072, single1073, messageBg, messageText
    };

    /** Entry of a role in a scheme; both must be in range (see getColour for a safe read). */
    static constexpr int entryIndex (int role, int scheme) noexcept
    {
        return role < 28 ? 19 * role + scheme : 533 + 19 * (role - 28) + scheme;
    }

    Vantor_ColorTheme();

    /** The entry at a table index; transparent black outside the table. */
    juce::Colour getEntry (int index) const noexcept;

    /** A role's colour in a scheme.  A scheme outside 0 to 18 is clamped the way the stored
        "skinmode" setting is; a role outside 0 to 55 gives transparent black. */
    juce::Colour getColour (int role, int scheme) const noexcept;

    const std::array<juce::Colour, numEntries>& getEntries() const noexcept { return entries; }

private:
    // Reviewed output of tools/theme-gen (gui/foundation/Vantor_ColorThemeTable.cpp):
    // roleValues[role][scheme] and singleValues[entry - firstSingleEntry], ARGB.
    static const std::uint32_t roleValues[numRoles][numSchemes];
    static const std::uint32_t singleValues[numSingles];

    std::array<juce::Colour, numEntries> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vantor_ColorTheme)
};

/** The short name the panels use for the colour table. */
using Theme = Vantor_ColorTheme;
