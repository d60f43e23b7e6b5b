/*
 * Checks how the two horizontal wave sliders place and paint their thumb, modulation bars, icons
 * and end texts, first as numbers and then as pixels. The geometry tests call static functions
 * with plain sizes and need no widget. The pixel test builds a 90 x 30 slider with known colours,
 * paints it through each look into an image and probes chosen points. Those points rest on the
 * same layout as the geometry tests, so a layout change has to be carried into both.
 */
#include "SliderLookFixtures.h"

#include "gui/lookandfeel/WaveSliderModBars.h"
#include "gui/lookandfeel/ZuCLAF_PwHoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_WaveMorphSlider.h"

namespace
{
using Bars = WaveSliderModBars;
using Shade = KnobArcGeometry::Shade;
using S = juce::Slider;

const juce::Colour slotColour (0xff00e000);
const juce::Colour thumb (0xffe0e0e0);
const juce::Colour trackColour (0xff3080f0);
const juce::Colour background (0xff202830);

// Sets the colours on the slider itself, so the expected pixels do not depend on a look's
// defaults. The slot colour travels as a text property, and because it differs from the track
// colour, a bar painted in the wrong one shows up.
std::unique_ptr<S> makeWaveSlider (double value)
{
    auto s = guitest::makeHorizontal (90, 30, value);
    guitest::setColours (*s, { { S::thumbColourId, thumb.getARGB() }, { S::trackColourId, trackColour.getARGB() },
                               { S::rotarySliderFillColourId, trackColour.getARGB() },
                               { S::backgroundColourId, background.getARGB() },
                               { S::textBoxTextColourId, 0xffffffff }, { S::textBoxOutlineColourId, 0xff000000 },
                               { S::rotarySliderOutlineColourId, 0xff000000 } });
    s->getProperties().set ("mod1trkcolor", slotColour.toString());
    return s;
}

using WaveSliderLooks = guitest::LookTest;
} // namespace

TEST (WaveSliderGeometry, ModulationBarsStopAtTheTrackEnds)
{
    // A 100 px widget whose track runs from 6 to 94.
    struct Case
    {
        const char* what;
        Bars::Style style;
        float origin;
        double depth;
        bool bipolar;
        int count;
        // second stays empty for cases with one bar or none; only the first count entries are
        // compared.
        Bars::Segment first, second;
    };

    const auto shaded = Bars::Style::shadedHalves, one = Bars::Style::oneColour;
    // In the shaded cases half a depth reaches 43.5 px from the origin: 50 + 43.5 = 93.5 and 50 -
    // 43.5 = 6.5. Full depth from 90 would pass the end and is cut at 94. The oneColour style
    // works in whole pixels, with a reach of 43, so its bar runs from 7 to 93.
    const Case cases[] = {
        { "unipolar, half depth", shaded, 50.0f, 0.5, false, 1, { 50.0f, 93.5f, Shade::plain }, {} },
        { "negative, half depth", shaded, 50.0f, -0.5, false, 1, { 50.0f, 6.5f, Shade::plain }, {} },
        { "full depth near the right end stops there", shaded, 90.0f, 1.0, false, 1, { 90.0f, 94.0f, Shade::plain }, {} },
        { "full negative depth near the left end stops there", shaded, 10.0f, -1.0, false, 1, { 10.0f, 6.0f, Shade::plain }, {} },
        { "bipolar, positive: darker left, brighter right", shaded, 50.0f, 0.5, true, 2,
          { 6.5f, 50.0f, Shade::darker }, { 50.0f, 93.5f, Shade::brighter } },
        { "bipolar, negative: the other way round", shaded, 50.0f, -0.5, true, 2,
          { 6.5f, 50.0f, Shade::brighter }, { 50.0f, 93.5f, Shade::darker } },
        { "pulse width, bipolar: one bar of whole pixels", one, 50.0f, 0.5, true, 1, { 7.0f, 93.0f, Shade::plain }, {} },
        { "pulse width, unipolar: whole pixels", one, 50.0f, 0.3, false, 1, { 50.0f, 76.0f, Shade::plain }, {} },
        { "no depth, no bar", shaded, 50.0f, 0.0, true, 0, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto s = Bars::segments (c.style, c.origin, c.depth, c.bipolar, 100.0f, 6.0f, 88.0f);
        // A wrong count ends the test here, so the loop below cannot index past the two expected
        // entries.
        ASSERT_EQ (s.count, c.count) << c.what;
        const Bars::Segment expected[] = { c.first, c.second };
        for (int i = 0; i < s.count; ++i)
        {
            EXPECT_FLOAT_EQ (s.parts[(size_t) i].from, expected[i].from) << c.what;
            EXPECT_FLOAT_EQ (s.parts[(size_t) i].to, expected[i].to) << c.what;
            EXPECT_EQ (s.parts[(size_t) i].shade, expected[i].shade) << c.what;
        }
    }

    // Bands: slot 1 takes 47 %, slot 2 as much again at the band's bottom.
    const auto bands = Bars::bands (30.0f, Bars::waveMorphBandHeight (30.0f));
    // For a height of 30 the band starts at 2.4 and is 9.36 high. Each slot takes about 4.40 of
    // it, which leaves a gap of about 0.56 between them.
    EXPECT_FLOAT_EQ (bands[0].top, 2.4f);
    EXPECT_FLOAT_EQ (bands[0].height, 0.47f * 9.36f);
    EXPECT_FLOAT_EQ (bands[1].height, bands[0].height);
    EXPECT_FLOAT_EQ (bands[1].top + bands[1].height, 2.4f + 9.36f);
    EXPECT_FLOAT_EQ (Bars::pulseWidthBandHeight (30.0f), 9.6f);   // 1.2 x (30 - 2 x 11)
}

TEST (WaveSliderGeometry, IconsTextsAndTheClampedThumb)
{
    const auto [left, right] = ZuCLAF_WaveMorphSlider::iconBoxes (90.0f, 30.0f);
    EXPECT_EQ (left, juce::Rectangle<float> (0.0f, 21.0f, 18.0f, 8.0f));
    EXPECT_EQ (right, juce::Rectangle<float> (72.0f, 21.0f, 18.0f, 8.0f));
    EXPECT_EQ (ZuCLAF_WaveMorphSlider::iconBoxes (90.0f, 3.0f).first.getHeight(), 0.0f) << "too low for icons";

    EXPECT_EQ (ZuCLAF_PwHoriSlider::endTextArea (100.0f, 30.0f), juce::Rectangle<int> (5, 20, 90, 9));
    EXPECT_EQ (ZuCLAF_PwHoriSlider::endTextArea (0.0f, 0.0f).getHeight(), 0);

    // Positions are held between 7 and 93 on a width of 100, so 6.9 moves up to 7 and 93.5 down to
    // 93, while 50 passes unchanged.
    for (const auto& [pos, expected] : { std::pair (0.0f, 7.0f), std::pair (6.9f, 7.0f), std::pair (50.0f, 50.0f),
                                         std::pair (93.5f, 93.0f), std::pair (200.0f, 93.0f) })
        EXPECT_FLOAT_EQ (ZuCLAF_PwHoriSlider::thumbPosition (pos, 100.0f), expected) << pos;

    EXPECT_FLOAT_EQ (ZuCLAF_PwHoriSlider::thumbHalfWidth (30.0f, false), 7.2f);
    EXPECT_FLOAT_EQ (ZuCLAF_PwHoriSlider::thumbHalfWidth (30.0f, true), 8.1f);
}

TEST_F (WaveSliderLooks, ThumbBarsIconsAndTextsByPixel)
{
    // Declared before the slider, so both looks are still alive when it is destroyed.
    juce::SharedResourcePointer<ZuCLAF_WaveMorphSlider> wave;
    juce::SharedResourcePointer<ZuCLAF_PwHoriSlider> pw;
    const auto none = juce::Colours::transparentBlack;

    auto slider = makeWaveSlider (0.3);
    const auto pos = (int) slider->getPositionOfValue (0.3);
    // Only a depth is set and nothing asks for a bipolar bar, so the bar runs to one side; the
    // probes at pos + 20 and pos - 12 tell the sides apart.
    slider->getProperties().set ("Mod1", 0.5);
    auto image = guitest::paintWith (*wave, *slider);

    EXPECT_TRUE (guitest::pixelIs (image, pos, 3, thumb, 4)) << "the thumb hangs from the top";
    EXPECT_TRUE (guitest::pixelIs (image, pos + 20, 4, slotColour, 4)) << "slot 1's bar runs right of the thumb";
    EXPECT_EQ (image.getPixelAt (pos - 12, 4).getAlpha(), 0) << "and not left of it";
    EXPECT_TRUE (guitest::hasInk (image, { 0, 21, 18, 8 }, none, 5)) << "ramp icon";
    EXPECT_TRUE (guitest::hasInk (image, { 72, 21, 18, 8 }, none, 5)) << "pulse icon";
    EXPECT_EQ (image.getPixelAt (45, 2).getAlpha(), 0) << "no background";

    slider->setEnabled (false);
    image = guitest::paintWith (*wave, *slider);
    EXPECT_EQ (image.getPixelAt (pos, 3).getAlpha(), 0) << "disabled: no thumb";
    EXPECT_EQ (image.getPixelAt (pos + 20, 4).getAlpha(), 0) << "disabled: no bar";

    // The pulse-width thumb never leaves 7 % .. 93 % of the width.
    for (const auto& [value, x] : { std::pair (0.0, 6), std::pair (1.0, 83) })
    {
        auto s = makeWaveSlider (value);
        image = guitest::paintWith (*pw, *s);
        // 7 % and 93 % of the 90 px width are 6.3 and 83.7, hence the pixel columns 6 and 83.
        EXPECT_TRUE (guitest::pixelIs (image, x, 3, thumb, 4)) << value;
        EXPECT_TRUE (guitest::pixelIs (image, 45, 2, background)) << "background";
        EXPECT_TRUE (guitest::hasInk (image, { 4, 20, 20, 9 }, background, 5)) << "\"10%\"";
        EXPECT_TRUE (guitest::hasInk (image, { 66, 20, 20, 9 }, background, 5)) << "\"90%\"";
    }
}
