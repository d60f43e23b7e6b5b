/*
 * Converts envelope points to and from a ValueTree with one child per point. Reading filters and
 * clamps what it finds, while writing stores the points as they are, so a list longer than
 * maxPoints or with factors beyond the margin does not come back unchanged. The order of the
 * children is the order of the points.
 */
#include "gui/modulation/MpenvPointState.h"

#include <cmath>

namespace
{
// -1/684, 125/138 and 671/684: on a 684 x 138 editor these put the centres on the drawing
// area's bottom corners.
constexpr float defaultStartX = -0.001461988314986229f;
constexpr float defaultEndX = 0.9809941649436951f;
constexpr float defaultY = 0.9057971239089966f;

float numberOf (const juce::var& v, bool& finite)
{
    // Going through text treats a number and its string form alike; a missing property becomes an
    // empty string and reads as 0.
    const auto f = v.toString().getFloatValue();
    finite = std::isfinite (f);
    return f;
}
} // namespace

MpenvPointState MpenvPointState::defaultStart() { return { defaultStartX, defaultY, true, startPoint }; }
MpenvPointState MpenvPointState::defaultEnd()   { return { defaultEndX, defaultY, true, endPoint }; }

std::vector<MpenvPointState> MpenvPointState::readUnit (const juce::ValueTree& unit)
{
    std::vector<MpenvPointState> points;

    // The limit counts points kept, not children visited, so dropped children do not use up room.
    for (int i = 0; i < unit.getNumChildren() && (int) points.size() < maxPoints; ++i)
    {
        const auto child = unit.getChild (i);
        bool xFinite = false, yFinite = false;
        const float x = numberOf (child["xfactor"], xFinite);
        const float y = numberOf (child["yfactor"], yFinite);
        if (! xFinite || ! yFinite)
            continue;

        const int type = child["ptype"].toString().getIntValue();
        // The margin lets points lie slightly outside the editor, as the default start does with
        // its negative x; a factor of 1.2 is held to 1.05. The break flag is read as an integer,
        // so "1" is true but the word "true" reads as false.
        points.push_back ({ juce::jlimit (-factorMargin, 1.0f + factorMargin, x),
                            juce::jlimit (-factorMargin, 1.0f + factorMargin, y),
                            child["breakflag"].toString().getIntValue() != 0,
                            type == startPoint || type == endPoint ? type : (int) middlePoint });
    }

    return points;
}

juce::ValueTree MpenvPointState::writeUnit (const juce::Identifier& unitType, const std::vector<MpenvPointState>& points)
{
    juce::ValueTree unit (unitType);

    for (size_t i = 0; i < points.size(); ++i)
    {
        // Names count from 1, but readUnit goes by position and does not look at them.
        juce::ValueTree child ("poinst" + juce::String (i + 1));
        child.setProperty ("xfactor", (double) points[i].xfactor, nullptr);
        child.setProperty ("yfactor", (double) points[i].yfactor, nullptr);
        child.setProperty ("breakflag", points[i].breakflag, nullptr);
        child.setProperty ("ptype", points[i].ptype, nullptr);
        unit.appendChild (child, nullptr);
    }

    return unit;
}
