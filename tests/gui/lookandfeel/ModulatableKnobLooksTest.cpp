/*
 * Checks how a rotary knob with modulation rings is laid out and painted. The geometry tests call
 * the layout functions with plain numbers and compare angles, radii and text areas. The painting
 * tests then render a 60 x 60 knob through a look and read single pixels, using the same geometry
 * frame to find where a ring or pointer must lie. Modulation state reaches the look through slider
 * properties such as "Mod1" and "iscenter", so a knob gets its colours and properties before it is
 * painted.
 */
#include "SliderLookFixtures.h"

#include "gui/lookandfeel/KnobArcGeometry.h"
#include "gui/lookandfeel/ZuCLAF_Knob2.h"
#include "gui/lookandfeel/ZuCLAF_Knob2_flat.h"

#include <cmath>

namespace
{
using Geometry = KnobArcGeometry;
using Shade = KnobArcGeometry::Shade;
using S = juce::Slider;
constexpr double pi = juce::MathConstants<double>::pi;

// No other colour given to the knob comes near pure green, so a pixel close to it marks a ring.
const juce::Colour ringColour (0xff00ff00);
const juce::Colour textColour (0xffffffff);
const juce::Colour trackBackground (0xff506070);

// Colours are set on the slider itself, where JUCE looks before it asks the look-and-feel, so the
// expected pixels do not depend on a look's own defaults.
void colourKnob (S& s)
{
    guitest::setColours (s, { { S::thumbColourId, 0xffb4b4b4 }, { S::rotarySliderOutlineColourId, 0xff000000 },
                              { S::textBoxTextColourId, textColour.getARGB() },
                              { S::backgroundColourId, trackBackground.getARGB() } });
}

// Polarity 0 gives one ring from the value, 1 gives two halves around it. Slots two and three stay
// unset, which selects the two-ring layout and puts this ring at 0.9 of the radius. A second call
// overwrites the same three properties, so one knob can be switched from unipolar to bipolar
// between paints.
void giveSlotOne (S& s, double depth, int polarity)
{
    s.getProperties().set ("Mod1", depth);
    s.getProperties().set ("polindex1", polarity);
    s.getProperties().set ("mod1trkcolor", ringColour.toString());
}

/** The point at radius r and angle a (clockwise from twelve o'clock) about the knob's centre. */
juce::Point<int> onCircle (const Geometry::Frame& f, float r, double a)
{
    // The cosine is subtracted because image rows grow downwards, and floor picks the pixel that
    // contains the point. On a 60 px knob with r = 23.94, angle 2 pi gives x = 30 and y = 31 -
    // 23.94 = 7.06, so pixel (30, 7).
    return { (int) std::floor (f.cx + r * (float) std::sin (a)), (int) std::floor (f.cy - r * (float) std::cos (a)) };
}

/** The highest alpha in the area: how opaque the text drawn there is at its most covered pixel. */
int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    // Starting from 0 makes an empty area count as fully transparent. JUCE also returns
    // transparent black for coordinates outside the image, so an area that overhangs the edge does
    // no harm.
    auto best = 0;
    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}

using ModulatableKnobLooks = guitest::LookTest;
} // namespace

// The knob's arc runs from 1.25 pi to 2.75 pi, so value 0.25 stands at 1.25 pi + 0.25 x 1.5 pi =
// 1.625 pi. Depth is scaled by 1.6 pi, slightly more than the arc: 0.5 adds 0.8 pi and ends at
// 2.425 pi. Full depth from the start would end at 2.85 pi and is held at 2.75 pi.
TEST (ModulatableKnobGeometry, RingsRunFromTheValueByTheDepthAndStayOnTheArc)
{
    struct Case
    {
        const char* what;
        double theta, depth;
        bool bipolar;
        int count;
        // For a bipolar ring the half that runs back from the value comes first. Entries left as
        // {} are not compared, because the loop below stops at the count.
        Geometry::RingArc first, second;
    };

    const Case cases[] = {
        { "unipolar half depth at 0.25", 1.625 * pi, 0.5, false, 1, { 1.625 * pi, 2.425 * pi, Shade::plain }, {} },
        { "bipolar half depth at 0.25: back to the start (from 0.825 pi), and forwards", 1.625 * pi, 0.5, true, 2,
          { 1.625 * pi, 1.25 * pi, Shade::darker }, { 1.625 * pi, 2.425 * pi, Shade::brighter } },
        { "depth -1 at value 1: anticlockwise over the whole arc", 2.75 * pi, -1.0, false, 1,
          { 2.75 * pi, 1.25 * pi, Shade::plain }, {} },
        { "full depth from the start reaches the end", 1.25 * pi, 1.0, false, 1, { 1.25 * pi, 2.75 * pi, Shade::plain }, {} },
        { "negative depth at the minimum has no length", 1.25 * pi, -0.5, false, 1, { 1.25 * pi, 1.25 * pi, Shade::plain }, {} },
        { "depth beyond 1 is held at 1", 1.25 * pi, 7.0, false, 1, { 1.25 * pi, 2.75 * pi, Shade::plain }, {} },
        { "no depth, no ring", 1.625 * pi, 0.0, true, 0, {}, {} },
        { "NaN depth, no ring", 1.625 * pi, std::nan (""), false, 0, {}, {} },
    };

    for (const auto& c : cases)
    {
        const auto arcs = Geometry::ringArcs (c.theta, c.depth, c.bipolar);
        // A wrong count must end the test here, since the loop uses it to index the two expected
        // arcs.
        ASSERT_EQ (arcs.count, c.count) << c.what;

        const Geometry::RingArc expected[] = { c.first, c.second };
        for (int i = 0; i < arcs.count; ++i)
        {
            EXPECT_NEAR (arcs.arcs[(size_t) i].from, expected[i].from, 1e-6) << c.what << ", arc " << i;
            EXPECT_NEAR (arcs.arcs[(size_t) i].to, expected[i].to, 1e-6) << c.what << ", arc " << i;
            EXPECT_EQ (arcs.arcs[(size_t) i].shade, expected[i].shade) << c.what << ", arc " << i;
        }
    }
}

// Three rings need both conditions at once: the flag equal to 1 and a third depth other than 0.
// With two rings, slot 3 still has a radius, the same 0.76 as slot 2.
TEST (ModulatableKnobGeometry, RingLayoutRadiiAndThicknesses)
{
    using L = Geometry::Layout;

    EXPECT_EQ (Geometry::layout (1, 0.4), L::threeRings);
    EXPECT_EQ (Geometry::layout (1, 0.0), L::twoRings) << "a cutoff knob with its third slot empty";
    EXPECT_EQ (Geometry::layout (2, 0.4), L::twoRings) << "the flag must be exactly 1";
    EXPECT_EQ (Geometry::layout (0, 0.4), L::twoRings);

    struct Case { L layout; float r1, r2, r3, at20, at60; };
    // At 60 px the thicknesses are 0.03 x 60 = 1.8 and 0.043 x 60 = 2.58. The same factors at 20
    // px would give 0.6 and 0.86, so both expected values there are the minimum of 1.
    const Case cases[] = { { L::threeRings, 0.938f, 0.85f, 0.76f, 1.0f, 1.8f },
                           { L::twoRings, 0.9f, 0.76f, 0.76f, 1.0f, 2.58f } };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (Geometry::ringRadiusFactor (1, c.layout), c.r1);
        EXPECT_FLOAT_EQ (Geometry::ringRadiusFactor (2, c.layout), c.r2);
        EXPECT_FLOAT_EQ (Geometry::ringRadiusFactor (3, c.layout), c.r3);
        EXPECT_FLOAT_EQ (Geometry::ringThickness (c.layout, 20.0f), c.at20);
        EXPECT_NEAR (Geometry::ringThickness (c.layout, 60.0f), c.at60, 1e-5);
    }
}

TEST (ModulatableKnobGeometry, FrameCaptionAndEndLabels)
{
    // The radius follows the smaller side, so 80 x 60 has the same 26.6 as 60 x 60. Being wider
    // than high, it does not get the extra drop of 0.04 x 60 = 2.4, and its centre stays at 28.6
    // instead of 31.
    const auto f = Geometry::frame (60.0f, 60.0f);
    EXPECT_FLOAT_EQ (f.cx, 30.0f);
    EXPECT_FLOAT_EQ (f.radius, 26.6f);                   // 0.475 x (60 - 4)
    EXPECT_FLOAT_EQ (f.cy, 2.0f + 26.6f + 2.4f);         // dropped by 0.04 h: not wider than high
    EXPECT_FLOAT_EQ (Geometry::frame (80.0f, 60.0f).cy, 2.0f + 26.6f);
    EXPECT_EQ (f.captionHeight, 10);                      // 60 - 2 - 48
    EXPECT_NEAR (f.pointerLength, 0.53f * 26.6f, 1e-5);

    // A 4 px side leaves 4 - 4 = 0 for the radius, and -5 would make it negative (0.475 x -9).
    // Both must end at exactly 0, and the caption height must not fall below 0 either.
    for (const auto& [w, h] : { std::pair (0.0f, 0.0f), std::pair (4.0f, 30.0f), std::pair (-5.0f, -5.0f) })
    {
        const auto tiny = Geometry::frame (w, h);
        EXPECT_EQ (tiny.radius, 0.0f) << w << " x " << h;
        EXPECT_GE (tiny.captionHeight, 0);
    }

    // A greyed 60 px knob: body bottom 31 + 0.62 x 26.6.
    EXPECT_EQ (Geometry::captionTop (60.0f, f.cy + 0.62f * f.radius, 0.89f, 1), 51);

    struct Case
    {
        const char* name;
        const char* left;
        const char* right;
        float heightFactor;
        juce::Rectangle<int> area;
    };

    // Others: L = 56 - 0.36 R = 46.42, so the band starts at 45 and is 10 high.
    const Case cases[] = {
        { "Pan", "L", "R", 0.95f, { 3, 45, 54, 10 } },
        { "PW", "10", "90", 0.9f, { 3, 43, 54, 11 } },   // 0.73 h to 0.9 h
        { "Tune", "-", "+", 1.4f, { 3, 45, 54, 10 } },
    };

    // The name alone selects the labels: "Pan" and "PW" have their own pairs, and "Tune" stands
    // for names that get "-" and "+". For "PW" the band runs from 43.8, cut to 43, down to 54,
    // hence 11 high.
    for (const auto& c : cases)
    {
        const auto labels = Geometry::endLabels (60.0f, 60.0f, f, c.name);
        EXPECT_STREQ (labels.left, c.left) << c.name;
        EXPECT_STREQ (labels.right, c.right) << c.name;
        EXPECT_FLOAT_EQ (labels.heightFactor, c.heightFactor) << c.name;
        EXPECT_EQ (labels.area, c.area) << c.name;
    }
}

// One knob is painted without depth, then unipolar, then bipolar, so a difference between the
// images comes from the slot properties alone.
TEST_F (ModulatableKnobLooks, RingPixelsCarryTheSlotColourAndBipolarHalvesAreShaded)
{
    juce::SharedResourcePointer<ZuCLAF_Knob2> look;
    const auto f = Geometry::frame (60.0f, 60.0f);
    const auto r = 0.9f * f.radius;

    // Value 0.25: the ring runs from 1.625 pi clockwise to 2.425 pi.
    auto knob = guitest::makeKnob ("Cutoff", 60, 60, 0.25);
    colourKnob (*knob);

    const auto bare = guitest::paintWith (*look, *knob);
    // Twelve o'clock (2 pi) lies inside the ring's span from 1.625 pi to 2.425 pi. Nine o'clock
    // (1.5 pi) lies before the value, where a unipolar ring must leave the track untouched.
    const auto top = onCircle (f, r, 2.0 * pi), left = onCircle (f, r, 1.5 * pi);
    EXPECT_FALSE (guitest::sameColour (bare.getPixelAt (top.x, top.y), ringColour, 60)) << "no depth, no ring";

    giveSlotOne (*knob, 0.5, 0);
    const auto unipolar = guitest::paintWith (*look, *knob);
    EXPECT_TRUE (guitest::pixelIs (unipolar, top.x, top.y, ringColour, 4)) << "inside the ring's span";
    EXPECT_FALSE (guitest::sameColour (unipolar.getPixelAt (left.x, left.y), ringColour, 60)) << "before the value";
    // One matching pixel could be a stray dot, so the ring must change more than 40 pixels. Rows
    // from 50 down are left out to keep the caption from counting.
    EXPECT_EQ (guitest::differingPixels (bare, unipolar, { 0, 0, 60, 50 }) > 40, true);

    giveSlotOne (*knob, 0.5, 1);
    const auto bipolar = guitest::paintWith (*look, *knob);
    EXPECT_TRUE (guitest::pixelIs (bipolar, top.x, top.y, ringColour.brighter (0.05f), 4));
    // The backward half runs from 1.625 pi to 1.25 pi and so covers 1.5 pi, the point that stayed
    // bare in the unipolar image.
    EXPECT_TRUE (guitest::pixelIs (bipolar, left.x, left.y, ringColour.darker (0.55f), 4));

    // The same depth on the flat variant draws the same rings.
    juce::SharedResourcePointer<ZuCLAF_Knob2_flat> flat;
    const auto flatImage = guitest::paintWith (*flat, *knob);
    EXPECT_TRUE (guitest::pixelIs (flatImage, left.x, left.y, ringColour.darker (0.55f), 4));
}

// A knob turns grey in two ways: by being disabled, or by carrying the name "----" while enabled.
// Both must look alike, so the disabled "Cutoff" also shows dashes in place of its name.
TEST_F (ModulatableKnobLooks, GreyedKnobDrawsNoRingCapOrPointerAndShowsDashes)
{
    juce::SharedResourcePointer<ZuCLAF_Knob2> look;
    const auto f = Geometry::frame (60.0f, 60.0f);
    const juce::Rectangle<int> captionBand (0, 51, 60, 9);

    struct Case { const char* what; const char* name; bool enabled; };
    const Case cases[] = { { "disabled", "Cutoff", false }, { "unassigned", "----", true } };

    for (const auto& c : cases)
    {
        auto knob = guitest::makeKnob (c.name, 60, 60, 0.5);
        colourKnob (*knob);
        giveSlotOne (*knob, 0.5, 1);
        knob->getProperties().set ("iscenter", 1);
        knob->setEnabled (c.enabled);
        const auto image = guitest::paintWith (*look, *knob);

        // Value 0.5 stands at 2 pi, and half depth forwards would reach 2.8 pi, held at 2.75 pi. A
        // knob that is not greyed would therefore show the ring at 2.2 pi.
        const auto ringPoint = onCircle (f, 0.9f * f.radius, 2.2 * pi);
        EXPECT_FALSE (guitest::sameColour (image.getPixelAt (ringPoint.x, ringPoint.y), ringColour, 60)) << c.what;
        EXPECT_TRUE (guitest::pixelIs (image, 30, (int) f.cy, trackBackground.darker (0.6f))) << c.what << ": greyed body, no cap";
        // At value 0.5 a pointer would stand upright with a length of 0.53 of the radius, so a
        // point 0.3 of the radius above the centre would lie on it.
        EXPECT_TRUE (guitest::pixelIs (image, 30, (int) (f.cy - 0.3f * f.radius), trackBackground.darker (0.6f)))
            << c.what << ": no pointer";
        EXPECT_FALSE (guitest::hasInk (image, { 3, 47, 4, 8 }, juce::Colours::transparentBlack)) << c.what << ": no end labels"
            << guitest::inkBounds (image.getClippedImage ({ 3, 47, 4, 8 }), juce::Colours::transparentBlack).toString();

        // The caption is "----" at alpha 0.7, exactly as the base's text drawing puts it.
        auto expected = guitest::render (60, 60, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
        {
            // The text area is 10 rows high from row 51, so its last row falls below the 60 px
            // image. The compared band holds the 9 visible rows.
            look->drawText (g, "----", "Medium", juce::Rectangle<int> (0, 51, 60, 10).toFloat(), 0.99f * 1.1f,
                            textColour.withAlpha (0.7f), juce::Justification::centredBottom);
        });
        EXPECT_EQ (guitest::differingPixels (image, expected, captionBand), 0) << c.what;
        // Alpha 0.7 is 0.7 x 255 = 178.5 at a fully covered pixel. This works because the caption
        // is the only thing drawn over transparent ground in the band.
        EXPECT_NEAR (maxAlpha (image, captionBand), 178, 3) << c.what;
    }

    // Enabled and named: a full-alpha caption of its own name, and the end labels.
    auto knob = guitest::makeKnob ("Tune", 60, 60, 0.5);
    colourKnob (*knob);
    knob->getProperties().set ("iscenter", 1);
    const auto image = guitest::paintWith (*look, *knob);
    EXPECT_EQ (maxAlpha (image, captionBand), 255);
    EXPECT_TRUE (guitest::hasInk (image, { 3, 47, 4, 8 }, juce::Colours::transparentBlack)) << "the \"-\" label";
    // The one-pixel mark is centred on the middle of an even width, so it shares two columns.
    EXPECT_TRUE (guitest::pixelIs (image, 30, 2, juce::Colours::black.withAlpha (0.5f), 3)) << "centre mark";
    EXPECT_TRUE (guitest::pixelIs (image, 29, 8, juce::Colours::black.withAlpha (0.5f), 3)) << "between rim and track";
}

// Unlike the other look, the flat one keeps everything but the pointer when disabled, so the same
// checks run in both states.
TEST_F (ModulatableKnobLooks, FlatVariantKeepsCentreMarkNameAndEndLabelsWhenDisabled)
{
    juce::SharedResourcePointer<ZuCLAF_Knob2_flat> look;

    for (const auto enabled : { true, false })
    {
        auto knob = guitest::makeKnob ("Glide", 60, 60, 0.5);
        colourKnob (*knob);
        knob->getProperties().set ("iscenter", 1);
        knob->setEnabled (enabled);
        const auto image = guitest::paintWith (*look, *knob);
        const auto what = enabled ? "enabled" : "disabled";

        EXPECT_TRUE (guitest::pixelIs (image, 0, 0, trackBackground)) << what << ": the background is filled";
        EXPECT_TRUE (guitest::hasInk (image, { 29, 0, 2, 10 }, trackBackground, 8)) << what << ": centre mark";
        EXPECT_TRUE (guitest::hasInk (image, { 3, 43, 8, 11 }, trackBackground)) << what << ": \"-\" label";
        EXPECT_TRUE (guitest::hasInk (image, { 49, 43, 8, 11 }, trackBackground)) << what << ": \"+\" label";
        EXPECT_TRUE (guitest::hasInk (image, { 10, 51, 40, 9 }, trackBackground, 10)) << what << ": its name";

        // The pointer (thumb colour brightened) stands at twelve o'clock only while enabled.
        const auto f = Geometry::frame (60.0f, 60.0f);
        const auto pointer = image.getPixelAt (30, (int) (f.cy - 0.3f * f.radius));
        // One comparison covers both states: bright when enabled, not bright when disabled. The
        // background's brightness is 112 / 255 = 0.44 and the thumb's is 180 / 255 = 0.71 even
        // before brightening, so 0.7 separates them.
        EXPECT_EQ (pointer.getBrightness() > 0.7f, enabled) << what << ": " << pointer.toDisplayString (true);
    }
}
