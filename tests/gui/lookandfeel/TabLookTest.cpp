/*
 * Checks the tab look's geometry and painting. The first test calls the static width and edge-line
 * calculations with plain integers. The fixture test lays out a real TabbedComponent with the
 * look, compares the button positions with the look's own best widths, then renders the component
 * to an image and probes its pixels. Layout has to come before rendering, because the probes are
 * taken from the buttons' bounds.
 */
#include "../GuiTestFixture.h"

#include "gui/lookandfeel/ZuCLAF_TabbedComp.h"

namespace
{
const juce::Colour tabColour (0xff3a4a5a);
using TabLook = guitest::LookTest;
} // namespace

TEST (TabLookGeometry, BestWidthFromTheMeasuredText)
{
    struct Case { int textWidth, depth, extra, expected; };
    // At depth 30 the lower limit is 4 * 30 = 120 and the upper one 30 * 30 = 900. The -1 passed
    // below is the tab overlap, so 200 becomes 200 - 2 = 198, and 20 of extra length makes that
    // 218.
    const Case cases[] = {
        { 50, 30, 0, 120 },     // raised to four depths
        { 200, 30, 0, 198 },    // the two 1-pixel gaps come off
        { 1000, 30, 0, 900 },   // limited to thirty depths
        { 200, 30, 20, 218 },   // an extra component adds its length
        { 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ZuCLAF_TabbedComp::bestWidth (c.textWidth, c.depth, -1, c.extra), c.expected)
            << c.textWidth << " at depth " << c.depth;

    // The line lies on the tab edge that faces the content: for a bar on top, 20 high, that is its
    // last row, y = 19.
    EXPECT_EQ (ZuCLAF_TabbedComp::innerEdgeLine (juce::TabbedButtonBar::TabsAtTop, 300, 20),
               juce::Rectangle<int> (0, 19, 300, 1));
    EXPECT_EQ (ZuCLAF_TabbedComp::innerEdgeLine (juce::TabbedButtonBar::TabsAtBottom, 300, 20),
               juce::Rectangle<int> (0, 0, 300, 1));
    EXPECT_EQ (ZuCLAF_TabbedComp::innerEdgeLine (juce::TabbedButtonBar::TabsAtRight, 20, 300),
               juce::Rectangle<int> (0, 0, 1, 300));
    EXPECT_EQ (ZuCLAF_TabbedComp::innerEdgeLine (juce::TabbedButtonBar::TabsAtLeft, 20, 300),
               juce::Rectangle<int> (19, 0, 1, 300));
}

TEST_F (TabLook, TabsSitOnePixelApartInTheirColours)
{
    ZuCLAF_TabbedComp look;
    juce::TabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    tabs.setLookAndFeel (&look);
    tabs.setTabBarDepth (20);
    // The final true makes the TabbedComponent own and delete each content component.
    for (const auto* name : { "LFO 1/2", "Sample&Hold", "StepSEQ/MPEnv 1", "StepSEQ/MPEnv 2",
                              "StepSEQ/MPEnv 3", "Close" })
        tabs.addTab (name, tabColour, new juce::Component(), true);
    auto& bar = tabs.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
    // At 1000 pixels the tabs fit; JUCE shrinks tabs in a bar that is too short, and the buttons
    // would then miss their best widths.
    tabs.setSize (1000, 200);

    auto expectedX = 0;
    for (auto i = 0; i < bar.getNumTabs(); ++i)
    {
        auto* button = bar.getTabButton (i);
        EXPECT_EQ (button->getX(), expectedX) << i;
        EXPECT_EQ (button->getWidth(), look.getTabButtonBestWidth (*button, 20)) << i;
        expectedX = button->getRight() + 1;
    }

    const auto panel = juce::Colour (0xff400040);
    const auto image = guitest::render (1000, 200, panel, [&] (juce::Graphics& g)
                                        { tabs.paintEntireComponent (g, true); });
    auto* front = bar.getTabButton (0);
    auto* back = bar.getTabButton (1);
    EXPECT_TRUE (guitest::pixelIs (image, front->getX() + 1, 1, tabColour)) << "front tab";
    EXPECT_TRUE (guitest::pixelIs (image, back->getX() + 1, 1, tabColour.brighter (0.08f))) << "other tabs";
    EXPECT_FALSE (guitest::sameColour (image.getPixelAt (front->getRight(), 1), tabColour.brighter (0.08f), 2))
        << "the gap shows what lies behind";
    EXPECT_FALSE (guitest::sameColour (image.getPixelAt (front->getRight(), 1), tabColour, 2));
    EXPECT_TRUE (guitest::hasInk (image, front->getBounds().reduced (4), tabColour, 20)) << "caption";

    // Text colours set on the bar win, at their own alpha.
    const juce::Colour frontText (0xffff0000);
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, frontText);
    const auto coloured = guitest::render (1000, 200, panel, [&] (juce::Graphics& g)
                                           { tabs.paintEntireComponent (g, true); });
    // Red minus blue is 255 for the pure red caption but 0x3a - 0x5a = -32 for the front tab's
    // body, so only caption pixels can pass 200.
    auto reddest = 0;
    for (auto y = 2; y < 18; ++y)
        for (auto x = front->getX(); x < front->getRight(); ++x)
            reddest = juce::jmax (reddest, (int) coloured.getPixelAt (x, y).getRed()
                                               - (int) coloured.getPixelAt (x, y).getBlue());
    EXPECT_GT (reddest, 200) << "the front caption is in the bar's front-text colour";

    // The look is a local object, so the component lets go of it before both are destroyed.
    tabs.setLookAndFeel (nullptr);
}
