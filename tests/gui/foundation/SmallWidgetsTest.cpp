/*
 * Checks a stereo bar, a button that tells right clicks from left, a message window and an
 * overwrite question, all without an editor. Geometry is compared through the widgets' own getters
 * where they exist. What is really drawn is checked by rendering the widget to an image and
 * counting or locating the pixels that differ from the background. Expected meter colours come
 * from the same theme object the tests share, so they follow the theme. Size and value have to be
 * set before a snapshot or a path is read.
 */
#include "gui/GuiTestFixture.h"
#include "gui/modulation/RndButton.h"
#include "gui/fx/StereoMeter.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/foundation/ZuMeessageWndw.h"
#include "gui/browser/ZuOverWritePresetWndw.h"

namespace
{
// Holders of this pointer type share one theme object, which lives until the last of them is gone.
// At namespace scope it stays alive between the tests.
juce::SharedResourcePointer<Vantor_ColorTheme> theme;

juce::Colour meterBackground (int scheme)
{
    return theme->getColour (Vantor_ColorTheme::fxDisplayInk, scheme).darker (0.3f);
}

using MessageWindow = guitest::LookTest;
} // namespace

// In a width of 102 the centre is 51 and each half can be 50 long. The halves are moved outwards
// by 0.5 to leave the gap, so a full bar runs from 0.5 to 101.5, and a value of 0.5 gives 25.5 to
// 76.5. The alpha falls with the value but not in proportion: 0.565 at one half.
TEST (StereoMeter, BarsSpanTheValueAboutTheCentreWithAOnePixelGap)
{
    StereoMeter meter;
    meter.setBounds (0, 0, 102, 12);
    const auto accent = theme->getColour (Vantor_ColorTheme::fxDisplayAccent, 0);

    struct Case { float value; float halfWidth; float alpha; };
    for (const auto& c : { Case { 1.0f, 50.0f, 1.0f }, Case { 0.5f, 25.0f, 0.565f } })
    {
        meter.setStereoVal (c.value);
        const auto& bar = meter.getBarPath();
        EXPECT_EQ (bar.getBounds(), juce::Rectangle<float> (51.0f - 0.5f - c.halfWidth, 1.0f,
                                                            2.0f * c.halfWidth + 1.0f, 10.0f)) << c.value;
        EXPECT_FALSE (bar.contains (51.0f, 6.0f)) << "the gap at the centre";
        EXPECT_TRUE (bar.contains (51.0f - c.halfWidth / 2.0f, 6.0f));
        EXPECT_TRUE (bar.contains (51.0f + c.halfWidth / 2.0f, 6.0f));
        EXPECT_NEAR (meter.getBarColour().getFloatAlpha(), c.alpha, 0.005f) << c.value;
        // Alpha is levelled on both sides, so only the colour itself is compared here.
        EXPECT_EQ (meter.getBarColour().withAlpha (1.0f), accent.withAlpha (1.0f));
    }
}

TEST (StereoMeter, ShowsOnlyItsBackgroundAtZeroOrWhenDisabled)
{
    StereoMeter meter;
    meter.setBounds (0, 0, 102, 12);

    meter.setStereoVal (0.0f);
    EXPECT_TRUE (meter.getBarPath().isEmpty());
    EXPECT_EQ (guitest::inkCount (guitest::snapshot (meter), { 0, 0, 102, 12 }, meterBackground (0), 1), 0);

    meter.setStereoVal (1.0f);
    // A full bar covers about 100 by 10 pixels, so 500 leaves ample room for soft edges.
    EXPECT_GT (guitest::inkCount (guitest::snapshot (meter), { 0, 0, 102, 12 }, meterBackground (0), 1), 500);
    // The value is still 1 here, so it is the disabled state alone that hides the bar.
    meter.setEnabled (false);
    EXPECT_EQ (guitest::inkCount (guitest::snapshot (meter), { 0, 0, 102, 12 }, meterBackground (0), 1), 0);
}

TEST (StereoMeter, FollowsTheColourSchemeAndKeepsBadValuesInsideTheBar)
{
    StereoMeter meter;
    meter.setColorMode (6);
    EXPECT_EQ (meter.getBackgroundColour(), meterBackground (6));
    EXPECT_EQ (meter.getBarColour(), theme->getColour (Vantor_ColorTheme::fxDisplayAccent, 6).withAlpha (0.8f));

    meter.setBounds (0, 0, 102, 12);   // the value is kept and the bar recomputed on a resize
    meter.setStereoVal (0.5f);
    // The half length is now 0.5 * 100 = 50, giving 2 * 50 + 1 = 101 without setting the value
    // again. A bar kept from the old size would be 51 wide.
    meter.setBounds (0, 0, 202, 12);
    EXPECT_EQ (meter.getBarPath().getBounds().getWidth(), 101.0f);

    // NaN is the awkward one: comparisons with it are false, so it can slip through a plain range
    // test. The path and the alpha are therefore both checked.
    for (const auto bad : { 3.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity() })
    {
        meter.setStereoVal (bad);
        EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 202.0f, 12.0f).contains (meter.getBarPath().getBounds())) << bad;
        EXPECT_TRUE (std::isfinite (meter.getBarColour().getFloatAlpha()));
    }
}

TEST (RndButton, HandlersOfAClickSeeWhetherItWasARightClick)
{
    RndButton button;
    button.setBounds (0, 0, 40, 20);
    button.setVisible (true);
    std::vector<int> seen;
    // The flag is read inside the handler, so it must be set before the button reports its click.
    button.onClick = [&] { seen.push_back (button.rightClickFlag); };

    const auto click = [&] (juce::ModifierKeys mods)
    {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, mods,
                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &button, &button, juce::Time::getCurrentTime(), { 10.0f, 10.0f },
                                  juce::Time::getCurrentTime(), 1, false);
        auto& asComponent = static_cast<juce::Component&> (button);   // the mouse handlers are public there
        // A button fires on release by default, so a click needs both events.
        asComponent.mouseDown (e);
        asComponent.mouseUp (e);
    };

    EXPECT_EQ (button.rightClickFlag, 0);
    click (juce::ModifierKeys::rightButtonModifier);
    click (juce::ModifierKeys::leftButtonModifier);
    click (juce::ModifierKeys::rightButtonModifier);
    // The left click in the middle shows that the flag is cleared again and does not stick after a
    // right click.
    EXPECT_EQ (seen, (std::vector<int> { 1, 0, 1 }));
}

TEST_F (MessageWindow, TextIsFittedIntoTheInsetAreaInItsColour)
{
    // The inset is 20 at the sides and 10 above and below: 200 - 40 = 160 and 40 - 20 = 20. An
    // area too small for it, such as 3 by 1, is returned whole instead of with a negative size.
    EXPECT_EQ (ZuMeessageWndw::textAreaFor ({ 0, 0, 200, 40 }), juce::Rectangle<int> (20, 10, 160, 20));
    EXPECT_FLOAT_EQ (ZuMeessageWndw::fontHeightFor (20), 12.4f);
    EXPECT_EQ (ZuMeessageWndw::textAreaFor ({ 0, 0, 3, 1 }), juce::Rectangle<int> (0, 0, 3, 1));

    const juce::Colour bg (0xff303030), text (0xffdddddd);
    ZuMeessageWndw window ("Preset folder not found", bg, text);
    window.setBounds (0, 0, 200, 40);
    const auto image = guitest::snapshot (window);

    // This pixel lies in the margin, outside the text area, so it must be pure background.
    EXPECT_TRUE (guitest::pixelIs (image, 1, 1, bg));
    EXPECT_TRUE (juce::Rectangle<int> (20, 10, 160, 20).contains (guitest::inkBounds (image, bg)))
        << guitest::inkBounds (image, bg).toString();
    EXPECT_TRUE (guitest::hasInk (image, { 20, 10, 160, 20 }, bg, 100));

    window.setBounds (0, 0, 2, 2);   // too small for text: the background only
    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (window), 1, 1, bg));
}

TEST_F (MessageWindow, OverwriteQuestionKeepsItsPartsInsideAnyWindow)
{
    ZuGuiBase owner;
    const juce::Colour dark (0xff303030), light (0xffdddddd);
    ZuOverWritePresetWndw window (owner, "Overwrite existing file?", dark, light, dark, light, light, dark);

    // The normal size, its double, one too small for the parts, and an empty one.
    for (const auto& size : { juce::Rectangle<int> (0, 0, 228, 120), juce::Rectangle<int> (0, 0, 456, 240),
                              juce::Rectangle<int> (0, 0, 20, 8), juce::Rectangle<int> (0, 0, 0, 0) })
    {
        window.setBounds (size);
        for (auto* part : { &window.getOverwriteButton(), &window.getSaveAsNewButton() })
        {
            EXPECT_GE (part->getWidth(), 0) << size.toString();
            EXPECT_GE (part->getHeight(), 0) << size.toString();
            // For an empty window only sizes that are not negative and parts that do not overlap
            // are required.
            if (! size.isEmpty())
            {
                EXPECT_TRUE (size.contains (part->getBounds())) << size.toString();
            }
        }
        EXPECT_FALSE (window.getOverwriteButton().getBounds().intersects (window.getSaveAsNewButton().getBounds()));
    }

    // The loop ended on the empty size, so the window needs a real one before it can be drawn.
    window.setBounds (0, 0, 228, 120);
    const auto image = guitest::snapshot (window);
    EXPECT_TRUE (guitest::hasInk (image, window.getTextArea(), dark, 50)) << "the question is drawn";
    EXPECT_TRUE (guitest::pixelIs (image, 2, 2, dark));
}
