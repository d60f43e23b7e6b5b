// A corner drag cannot make the editor larger than the screen leaves it: the work area less the
// room for a host's toolbar and a title bar, the rule a "Resize" step follows.
#include "plugin/PluginEditor.h"
#include "plugin/hostwindow/ScreenFitConstrainer.h"

#include <gtest/gtest.h>

namespace
{
using Editor = VantorAudioProcessorEditor;

/** The editor's constrainer as the editor sets it up, on a screen with `workArea`. */
struct Sized
{
    explicit Sized (juce::Rectangle<int> area) : workArea (area)
    {
        constrainer.setSizeLimits ((int) (Editor::designWidth * Editor::minScale), (int) (Editor::designHeight * Editor::minScale),
                                   (int) (Editor::designWidth * Editor::maxScale), (int) (Editor::designHeight * Editor::maxScale));
        constrainer.setFixedAspectRatio ((double) Editor::designWidth / (double) Editor::designHeight);
        window.setBounds (juce::Rectangle<int> (Editor::designWidth, Editor::designHeight)
                              * Editor::openingScale (1.0f, workArea));
        window.setTopLeftPosition (workArea.getPosition() + juce::Point<int> (10, Editor::hostFrameHeight));
    }

    /** The corner dragged by `by`, as the corner resizer hands the new bounds on. */
    void dragCorner (juce::Point<int> by)
    {
        auto r = window.getBounds();
        constrainer.setBoundsForComponent (&window, r.withSize (r.getWidth() + by.x, r.getHeight() + by.y), false, false, true, true);
    }

    juce::Rectangle<int> workArea;
    ScreenFitConstrainer constrainer { [this] { return Editor::largestSize (workArea); } };
    juce::Component window;
};
} // namespace

TEST (ScreenFitConstrainer, ACornerDragStopsWhereTheEditorWithTheHostsFrameFillsTheWorkArea)
{
    const juce::Rectangle<int> workAreas[] { { 0, 0, 1280, 800 }, { 0, 0, 1920, 1080 }, { 0, 32, 1366, 736 },
                                             { 0, 0, 3840, 2160 }, { 1920, 0, 1024, 600 } };
    for (const auto& area : workAreas)
    {
        for (const auto by : { juce::Point<int> (150, 50), juce::Point<int> (5000, 5000), juce::Point<int> (400, 0) })
        {
            Sized s (area);
            const auto topLeft = s.window.getPosition();
            s.dragCorner (by);
            const auto where = area.toString() + " dragged by " + by.toString() + " to " + s.window.getBounds().toString();
            EXPECT_LE (s.window.getWidth() + Editor::hostFrameWidth, area.getWidth()) << where;
            EXPECT_LE (s.window.getHeight() + Editor::hostFrameHeight, area.getHeight()) << where;
            EXPECT_EQ (s.window.getPosition(), topLeft) << where;
            EXPECT_NEAR ((double) s.window.getWidth() / s.window.getHeight(), 1204.0 / 750.0, 0.01) << where;
            // A drag far past the screen's edge: as far as the screen allows, not less.
            if (by.x >= 5000)
            {
                EXPECT_EQ (s.window.getWidth(), Editor::largestSize (area).getWidth()) << where;
            }
        }
    }
}

TEST (ScreenFitConstrainer, ADragWithinTheScreenAndAScreenTooSmallKeepTheLimits)
{
    Sized roomy ({ 0, 0, 3840, 2160 });
    roomy.window.setSize (1204, 750);
    roomy.dragCorner ({ 120, 0 });
    EXPECT_EQ (roomy.window.getWidth(), 1324);
    EXPECT_NEAR (roomy.window.getHeight(), 825, 1);

    // A screen smaller than the smallest editor: the smallest it is.
    Sized tiny ({ 0, 0, 400, 300 });
    tiny.dragCorner ({ 300, 300 });
    EXPECT_EQ (tiny.window.getWidth(), 481);
    EXPECT_EQ (tiny.window.getHeight(), 300);

    // Without a display, the limits alone.
    Sized none ({});
    none.window.setSize (1204, 750);
    none.dragCorner ({ 20000, 20000 });
    EXPECT_EQ (none.window.getWidth(), 9632);
}
