#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <vector>

// Sub-paths of a path as point lists, with whether each was closed, so tests can compare
// shapes point by point rather than through bounds alone.
struct SubPath
{
    std::vector<juce::Point<float>> points;
    bool closed = false;
};

inline std::vector<SubPath> subPathsOf (const juce::Path& path)
{
    std::vector<SubPath> result;
    juce::Path::Iterator it (path);

    while (it.next())
    {
        using E = juce::Path::Iterator;

        if (it.elementType == E::startNewSubPath)
        {
            result.push_back ({});
            result.back().points.push_back ({ it.x1, it.y1 });
            continue;
        }

        if (result.empty())
            result.push_back ({});

        auto& sub = result.back();

        if (it.elementType == E::closePath)
            sub.closed = true;
        else if (it.elementType == E::lineTo)
            sub.points.push_back ({ it.x1, it.y1 });
        else if (it.elementType == E::quadraticTo)
            sub.points.insert (sub.points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 } });
        else if (it.elementType == E::cubicTo)
            sub.points.insert (sub.points.end(), { { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } });
    }

    return result;
}

// Every coordinate of a path, control points included, is a finite number.
inline bool allFinite (const juce::Path& path)
{
    for (const auto& sub : subPathsOf (path))
        for (auto p : sub.points)
            if (! std::isfinite (p.x) || ! std::isfinite (p.y))
                return false;

    return true;
}
