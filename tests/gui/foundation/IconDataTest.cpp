/*
 * Checks the icons' stored path data without drawing it. Each test turns the bytes into a
 * juce::Path through one loader, then looks at a different property: the proportions of every icon
 * in the table, the exact corners of the star, or whether chosen points are filled. The points are
 * fractions of an icon's own bounds, so they do not depend on the units it was drawn in.
 */
#include "resources/icons/ZuIconData.h"
#include "gui/foundation/PathTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    // One row of the proportions table. The data pointer refers to the array in ZuIconData and
    // owns nothing.
    struct IconCase
    {
        const char* name;
        const unsigned char* data;
        size_t size;
        float width, height; // the bounds the looks are laid out for, control points included
    };

// Takes sizeof from the array by name, since a pointer would give the size of the pointer. The
// name also becomes the text shown when a check fails.
#define ICON(name, w, h) IconCase { #name, ZuIconData::name, sizeof (ZuIconData::name), w, h }

    // The test walks this table alone, so a new icon is checked only once it has a row here.
    const IconCase icons[] = {
        ICON (arrowLeftSvgData, 347.3f, 582.0f),  ICON (arrowRightSvgData, 346.0f, 582.0f),
        ICON (arrowUpSvgData, 580.0f, 347.3f),    ICON (arrowDownSvgData, 580.0f, 349.3f),
        ICON (svgArwL, 12.7f, 20.9f),             ICON (svgArwR, 12.7f, 20.9f),
        ICON (undoSvgData, 8.0f, 6.0f),           ICON (redoSvgData, 8.0f, 6.0f),
        ICON (menuSvgData, 700.0f, 500.0f),       ICON (onoffSvgData, 486.8f, 512.0f),
        ICON (panelHideSvgData, 576.0f, 1024.0f), ICON (panelShowSvgData, 1024.0f, 576.0f),
        ICON (editSvgData, 512.0f, 512.0f),       ICON (reloadSvgData, 512.5f, 472.6f),
        ICON (trashSvgData, 440.5f, 512.0f),      ICON (svgPrev, 36.6f, 25.5f),
        ICON (starSvgData, 512.0f, 486.938f),     ICON (svgMetronome, 36.1f, 64.0f),
        ICON (svgPhi, 277.3f, 275.3f),            ICON (svgExp, 61.5f, 52.0f),
        ICON (svgSat, 240.9f, 300.3f),            ICON (svgSc, 512.0f, 158.0f),
        ICON (svgSc2, 512.0f, 172.6f),            ICON (diceSvgData, 440.0f, 440.0f),
        ICON (svgRotData, 16.0f, 16.0f),          ICON (svgOnceData, 448.0f, 768.0f),
        ICON (svgLoopData, 34.8f, 41.2f),         ICON (svgBackForceData, 46.5f, 44.0f),
        ICON (svgLinkData, 517.0f, 517.3f),       ICON (bookmarkSvgData, 437.5f, 513.4f),
        ICON (upSvgData, 474.8f, 512.0f),         ICON (folderSvgData, 514.8f, 334.6f),
        ICON (svgCloseData, 192.0f, 192.0f),      ICON (svgModTarget, 1536.0f, 1536.0f),
        ICON (infoSvgData, 924.0f, 922.67f),      ICON (svgFolder, 512.0f, 400.0f),
        ICON (svgFile, 384.0f, 512.0f),
    };

#undef ICON

    // Starts from an empty path each time, so nothing of one icon is carried into the next.
    juce::Path load (const unsigned char* data, size_t size)
    {
        juce::Path p;
        p.loadPathFromData (data, size);
        return p;
    }

    // Whether the filled icon covers a point given as fractions of its bounds.
    bool covers (const juce::Path& path, float fx, float fy)
    {
        // The bounds include control points, so a fraction can refer to a box slightly larger than
        // the visible shape. (0, 0) is the top left and y grows downwards.
        const auto b = path.getBounds();
        // The tolerance for flattening curves follows the icon's size: 0.008 for one 8 units wide,
        // about 1.5 for one of 1536. A fixed value that suits the large icons would be too coarse
        // for the small ones.
        const float tolerance = 0.001f * juce::jmax (b.getWidth(), b.getHeight());
        return path.contains (b.getX() + fx * b.getWidth(), b.getY() + fy * b.getHeight(), tolerance);
    }
}

TEST (IconData, EveryIconLoadsWithTheProportionsItsLooksExpect)
{
    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        const auto path = load (icon.data, icon.size);
        // An empty path has no height to divide by below, so the test stops here.
        ASSERT_FALSE (path.isEmpty());
        EXPECT_TRUE (allFinite (path));
        // Holes are wound against their outlines, which only the non-zero rule honours.
        EXPECT_TRUE (path.isUsingNonZeroWinding());

        const auto b = path.getBounds();
        // Only the ratio counts, so an icon redrawn at another scale still passes. Undo's 8 by 6
        // gives 1.333, and 3 percent of that allows about 0.04 either way.
        const float expected = icon.width / icon.height;
        EXPECT_NEAR (b.getWidth() / b.getHeight(), expected, 0.03f * expected);
    }
}

TEST (IconData, StarHasItsTenCornersExactly)
{
    // subPathsOf records a close as a flag and adds no point for it, so a closed star gives ten
    // points with the first not repeated.
    const auto subs = subPathsOf (load (ZuIconData::starSvgData, sizeof (ZuIconData::starSvgData)));
    // Order and starting point matter as well as position: from the top tip clockwise, tips and
    // inner corners in turn. The heights run from 12.531 to 499.469, which is the 486.938 in the
    // table above.
    const std::vector<juce::Point<float>> corners {
        { 256.0f, 12.531f },    { 327.047f, 183.922f }, { 512.0f, 198.531f }, { 370.938f, 319.047f },
        { 414.219f, 499.469f }, { 256.0f, 402.563f },   { 97.781f, 499.469f }, { 141.063f, 319.047f },
        { 0.0f, 198.531f },     { 184.953f, 183.922f },
    };

    // Reading subs[0] below needs at least one sub-path, and a second one would mean stray shapes
    // beside the star.
    ASSERT_EQ (subs.size(), 1u);
    EXPECT_TRUE (subs[0].closed);
    EXPECT_EQ (subs[0].points, corners);
}

// Many icons get one point that must be filled and one that must be open. A mirrored arrow, a hole
// filled in or an empty path then fails at least one of the two, which bounds alone would not
// show.
TEST (IconData, ShapesFillWhereTheirDescriptionsSayAndLeaveTheirHolesOpen)
{
    // fx and fy are fractions of the bounds: arrowLeftSvgData at (0.08, 0.5) is tested about 28
    // units in from the left of its 347.3, at mid height. When an icon is redrawn, its points may
    // have to move even if it looks much the same.
    const struct { const char* name; const unsigned char* data; size_t size; float fx, fy; bool filled; } probes[] = {
#define AT(name, fx, fy, filled) { #name, ZuIconData::name, sizeof (ZuIconData::name), fx, fy, filled }
        // Chevrons and arrows point the way their names say.
        AT (arrowLeftSvgData, 0.08f, 0.5f, true),   AT (arrowLeftSvgData, 0.92f, 0.5f, false),
        AT (arrowRightSvgData, 0.92f, 0.5f, true),  AT (arrowRightSvgData, 0.08f, 0.5f, false),
        AT (arrowUpSvgData, 0.5f, 0.08f, true),     AT (arrowUpSvgData, 0.5f, 0.92f, false),
        AT (arrowDownSvgData, 0.5f, 0.92f, true),   AT (arrowDownSvgData, 0.5f, 0.08f, false),
        AT (svgArwL, 0.12f, 0.5f, true),            AT (svgArwL, 0.88f, 0.5f, false),
        AT (svgArwR, 0.88f, 0.5f, true),            AT (svgArwR, 0.12f, 0.5f, false),
        AT (upSvgData, 0.5f, 0.05f, true),          AT (upSvgData, 0.05f, 0.9f, false),
        AT (panelHideSvgData, 0.9f, 0.5f, true),    AT (panelHideSvgData, 0.9f, 0.1f, false),
        AT (panelShowSvgData, 0.5f, 0.9f, true),    AT (panelShowSvgData, 0.1f, 0.9f, false),
        // Undo's head hangs down on the left, redo's on the right.
        AT (undoSvgData, 0.225f, 0.95f, true),      AT (undoSvgData, 0.775f, 0.95f, false),
        AT (redoSvgData, 0.775f, 0.95f, true),      AT (redoSvgData, 0.225f, 0.95f, false),
        // Upper arrow's head on the right, lower arrow's on the left.
        AT (svgBackForceData, 0.7f, 0.05f, true),   AT (svgBackForceData, 0.3f, 0.05f, false),
        AT (svgBackForceData, 0.3f, 0.95f, true),   AT (svgBackForceData, 0.7f, 0.95f, false),
        AT (svgOnceData, 0.95f, 0.5f, true),        AT (svgOnceData, 0.5f, 0.1f, false),
        // Cut-outs stay open and what surrounds them stays filled.
        AT (svgModTarget, 0.5f, 0.5f, false),       AT (svgModTarget, 0.2f, 0.2f, true),
        AT (infoSvgData, 0.5f, 0.08f, true),        AT (infoSvgData, 0.543f, 0.255f, false),
        AT (diceSvgData, 0.5f, 0.5f, false),        AT (diceSvgData, 0.5f, 0.27f, true),
        AT (starSvgData, 0.5f, 0.5f, true),
        AT (menuSvgData, 0.5f, 0.3f, false),        AT (menuSvgData, 0.5f, 0.5f, true),
        AT (onoffSvgData, 0.3f, 0.6f, false),       AT (onoffSvgData, 0.5f, 0.05f, true),
        AT (svgPrev, 0.5f, 0.5f, false),            AT (svgPrev, 0.5f, 0.665f, true),
        AT (trashSvgData, 0.5f, 0.615f, false),     AT (trashSvgData, 0.604f, 0.615f, true),
        AT (bookmarkSvgData, 0.5f, 0.382f, false),  AT (bookmarkSvgData, 0.5f, 0.95f, false),
        AT (bookmarkSvgData, 0.1f, 0.95f, true),
        AT (folderSvgData, 0.3f, 0.25f, false),     AT (folderSvgData, 0.5f, 0.8f, true),
        AT (svgCloseData, 0.5f, 0.5f, true),        AT (svgCloseData, 0.5f, 0.1f, false),
        AT (svgPhi, 0.5f, 0.5f, true),              AT (svgPhi, 0.5f, 0.7f, false),
        AT (svgRotData, 0.5f, 0.5f, false),         AT (svgLoopData, 0.5f, 0.5f, false),
        AT (reloadSvgData, 0.55f, 0.5f, false),
        // The plug's halves stand apart when open and almost touch when closed.
        AT (svgSc, 0.5f, 0.5f, false),              AT (svgSc, 0.48f, 0.5f, false),
        AT (svgSc2, 0.5f, 0.5f, false),             AT (svgSc2, 0.48f, 0.5f, true),
#undef AT
    };

    // Loads the icon again for each point, so the rows stay independent and can be in any order. A
    // failure does not stop the loop, so one run reports all the wrong points.
    for (const auto& p : probes)
        EXPECT_EQ (covers (load (p.data, p.size), p.fx, p.fy), p.filled)
            << p.name << " at (" << p.fx << ", " << p.fy << ")";
}
