// The rack's first panels, its insert slot and the scope drawn off screen, with no display:
// each fills its bounds with more than a flat background.
#include "gui/GuiTestFixture.h"
#include "RackFxPanelFixture.h"

#include <set>

namespace
{
/** How many different colours a coarse grid over the image finds. */
size_t coloursOn (const juce::Image& image)
{
    std::set<juce::uint32> seen;
    for (int y = 0; y < image.getHeight(); y += 3)
        for (int x = 0; x < image.getWidth(); x += 3)
            seen.insert (image.getPixelAt (x, y).getARGB());
    return seen.size();
}
} // namespace

TEST (AudioFxRackSnapshot, PanelsSlotAndScopeDrawOffScreen)
{
    RackFxPanelFixture f;
    auto& rack = f.rack();
    rack.addMidiFxItem (fxDelay, 0);
    rack.addMidiFxItem (fxUtil, 1);
    rack.addMidiFxItem (fxScope, 2);
    f.runAudio();   // the scope has a trace to draw

    struct Case { const char* name; juce::Component* c; int w, h; size_t minColours; };
    const Case cases[] {
        { "delay", &rack.delayPanel, 320, 200, 6 },
        { "utility", &rack.utilityPanel, 200, 200, 6 },
        { "scope", &rack.oscilloPanel, 320, 200, 3 },
        { "add slot", rack.addSlots.getFirst(), 9, 200, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (c.c, nullptr);
        c.c->setBounds (0, 0, c.w, c.h);
        ASSERT_TRUE (EditorFixture::pumpPosted());   // what the new size posted is handled
        const auto image = guitest::snapshot (*c.c);
        ASSERT_EQ (image.getWidth(), c.w);
        ASSERT_EQ (image.getHeight(), c.h);
        EXPECT_GE (coloursOn (image), c.minColours) << "drawn, not a flat fill";
    }
}
