// The tooltip strip: layout, colours and the tip chosen for a component (the real mouse runs on
// the display, tests/gui/display).

#include "gui/EditorFixture.h"

namespace
{
using Rect = juce::Rectangle<int>;
}

TEST (TooltipStrip, PlacesIconAndTextFromItsHeight)
{
    Vantor_TooltipPanel strip;

    struct Case { Rect bounds, icon, text; };
    // In the first two rows the icon's side is the height less its inset on both sides: 22 - 2 * 2
    // = 18 and 44 - 2 * 5 = 34. The text widths match 0.68 of the strip with the fraction cut:
    // 1204 gives 818.72, so 818, and 10 gives 6.8, so 6. The last two rows check that a tiny or
    // empty strip gives no negative sizes.
    const Case cases[] {
        { { 0, 726, 1204, 22 }, { 2, 2, 18, 18 }, { 32, 2, 818, 18 } },
        { { 0, 0, 2408, 44 }, { 5, 5, 34, 34 }, { 62, 5, 1637, 34 } },
        { { 0, 0, 10, 1 }, { 0, 0, 1, 1 }, { 1, 0, 6, 1 } },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        // One strip is resized for every row, so each layout has to follow from the current bounds
        // alone.
        strip.setBounds (c.bounds);
        EXPECT_EQ (strip.getIconLabel().getBounds(), c.icon) << c.bounds.toString();
        EXPECT_EQ (strip.getTooltipText().getBounds(), c.text) << c.bounds.toString();
    }

    EXPECT_EQ (strip.getTooltipText().getName(), "tooltip");
    EXPECT_EQ (strip.getTooltipText().getText(), "");
    EXPECT_EQ (strip.getTooltipText().getJustificationType(), juce::Justification::centredLeft);
}

TEST (TooltipStrip, InTheEditorAtItsPlace)
{
    EditorFixture f;
    auto& strip = f.editor->getMainPanel()->getTooltipPanel();
    EXPECT_EQ (strip.getBounds(), Rect (0, 726, 1204, 22));
    EXPECT_EQ (strip.getTooltipText().getBounds(), Rect (32, 2, 818, 18));
    EXPECT_FALSE (strip.getTooltipText().isTimerRunning()) << "an editor that is not on screen polls nothing";
}

TEST (TooltipStrip, ShowsTheTipOfATooltipClientOnly)
{
    TooltipComponent tip (false);
    juce::TextButton withTip, emptyTip;
    withTip.setTooltip ("Opens the preset browser");
    juce::Component plain;

    struct Step { juce::Component* under; const char* shown; };
    // The tip comes back before every empty row, so an empty result proves that the old text was
    // cleared and not merely that none was ever set.
    const Step steps[] {
        { &withTip, "Opens the preset browser" },
        { &plain, "" },            // no tooltip client
        { &withTip, "Opens the preset browser" },
        { &emptyTip, "" },         // a client with an empty tip
        { &withTip, "Opens the preset browser" },
        { nullptr, "" },           // outside every window
    };

    for (const auto& s : steps)
    {
        tip.showTipFor (s.under);
        EXPECT_EQ (tip.getText(), s.shown);
    }
}
