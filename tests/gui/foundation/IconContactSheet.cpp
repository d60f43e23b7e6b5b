/*
 * Gathers icon, wave and knob frame paths into one list, then draws each entry at four sizes in a
 * grid of cells and writes the image as a PNG. The list decides both the sheet's height and each
 * entry's cell, so it must be complete before the image is made. The index printed for each entry
 * ties a cell to its name.
 */
#include "gui/foundation/KnobPathHelper.h"
#include "gui/modulation/LfoWavePath.h"
#include "resources/icons/ZuIconData.h"

#include <gtest/gtest.h>

// Not a check: renders every icon at button sizes and large into one PNG for a person to
// look at after redrawing icons. Run it with
//   VANTOR_ICON_SHEET=/tmp/icons.png vantor_gui_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*IconContactSheet*'
// Rows follow the order below; columns are 16, 24, 48 and 128 pixels.
TEST (IconContactSheet, DISABLED_WritesEveryIconIntoOnePng)
{
    const auto target = juce::SystemStats::getEnvironmentVariable ("VANTOR_ICON_SHEET", {});
    ASSERT_TRUE (target.isNotEmpty()) << "set VANTOR_ICON_SHEET to the PNG to write";

    struct Entry { const char* name; juce::Path path; bool stroked; };
    std::vector<Entry> entries;

// A macro because sizeof needs the array itself, not a pointer to it, and because #n turns the
// identifier into the printed name.
#define ICON(n) { juce::Path p; p.loadPathFromData (ZuIconData::n, sizeof (ZuIconData::n)); entries.push_back ({ #n, p, false }); }
    ICON (arrowLeftSvgData) ICON (arrowRightSvgData) ICON (arrowUpSvgData) ICON (arrowDownSvgData)
    ICON (svgArwL) ICON (svgArwR) ICON (undoSvgData) ICON (redoSvgData) ICON (menuSvgData)
    ICON (onoffSvgData) ICON (panelHideSvgData) ICON (panelShowSvgData) ICON (editSvgData)
    ICON (reloadSvgData) ICON (trashSvgData) ICON (svgPrev) ICON (starSvgData) ICON (svgMetronome)
    ICON (svgPhi) ICON (svgExp) ICON (svgSat) ICON (svgSc) ICON (svgSc2) ICON (diceSvgData)
    ICON (svgRotData) ICON (svgOnceData) ICON (svgLoopData) ICON (svgBackForceData) ICON (svgLinkData)
    ICON (bookmarkSvgData) ICON (upSvgData) ICON (folderSvgData) ICON (svgCloseData) ICON (svgModTarget)
    ICON (infoSvgData) ICON (svgFolder) ICON (svgFile)
#undef ICON

    const LfoWavePath waves;
    for (int i = 0; i < LfoWavePath::numWaves; ++i)
        entries.push_back ({ "wave", waves.getWavePath (i), true });

    const KnobPathHelper knob;
    entries.push_back ({ "frame", knob.getFramePath(), true });
    entries.push_back ({ "modframe", knob.getModFramePath(), true });

    const int sizes[] = { 16, 24, 48, 128 };
    // A cell is 256 pixels wide: the four sizes plus a gap of 8 before each and after the last.
    // Its height leaves 4 pixels above and below the largest size.
    const int rowHeight = 136, columns = 4, columnWidth = 16 + 24 + 48 + 128 + 5 * 8;
    // Rounds up so that a part-filled last row gets its space: 37 entries give (37 + 3) / 4 = 10
    // rows.
    const int rows = ((int) entries.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, columns * columnWidth, rows * rowHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::white);

    for (size_t i = 0; i < entries.size(); ++i)
    {
        // Cells fill from left to right, then down: entry 5 is in column 1 of row 1, at x 256 and
        // y 136.
        const int x0 = (int) (i % columns) * columnWidth, y0 = (int) (i / columns) * rowHeight;
        int x = x0 + 8;
        // The waves all share one name, so only the index tells them apart.
        std::cout << i << ": " << entries[i].name << "\n";

        for (int size : sizes)
        {
            const juce::Rectangle<float> box ((float) x, (float) (y0 + 4), (float) size, (float) size);
            g.setColour (juce::Colours::lightgrey);
            g.drawRect (box.expanded (1.0f), 1.0f);
            // A fresh copy for each size, as the transform changes the path in place.
            auto p = entries[i].path;
            p.applyTransform (p.getTransformToScaleToFit (box, true));
            g.setColour (juce::Colours::black);

            // Stroked after scaling, so the line width is in sheet pixels: 1 at size 16, where 16
            // / 20 would be thinner, and 6.4 at size 128.
            if (entries[i].stroked)
                g.strokePath (p, juce::PathStrokeType (juce::jmax (1.0f, (float) size / 20.0f)));
            else
                g.fillPath (p);

            x += size + 8;
        }
    }

    juce::File file (target);
    // A FileOutputStream on an existing file appends to it, which would leave the old picture at
    // the front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
