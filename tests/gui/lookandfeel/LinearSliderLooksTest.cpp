/*
 * Checks four linear slider looks in two stages. The geometry tests call the looks' static
 * functions and compare the results with worked numbers, without painting. The look tests build a
 * slider with makeSlider, render it with paint and probe single pixels, at places that follow from
 * the same geometry. A change to a ratio or limit therefore tends to show in both stages, and the
 * numbers in both have to be moved together.
 */
#include "../GuiTestFixture.h"

#include "gui/lookandfeel/ZuCLAF_DecSlider.h"
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_RvrbDecSlider.h"
#include "gui/lookandfeel/ZuCLAF_VerSlider.h"

#include <limits>

namespace
{
// The five colours are opaque and clearly different, so one pixel tells which layer is on top at
// that spot.
const juce::Colour background (0xff102030);
const juce::Colour outline (0xff607080);
const juce::Colour thumb (0xffe0a020);
const juce::Colour track (0xff20c0e0);
const juce::Colour panel (0xff400040);

// The tests below expect the bare track in the rotary outline colour and the value fill in the
// track colour. Without a text box the track has the whole length of the slider.
std::unique_ptr<juce::Slider> makeSlider (juce::Slider::SliderStyle style, int w, int h, double value)
{
    auto s = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    s->setSize (w, h);
    s->setColour (juce::Slider::backgroundColourId, background);
    s->setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    s->setColour (juce::Slider::thumbColourId, thumb);
    s->setColour (juce::Slider::trackColourId, track);
    return s;
}

/** The slider painted over an opaque panel, so what the look leaves unpainted shows. */
juce::Image paint (juce::Slider& s, juce::LookAndFeel& look)
{
    // The look is attached for the length of one render, so the same slider can be painted with
    // another look afterwards, as the decay slider test does.
    s.setLookAndFeel (&look);
    auto image = guitest::render (s.getWidth(), s.getHeight(), panel,
                                  [&s] (juce::Graphics& g) { s.paintEntireComponent (g, true); });
    s.setLookAndFeel (nullptr);
    return image;
}

using LinearSliderLooks = guitest::LookTest;
} // namespace

TEST (LinearSliderGeometry, TrackFillAndThumbSizesFollowTheHeight)
{
    const juce::Rectangle<float> area (10.0f, 0.0f, 380.0f, 20.0f);

    const auto idle = ZuCLAF_HoriSlider::geometry (area, 200.0f, 400.0f, false);
    const auto hovered = ZuCLAF_HoriSlider::geometry (area, 200.0f, 400.0f, true);
    // At height 20 the track is a fifth of the height, the idle thumb half of it and the hovered
    // thumb 0.66 of it. The track line lies at mid-height, y 10.
    EXPECT_FLOAT_EQ (idle.trackWidth, 4.0f);
    EXPECT_FLOAT_EQ (idle.thumbDiameter, 10.0f);
    EXPECT_FLOAT_EQ (hovered.thumbDiameter, 13.2f);
    EXPECT_EQ (idle.track, juce::Line<float> (10.0f, 10.0f, 390.0f, 10.0f));

    struct DecCase { float height, track, fill, thumb; };
    // Two heights are needed because the fill has no fixed ratio: track and thumb stay at 0.25 and
    // 0.425 of the height, while the fill is 0.18 of 20 but 0.125 of 8.
    for (const auto& c : { DecCase { 20.0f, 5.0f, 3.6f, 8.5f }, DecCase { 8.0f, 2.0f, 1.0f, 3.4f } })
    {
        const auto geo = ZuCLAF_DecSlider::geometry ({ 10.0f, 0.0f, 380.0f, c.height }, 200.0f, 400.0f);
        EXPECT_NEAR (geo.trackWidth, c.track, 1.0e-5f) << "height " << c.height;
        EXPECT_NEAR (geo.valueFillWidth, c.fill, 1.0e-5f) << "height " << c.height;
        EXPECT_NEAR (geo.thumbDiameter, c.thumb, 1.0e-5f) << "height " << c.height;
    }
}

TEST (LinearSliderGeometry, ThumbIsHeldBetweenSevenAndNinetyThreePercentOfTheComponent)
{
    struct Case { float pos, componentWidth, expected; };
    // For a width of 400 the limits are 28 and 372. For 40 they are 2.8 and 37.2, so 10 and 30
    // pass unchanged. NaN must come out as the lower limit, because a plain comparison with NaN is
    // false and could let it through.
    const Case cases[] = {
        { 10.0f, 400.0f, 28.0f },    // below 7 %
        { 200.0f, 400.0f, 200.0f },
        { 390.0f, 400.0f, 372.0f },  // above 93 %
        { 10.0f, 40.0f, 10.0f },     // a short slider's track lies within the limits
        { 30.0f, 40.0f, 30.0f },
        { std::numeric_limits<float>::quiet_NaN(), 400.0f, 28.0f },
        { 5.0f, -10.0f, 0.0f },      // a negative width counts as none
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (ZuCLAF_HoriSlider::clampedThumbX (c.pos, c.componentWidth), c.expected)
            << c.pos << " in " << c.componentWidth;

    // The decay slider's value fill still starts at the track's left end.
    const auto dec = ZuCLAF_DecSlider::geometry ({ 10.0f, 0.0f, 380.0f, 20.0f }, 10.0f, 400.0f);
    // The position 10 is held at 28 for the thumb, and the fill ends there too, so at the lowest
    // value it is 18 long rather than empty.
    EXPECT_EQ (dec.valueFill, juce::Line<float> (10.0f, 10.0f, 28.0f, 10.0f));
}

TEST (LinearSliderGeometry, LevelSliderStrokeAndThumb)
{
    struct Case { float width; int thumbDiameter; float stroke; };
    // The stroke is a quarter of the width with an upper limit of 6: 40 would give 10 and is held
    // at 6, 16 gives 4 and 1 gives 0.25. The thumb diameter is passed in and comes back unchanged.
    for (const auto& c : { Case { 40.0f, 12, 6.0f }, Case { 16.0f, 8, 4.0f }, Case { 1.0f, 0, 0.25f } })
    {
        const auto geo = ZuCLAF_VerSlider::geometry ({ 0.0f, 10.0f, c.width, 80.0f }, 50.0f, false,
                                                     c.thumbDiameter);
        EXPECT_FLOAT_EQ (geo.strokeWidth, c.stroke) << c.width;
        EXPECT_FLOAT_EQ (geo.thumbDiameter, (float) c.thumbDiameter) << c.width;
    }

    // 20 x 100 under the framework's layout: area (0, 10, 20, 80).
    const auto atMin = ZuCLAF_VerSlider::geometry ({ 0.0f, 10.0f, 20.0f, 80.0f }, 90.0f, false, 10);
    // y grows downwards, so the track starts at 90, the bottom, and ends at 10. The value line
    // starts at the same end: it has no length at position 90 and equals the whole track at
    // position 10.
    EXPECT_EQ (atMin.track, juce::Line<float> (10.0f, 90.0f, 10.0f, 10.0f));
    EXPECT_FLOAT_EQ (atMin.strokeWidth, 5.0f);
    EXPECT_FLOAT_EQ (atMin.valueLine.getLength(), 0.0f);
    const auto atMax = ZuCLAF_VerSlider::geometry ({ 0.0f, 10.0f, 20.0f, 80.0f }, 10.0f, false, 10);
    EXPECT_EQ (atMax.valueLine, atMax.track);

    // A horizontal style runs left to right along the middle, a quarter of the height thick.
    const auto horizontal = ZuCLAF_VerSlider::geometry ({ 10.0f, 0.0f, 80.0f, 20.0f }, 50.0f, true, 10);
    EXPECT_EQ (horizontal.track, juce::Line<float> (10.0f, 10.0f, 90.0f, 10.0f));
    EXPECT_EQ (horizontal.thumbCentre, juce::Point<float> (50.0f, 10.0f));
    EXPECT_FLOAT_EQ (horizontal.strokeWidth, 5.0f);
}

TEST_F (LinearSliderLooks, HorizontalThumbStaysInsideTheLimitsOfALongSlider)
{
    juce::SharedResourcePointer<ZuCLAF_HoriSlider> look;

    // The ends of the track lie at 10 and 390, outside the limits of 28 and 372, so both values
    // show the thumb being held back.
    for (const auto& [value, x] : { std::pair { 0.0, 28 }, std::pair { 1.0, 372 } })
    {
        auto s = makeSlider (juce::Slider::LinearHorizontal, 400, 20, value);
        const auto image = paint (*s, *look);
        EXPECT_TRUE (guitest::pixelIs (image, x, 10, thumb)) << value;
        // The thumb has a radius of 5, so 7 to its left is clear of it and still on the track.
        EXPECT_TRUE (guitest::pixelIs (image, x - 7, 10, outline)) << "track beside the thumb, " << value;
        EXPECT_TRUE (guitest::pixelIs (image, x, 2, background)) << value;
    }

    auto disabled = makeSlider (juce::Slider::LinearHorizontal, 400, 20, 0.5);
    disabled->setEnabled (false);
    const auto image = paint (*disabled, *look);
    EXPECT_TRUE (guitest::pixelIs (image, 200, 10, outline)) << "no thumb on a disabled slider";
    // An idle thumb would reach from y 5 to 15 here and the track covers 8 to 12, so this pixel
    // has the background colour only if no thumb is drawn.
    EXPECT_TRUE (guitest::pixelIs (image, 200, 5, background));
}

TEST_F (LinearSliderLooks, DecaySlidersDrawPlateFillAndThumbAlike)
{
    juce::SharedResourcePointer<ZuCLAF_DecSlider> dec;
    juce::SharedResourcePointer<ZuCLAF_RvrbDecSlider> reverb;

    auto s = makeSlider (juce::Slider::LinearHorizontal, 200, 20, 0.5);
    // The track runs from 10 to 190 with the thumb, 8.5 wide, at 100. So x 40 lies on the fill, x
    // 180 on the bare track, and y 2 above both.
    const auto image = paint (*s, *dec);

    EXPECT_TRUE (guitest::pixelIs (image, 100, 2, background.darker (0.2f))) << "plate";
    // The fill is laid over the track at 70 percent, so the expected colour is a mix of the two.
    EXPECT_TRUE (guitest::pixelIs (image, 40, 10, outline.overlaidWith (track.withAlpha (0.7f)))) << "value fill";
    EXPECT_TRUE (guitest::pixelIs (image, 180, 10, outline)) << "track beyond the thumb";
    EXPECT_TRUE (guitest::pixelIs (image, 100, 10, thumb)) << "thumb";

    // Paints the same slider with the second look and compares five spots, including a corner, not
    // the whole picture.
    const auto sameAsReverb = paint (*s, *reverb);
    for (const auto& p : { juce::Point<int> (100, 2), { 40, 10 }, { 180, 10 }, { 100, 10 }, { 0, 0 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), sameAsReverb.getPixelAt (p.x, p.y)) << p.toString();

    // The same spots as before are probed, so the difference comes from the disabled state alone.
    s->setEnabled (false);
    const auto disabled = paint (*s, *dec);
    EXPECT_TRUE (guitest::pixelIs (disabled, 40, 10, outline)) << "no value fill when disabled";
    EXPECT_TRUE (guitest::pixelIs (disabled, 100, 10, outline)) << "no thumb when disabled";
    EXPECT_TRUE (guitest::pixelIs (disabled, 100, 2, background.darker (0.2f)));
}

TEST_F (LinearSliderLooks, LevelSliderGrowsFromTheBottomOverThePanel)
{
    juce::SharedResourcePointer<ZuCLAF_VerSlider> look;

    auto low = makeSlider (juce::Slider::LinearVertical, 20, 100, 0.0);
    const auto atMin = paint (*low, *look);
    EXPECT_TRUE (guitest::pixelIs (atMin, 10, 90, thumb)) << "thumb on the bottom end";
    EXPECT_TRUE (guitest::pixelIs (atMin, 10, 50, outline)) << "no value line";
    // The stroke is 5 wide around x 10, so x 2 is beside the track and shows the panel that paint
    // laid underneath.
    EXPECT_TRUE (guitest::pixelIs (atMin, 2, 50, panel)) << "nothing fills the background";

    auto high = makeSlider (juce::Slider::LinearVertical, 20, 100, 1.0);
    const auto atMax = paint (*high, *look);
    EXPECT_TRUE (guitest::pixelIs (atMax, 10, 10, thumb));
    EXPECT_TRUE (guitest::pixelIs (atMax, 10, 50, track)) << "the value line covers the track";

    // The value stays at 1.0, so an enabled slider would show the value line at y 50 and the thumb
    // at y 10.
    high->setEnabled (false);
    const auto disabled = paint (*high, *look);
    EXPECT_TRUE (guitest::pixelIs (disabled, 10, 50, outline)) << "a disabled slider shows its track only";
    EXPECT_TRUE (guitest::pixelIs (disabled, 10, 10, outline));
}
