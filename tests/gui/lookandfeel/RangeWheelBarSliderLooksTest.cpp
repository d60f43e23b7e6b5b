/*
 * Checks three linear slider looks: a range slider with two ends, a wheel with a moving line, and
 * narrow vertical bars that can fill from the middle. The geometry tests call the looks' static
 * functions, so they need no slider or image. The painting tests build a slider, colour it, render
 * it over a panel colour and compare pixels at places worked out from the same formulas. Colours
 * and properties must be set before painting, because an image shows the state at that moment.
 */
#include "../GuiTestFixture.h"

#include "gui/lookandfeel/ZuCLAF_MSlider.h"
#include "gui/lookandfeel/ZuCLAF_StrtEndSlider.h"
#include "gui/lookandfeel/ZuCLAF_WheelSlider.h"

namespace
{
const juce::Colour background (0xff304050);
const juce::Colour outline (0xff607080);
const juce::Colour thumb (0xffe0a020);
const juce::Colour track (0xff20c0e0);
// The canvas colour matches none of the slider colours above, so a pixel that still has it was
// left unpainted.
const juce::Colour panel (0xff400040);

void colour (juce::Slider& s)
{
    s.setColour (juce::Slider::backgroundColourId, background);
    s.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    s.setColour (juce::Slider::thumbColourId, thumb);
    s.setColour (juce::Slider::trackColourId, track);
    // The framework frames bar sliders without a text box in this colour; holders clear it.
    s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

juce::Image paint (juce::Slider& s, juce::LookAndFeel& look)
{
    // The look is attached for this one paint and detached before returning, so the slider keeps
    // no pointer to it. Painting must lie between the two calls, and the colours survive both
    // because they are stored on the slider.
    s.setLookAndFeel (&look);
    auto image = guitest::render (s.getWidth(), s.getHeight(), panel,
                                  [&s] (juce::Graphics& g) { s.paintEntireComponent (g, true); });
    s.setLookAndFeel (nullptr);
    return image;
}

std::unique_ptr<juce::Slider> makeBar (double value, int isbi, juce::Colour text)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    // The look draws the step number from the component's name, not from the value.
    s->setName ("12");
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    s->setSize (20, 100);
    s->getProperties().set ("isbi", isbi);
    colour (*s);
    s->setColour (juce::Slider::textBoxTextColourId, text);
    return s;
}

using RangeWheelBarSliderLooks = guitest::LookTest;
} // namespace

// Both lines run at half the height, here y = 10. The markers stand 1 px outside the range, at 50
// - 1 and 120 + 1, over the full height. The lines are a quarter of the height thick but at most 2
// px: 20 / 4 = 5 becomes 2, and 6 / 4 = 1.5 stays.
TEST (RangeWheelBarGeometry, RangeLinesAndMarkers)
{
    const auto geo = ZuCLAF_StrtEndSlider::geometry ({ 10.0f, 0.0f, 200.0f, 20.0f }, 50.0f, 120.0f);
    EXPECT_FLOAT_EQ (geo.lineThickness, 2.0f);
    EXPECT_EQ (geo.baseLine, juce::Line<float> (10.0f, 10.0f, 210.0f, 10.0f));
    EXPECT_EQ (geo.rangeLine, juce::Line<float> (50.0f, 10.0f, 120.0f, 10.0f));
    EXPECT_EQ (geo.startMarker, juce::Line<float> (49.0f, 0.0f, 49.0f, 20.0f));
    EXPECT_EQ (geo.endMarker, juce::Line<float> (121.0f, 0.0f, 121.0f, 20.0f));

    const auto met = ZuCLAF_StrtEndSlider::geometry ({ 10.0f, 0.0f, 200.0f, 20.0f }, 80.0f, 80.0f);
    EXPECT_FLOAT_EQ (met.rangeLine.getLength(), 0.0f);
    EXPECT_FLOAT_EQ (met.endMarker.getStartX() - met.startMarker.getStartX(), 2.0f)
        << "meeting ends keep their markers 2 pixels apart";

    EXPECT_FLOAT_EQ (ZuCLAF_StrtEndSlider::geometry ({ 0.0f, 0.0f, 100.0f, 6.0f }, 0.0f, 50.0f).lineThickness,
                     1.5f) << "a low slider's lines are a quarter of its height";
}

// The line lies at 1 + (height - 2) x (1 - value), which keeps it 1 px inside the top and bottom:
// 0.5 in 41 px gives 1 + 39 x 0.5 = 20.5. Values outside 0 to 1 stop at the ends, and a height
// under 2 counts as no travel, so the result is 1.
TEST (RangeWheelBarGeometry, WheelLineAndShadow)
{
    struct Case { double value; float height, y; };
    for (const auto& c : { Case { 0.5, 100.0f, 50.0f }, Case { 0.0, 100.0f, 99.0f },
                           Case { 1.0, 100.0f, 1.0f }, Case { 0.5, 41.0f, 20.5f },
                           Case { 1.7, 100.0f, 1.0f }, Case { -3.0, 100.0f, 99.0f },
                           Case { 0.5, 1.0f, 1.0f } })
        EXPECT_FLOAT_EQ (ZuCLAF_WheelSlider::lineY (c.value, c.height), c.y)
            << c.value << " in " << c.height;

    EXPECT_EQ (ZuCLAF_WheelSlider::innerBox (30.0f, 100.0f), juce::Rectangle<float> (0.5f, 1.0f, 29.0f, 98.0f));
    // A tenth of 9 is 0.9, which yields no shadow instead of being rounded up to 1.
    EXPECT_EQ (ZuCLAF_WheelSlider::shadowRadius (9.0f), 0);
    EXPECT_EQ (ZuCLAF_WheelSlider::shadowRadius (30.0f), 3);
}

// A unipolar bar reaches from the thumb to the bottom, a bipolar one from the thumb to the middle
// at 50. Position 25 therefore gives rows 25 to 50, and position 100 gives rows 50 to 100, with
// the top edge at the middle.
TEST (RangeWheelBarGeometry, BarsUnipolarAndBipolar)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 20.0f, 100.0f);

    struct Case { const char* what; float pos; bool bipolar; double value; juce::Rectangle<float> bar; };
    const Case cases[] = {
        { "unipolar at 0.3", 70.0f, false, 0.3, { 0.25f, 70.0f, 19.5f, 30.0f } },
        { "bipolar at 1", 0.0f, true, 1.0, { 0.25f, 0.0f, 19.5f, 50.0f } },
        { "bipolar at 0", 100.0f, true, 0.0, { 0.25f, 50.0f, 19.5f, 50.0f } },
        { "bipolar at 0.75", 25.0f, true, 0.75, { 0.25f, 25.0f, 19.5f, 25.0f } },
    };

    for (const auto& c : cases)
    {
        const auto bar = ZuCLAF_MSlider::bar (area, c.pos, c.bipolar, c.value, 100.0f);
        ASSERT_TRUE (bar.has_value()) << c.what;
        EXPECT_EQ (*bar, c.bar) << c.what << ": " << bar->toString();
    }

    // A bipolar bar at its middle value would have no height, so the function returns no value and
    // the caller has to draw the middle line.
    EXPECT_FALSE (ZuCLAF_MSlider::bar (area, 50.0f, true, 0.5, 100.0f).has_value())
        << "the middle value draws the line instead";
    EXPECT_EQ (ZuCLAF_MSlider::middleLine (area, 100.0f), juce::Line<float> (0.0f, 50.0f, 20.0f, 50.0f));

    EXPECT_EQ (ZuCLAF_MSlider::textArea (20, 100), juce::Rectangle<int> (0, 88, 20, 10));
    // In a 1 px slider the text area shrinks to zero height at row 0 and does not start above the
    // slider.
    EXPECT_EQ (ZuCLAF_MSlider::textArea (20, 1), juce::Rectangle<int> (0, 0, 20, 0));
    EXPECT_EQ (ZuCLAF_MSlider::column (20.0f, 100.0f), juce::Rectangle<float> (0.5f, 0.0f, 19.0f, 100.0f));
}

TEST_F (RangeWheelBarSliderLooks, RangeSliderDrawsOnlyItsBaseLineWhenDisabled)
{
    juce::SharedResourcePointer<ZuCLAF_StrtEndSlider> look;

    juce::Slider s (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    s.setRange (0.0, 31.0, 1.0);
    s.setMinAndMaxValues (0.0, 15.0, juce::dontSendNotification);
    s.setSize (320, 20);
    colour (s);

    const auto image = paint (s, *look);
    // Area x 10..310: 0 lies at 10, 15 at 10 + 300 * 15 / 31.
    const auto end = 10 + juce::roundToInt (300.0 * 15.0 / 31.0);
    EXPECT_TRUE (guitest::pixelIs (image, 60, 10, track)) << "range line";
    EXPECT_TRUE (guitest::pixelIs (image, 250, 10, outline)) << "base line beyond the end";
    // The range ends near x = 155.2 and its marker is centred 1 px further right, so it crosses
    // columns 155 and 156. Rows 0 to 5 lie above the lines, which leaves the marker as the only
    // possible ink there.
    EXPECT_TRUE (guitest::hasInk (image, { end, 0, 2, 6 }, panel)) << "end marker";
    EXPECT_TRUE (guitest::pixelIs (image, 60, 3, panel)) << "nothing else";

    s.setEnabled (false);
    const auto disabled = paint (s, *look);
    // While enabled this pixel had the track colour; now the base line shows in its place.
    EXPECT_TRUE (guitest::pixelIs (disabled, 60, 10, outline));
    EXPECT_FALSE (guitest::hasInk (disabled, { end, 0, 2, 6 }, panel)) << "no markers";
}

TEST_F (RangeWheelBarSliderLooks, WheelHasItsLineFrameAndInnerShadow)
{
    juce::SharedResourcePointer<ZuCLAF_WheelSlider> look;

    juce::Slider s (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    s.setRange (0.0, 1.0);
    s.setSize (40, 102);
    colour (s);

    // The line is translucent, so its expected colour includes the background beneath it.
    const auto line = background.overlaidWith (thumb.brighter (0.9f).withAlpha (0.8f));

    // 102 high: the line runs at 1 + 100 x (1 - value), 2 pixels thick.
    for (const auto& [value, row] : { std::pair { 0.5, 51 }, std::pair { 0.0, 100 }, std::pair { 1.0, 1 } })
    {
        s.setValue (value, juce::dontSendNotification);
        const auto image = paint (s, *look);
        // Compares the line with a pixel 4 rows nearer the middle, or 4 rows above it when the
        // line is in the middle. Stepping outwards from rows 1 and 100 would leave the image.
        const auto inward = row < 51 ? row + 4 : row - 4;
        EXPECT_GT (image.getPixelAt (20, row).getBrightness(),
                   image.getPixelAt (20, inward).getBrightness() + 0.2f) << value;
        // The exact colour is tested for the middle position alone. Near the top and bottom the
        // shadow and the frame also affect the pixels, so there the line just has to be clearly
        // brighter.
        if (value == 0.5)
        {
            EXPECT_TRUE (guitest::pixelIs (image, 20, row, line, 4));
        }
    }

    s.setValue (0.5, juce::dontSendNotification);
    const auto image = paint (s, *look);
    EXPECT_TRUE (guitest::pixelIs (image, 0, 30, juce::Colour (0xff101010), 8)) << "frame";
    EXPECT_TRUE (guitest::pixelIs (image, 39, 30, juce::Colour (0xff101010), 8)) << "frame";
    EXPECT_TRUE (guitest::pixelIs (image, 20, 30, background, 4)) << "middle keeps the fill";
    // The shadow fades towards the middle: column 2 is darker than the background, while column 20
    // in the same row has its plain colour.
    EXPECT_LT (image.getPixelAt (2, 30).getBrightness(), background.getBrightness() - 0.03f)
        << "shadow along the left edge";
    EXPECT_LT (image.getPixelAt (20, 2).getBrightness(), background.getBrightness() - 0.03f)
        << "shadow along the top edge";
}

TEST_F (RangeWheelBarSliderLooks, BarsDrawColumnBarAndStepNumber)
{
    juce::SharedResourcePointer<ZuCLAF_MSlider> look;
    const auto column = thumb.darker (3.5f);
    const juce::Colour number (0xffffffff);

    auto uni = makeBar (0.3, 0, number);
    auto image = paint (*uni, *look);
    EXPECT_TRUE (guitest::pixelIs (image, 10, 30, column)) << "column above the bar";
    EXPECT_TRUE (guitest::pixelIs (image, 10, 80, thumb)) << "bar below the thumb";
    // At value 0.3 the bar fills rows 70 to 100, so the number at rows 88 to 97 lies on the thumb
    // colour and is measured against it.
    EXPECT_TRUE (guitest::hasInk (image, { 2, 88, 16, 10 }, thumb, 5)) << "step number";

    auto hidden = makeBar (0.3, 0, juce::Colours::transparentWhite);
    EXPECT_FALSE (guitest::hasInk (paint (*hidden, *look), { 2, 88, 16, 10 }, thumb))
        << "a transparent text colour shows no number";

    hidden->setEnabled (false);
    EXPECT_TRUE (guitest::pixelIs (paint (*hidden, *look), 10, 80, column.overlaidWith (thumb.withAlpha (0.2f))))
        << "disabled bar at 20 % alpha";

    struct Case { double value; int isbi; int filledY, emptyY; };
    const Case bipolar[] = {
        { 1.0, 1, 20, 70 },    // from the top to the middle
        { 0.0, 1, 70, 20 },    // from the middle to the bottom
        { 0.75, 2, 70, 20 },   // "isbi" 2 is the unipolar bar: filled below the thumb
    };
    // The third case tells the two modes apart. At 0.75 a unipolar bar fills rows 25 to 100 and
    // covers row 70; a bipolar one would stop at row 50 and leave row 70 bare.
    for (const auto& c : bipolar)
    {
        auto s = makeBar (c.value, c.isbi, juce::Colours::transparentWhite);
        const auto img = paint (*s, *look);
        EXPECT_TRUE (guitest::pixelIs (img, 10, c.filledY, thumb)) << c.value << " isbi " << c.isbi;
        EXPECT_TRUE (guitest::pixelIs (img, 10, c.emptyY, column)) << c.value << " isbi " << c.isbi;
    }

    auto middle = makeBar (0.5, 1, juce::Colours::transparentWhite);
    const auto img = paint (*middle, *look);
    // Rows 40 and 60 show the bare column, so no bar is drawn on either side of the middle line.
    EXPECT_TRUE (guitest::pixelIs (img, 10, 40, column));
    EXPECT_TRUE (guitest::pixelIs (img, 10, 60, column));
    EXPECT_TRUE (guitest::hasInk (img, { 0, 49, 20, 2 }, column, 15)) << "a line across the middle";
}
