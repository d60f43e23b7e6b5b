#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <vector>

/** The stored form of one envelope point: its top-left corner as fractions of the editor's size,
    whether it is a corner (break) or a curve control point, and its role. */
struct MpenvPointState
{
    enum Type { startPoint = 0, endPoint = 1, middlePoint = 2 };

    float xfactor = 0.0f;
    float yfactor = 1.0f;
    bool breakflag = true;
    int ptype = middlePoint;

    /** The two points of a fresh unit: a flat line along the bottom of the drawing area. */
    static MpenvPointState defaultStart();
    static MpenvPointState defaultEnd();

    /** Unit trees come from files and host state, so they are read defensively: a point whose
        factor is not finite is dropped, factors are held to a small margin around 0..1, an
        unknown type counts as a middle point and no more than maxPoints are taken. Missing
        properties read as 0 and a missing break flag as false. */
    static std::vector<MpenvPointState> readUnit (const juce::ValueTree& unit);

    /** A unit tree of the given type with one child "poinst" + k per point. */
    static juce::ValueTree writeUnit (const juce::Identifier& unitType, const std::vector<MpenvPointState>& points);

    static constexpr int maxPoints = 256;          // far above the 44 the random shape makes
    static constexpr float factorMargin = 0.05f;
};
