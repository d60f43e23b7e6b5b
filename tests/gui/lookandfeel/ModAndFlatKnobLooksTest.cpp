/*
 * Checks the slot knob and the two flat knobs, first as numbers and then as pixels. The geometry
 * tests feed wedge, valueArc, disc and layout with proportions and sizes and compare angles and
 * rectangles. The look tests paint sliders and probe places worked out from that geometry. They
 * change one slider step by step and repaint it, so each step builds on the state left by those
 * before it. Angles are radians, clockwise from the top.
 */
#include "SliderLookFixtures.h"

#include "gui/lookandfeel/ZuCLAF_FlatKnob.h"
#include "gui/lookandfeel/ZuCLAF_FlatKnob2.h"
#include "gui/lookandfeel/ZuCLAF_ModKnob.h"

#include <cmath>

namespace
{
using S = juce::Slider;
constexpr float pi = juce::MathConstants<float>::pi;

const juce::Colour background (0xff202020);
// The disc differs from the background by only 5 levels per channel, so a comparison has to be
// stricter than that to tell them apart.
const juce::Colour discColour (0xff252525);
const juce::Colour track (0xff3080f0);
const juce::Colour text (0xffffffff);
const juce::Colour outline (0xffe0a000);

std::unique_ptr<S> makeSlot (const juce::String& source, double depth)
{
    auto s = guitest::makeBox ({}, 30, 30, -1.0, 1.0, depth);
    // The middle of these angles is 2 pi, so a depth of 0 points straight up, with a gap of 0.1 pi
    // at the bottom.
    s->setRotaryParameters (1.05f * pi, 2.95f * pi, true);
    guitest::setColours (*s, { { S::backgroundColourId, background.getARGB() },
                               { S::textBoxBackgroundColourId, discColour.getARGB() },
                               { S::trackColourId, track.getARGB() }, { S::textBoxTextColourId, text.getARGB() },
                               { S::rotarySliderOutlineColourId, outline.getARGB() } });
    s->getProperties().set ("modsrc", source);
    return s;
}

using ModKnobLook = guitest::LookTest;
using FlatKnobLooks = guitest::LookTest;
} // namespace

TEST (ModKnobGeometry, WedgeGrowsFromTheTopAndMirrorsANegativeBipolarDepth)
{
    // The span is 1.9 pi, about 5.97, so half of it reaches 0.95 pi to either side of the top.
    const auto start = 1.05f * pi, end = 2.95f * pi, span = end - start;

    // The sign is an input of its own beside the proportion. The angles are measured from the top,
    // so a negative one lies to the left.
    struct Case
    {
        const char* what;
        float proportion;
        bool bipolar, negative;
        float from, to;
        bool mirrored;
    };

    // At 0.51 the end is 0.01 x 5.97, about 0.06, which is less than the start of 0.1, so the
    // wedge runs backwards and is a thin sliver. At 0.75 bipolar, a quarter from the middle gives
    // 0.2 of the span to each side. At 3.0 the result equals that for 1.0.
    const Case cases[] = {
        { "middle: no wedge", 0.5f, false, false, 0.0f, 0.0f, false },
        { "middle, bipolar: no wedge", 0.5f, true, false, 0.0f, 0.0f, false },
        { "small positive depth: a sliver from 0.1 back to A", 0.51f, false, false, 0.1f, 0.01f * span, false },
        { "small negative depth: the same on the left", 0.49f, false, true, -0.1f, -0.01f * span, false },
        { "full positive depth", 1.0f, false, false, 0.1f, 0.5f * span, false },
        { "bipolar positive: symmetric about the top", 0.75f, true, false, -0.2f * span, 0.2f * span, false },
        { "bipolar negative: the same size, mirrored", 0.25f, true, true, 0.2f * span, -0.2f * span, true },
        { "proportion beyond the end is held there", 3.0f, false, false, 0.1f, 0.5f * span, false },
    };

    for (const auto& c : cases)
    {
        const auto w = ZuCLAF_ModKnob::wedge (c.proportion, start, end, c.bipolar, c.negative);
        EXPECT_NEAR (w.from, c.from, 1e-5) << c.what;
        EXPECT_NEAR (w.to, c.to, 1e-5) << c.what;
        EXPECT_EQ (w.mirrored, c.mirrored) << c.what;
    }

    // The disc stays square and centred along the longer side; the margin never drops below 1.
    const auto wide = ZuCLAF_ModKnob::disc (40.0f, 20.0f);
    // The margin is 5 percent of the shorter side: 1 for 20, which leaves a disc of 18 starting at
    // (40 - 18) / 2 = 11, and 1.5 for 30, which leaves 27. For an empty area the margin stays at 1
    // and the disc must come out empty, not with a negative size.
    EXPECT_EQ (wide.disc, juce::Rectangle<float> (11.0f, 1.0f, 18.0f, 18.0f));
    const auto tall = ZuCLAF_ModKnob::disc (30.0f, 50.0f);
    EXPECT_EQ (tall.disc, juce::Rectangle<float> (1.5f, 11.5f, 27.0f, 27.0f));
    const auto none = ZuCLAF_ModKnob::disc (0.0f, 0.0f);
    EXPECT_EQ (none.margin, 1.0f);
    EXPECT_TRUE (none.disc.isEmpty());
}

TEST_F (ModKnobLook, FacesForAnAssignedSlotAnEmptySlotAndTheLamp)
{
    juce::SharedResourcePointer<ZuCLAF_ModKnob> look;
    // The wedge is partly transparent, so what shows on the face is this colour mixed over the
    // disc.
    const auto wedgeColour = track.brighter (0.05f).withAlpha (0.9f).brighter (0.3f);
    const auto wedgeOnDisc = discColour.overlaidWith (wedgeColour);
    // The wedge ring lies between 0.83 and 1 of the pie radius 0.3773 x 30, about (15, 15).
    const juce::Point<int> topOfRing (15, 4), bottomOfRing (15, 25);

    // Depth 0.8 from a unipolar source: a wedge clockwise from the top, the name in the middle.
    auto slot = makeSlot ("LFO1", 0.6);
    // A pie radius of 0.3773 x 30 is about 11.3, and the ring starts at about 9.4. Seen from (15,
    // 15), the middle of pixel (22, 7) is 10.6 away at 45 degrees, inside a wedge that ends at 0.3
    // x 1.9 pi, about 103 degrees. Pixel (6, 8) is also at ring distance, but left of the top.
    auto image = guitest::paintWith (*look, *slot);
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, background));
    EXPECT_TRUE (guitest::pixelIs (image, 22, 7, wedgeOnDisc, 4)) << "wedge at half past one";
    EXPECT_TRUE (guitest::pixelIs (image, 6, 8, discColour)) << "nothing anticlockwise of the top";
    EXPECT_TRUE (guitest::hasInk (image, { 8, 8, 14, 14 }, discColour, 10)) << "the source name";

    slot->setValue (0.0);
    image = guitest::paintWith (*look, *slot);
    // The strip takes in corners outside the disc, where the background shows. The tolerance of 8
    // is above the 5 levels between the two, so they do not count as ink.
    EXPECT_EQ (guitest::inkCount (image, { 2, 2, 26, 7 }, discColour, 8), 0) << "no wedge in the middle";

    // With no wedge the face is exactly the disc and the name in "Numb" at 1.2 of the area inset
    // by a quarter of the width.
    const auto face = [&] (const char* typeface)
    {
        // Draws the expected face by hand: the disc with its margin of 1.5, and the text in an
        // area inset by 30 / 4, cut to 7, which leaves 16 x 16. The text goes through the look's
        // own drawText, so both pictures use the same text drawing.
        return guitest::render (30, 30, background, [&] (juce::Graphics& g)
        {
            g.setColour (discColour);
            g.fillEllipse (1.5f, 1.5f, 27.0f, 27.0f);
            look->drawText (g, "LFO1", typeface, { 7.0f, 7.0f, 16.0f, 16.0f }, 1.2f, text,
                            juce::Justification::centred);
        });
    };
    EXPECT_EQ (guitest::differingPixels (image, face ("Numb")), 0);
    // Shows that the exact match above depends on the typeface, since another one changes more
    // than 10 pixels.
    EXPECT_GT (guitest::differingPixels (image, face ("Medium")), 10);

    // A bipolar source with a negative depth: the wedge hangs at six o'clock.
    slot->getProperties().set ("polindex", 1);
    // -0.5 is proportion 0.25, the mirrored case of the wedge test: 0.2 of the span to each side,
    // now around the bottom, so the ring at the top stays bare.
    slot->setValue (-0.5);
    image = guitest::paintWith (*look, *slot);
    EXPECT_TRUE (guitest::pixelIs (image, bottomOfRing.x, bottomOfRing.y, wedgeOnDisc, 4));
    EXPECT_TRUE (guitest::pixelIs (image, topOfRing.x, topOfRing.y, discColour));

    // No source: the target icon, filled while enabled, outlined (darker) while disabled.
    auto empty = makeSlot ("-", 0.0);
    image = guitest::paintWith (*look, *empty);
    // (8, 8) lies inside the icon's disc, away from its rim and its plus.
    EXPECT_TRUE (guitest::pixelIs (image, 8, 8, outline, 4)) << "the disc of the icon";
    EXPECT_TRUE (guitest::pixelIs (image, 15, 15, background)) << "the plus is cut out";

    // The slot still has its source, its polarity and a depth of -0.5, so the change of face comes
    // from the disabled state alone.
    slot->setEnabled (false);
    image = guitest::paintWith (*look, *slot);
    EXPECT_TRUE (guitest::pixelIs (image, 8, 8, background)) << "a disabled slot shows the outlined icon, hollow";
    EXPECT_TRUE (guitest::hasInk (image, image.getBounds(), background, 40)) << "its outline";
    EXPECT_TRUE (guitest::pixelIs (image, 22, 7, background)) << "and no wedge";

    // The lamp, whatever else the slot says.
    slot->setEnabled (true);
    // The property is a text here, while a number is used for it elsewhere. The slot was enabled
    // again first, and its source and depth are still set, so the lamp has to take precedence over
    // them.
    slot->getProperties().set ("indicator", "1");
    image = guitest::paintWith (*look, *slot);
    EXPECT_TRUE (guitest::pixelIs (image, 15, 15, juce::Colours::black.overlaidWith (text.brighter (0.3f).withAlpha (0.8f))));
    EXPECT_LT (image.getPixelAt (15, 2).getBrightness(), 0.4f) << "its black rim";
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, background));
}

TEST (FlatKnobGeometry, ValueArcsAndDeadZones)
{
    // The span is 1.4 pi and its middle is 2 pi, the top, where a bipolar value has its zero.
    const auto start = 1.3f * pi, end = 2.7f * pi;
    const auto at = [&] (float p) { return (double) start + (double) p * (double) (end - start); };
    constexpr double dpi = juce::MathConstants<double>::pi;

    // The field named second picks ZuCLAF_FlatKnob2, the macro knob of the case names. The two
    // angles are not looked at when no arc is expected.
    struct Case
    {
        const char* what;
        bool second, bipolar;
        float proportion;
        bool drawn;
        double from, to;
    };

    // The flat knob measures bipolar arcs from the top: 0.55 is 0.05 x 1.4 pi = 0.07 pi away,
    // inside its dead zone of 0.08 pi. The macro knob uses absolute angles: 0.48 lands at 1.972
    // pi, inside 1.97 to 2.03 pi, and 0.47 at 1.958 pi, just outside. Its unipolar arc begins 0.1
    // pi before the start angle, so the lowest value still has an arc to show.
    const Case cases[] = {
        { "flat, unipolar: start to pointer", false, false, 0.4f, true, start, at (0.4f) },
        { "flat, bipolar, centre: none", false, true, 0.5f, false, 0, 0 },
        { "flat, bipolar, within 0.08 pi right of centre: none", false, true, 0.55f, false, 0, 0 },
        { "flat, bipolar, within 0.08 pi left of centre: none", false, true, 0.45f, false, 0, 0 },
        { "flat, bipolar, right: from 0.08 pi outwards", false, true, 0.9f, true, 0.08 * dpi, 0.4 * 1.4 * dpi },
        { "flat, bipolar, left: from -0.08 pi outwards", false, true, 0.1f, true, -0.08 * dpi, -0.4 * 1.4 * dpi },
        { "macro, bipolar, 0.48: none", true, true, 0.48f, false, 0, 0 },
        { "macro, bipolar, 0.52: none", true, true, 0.52f, false, 0, 0 },
        { "macro, bipolar, just below: pointer to 1.97 pi", true, true, 0.47f, true, at (0.47f), 1.97 * dpi },
        { "macro, bipolar, just above: 2.03 pi to pointer", true, true, 0.53f, true, 2.03 * dpi, at (0.53f) },
        { "macro, unipolar, lowest: 1.2 pi to 1.3 pi", true, false, 0.0f, true, 1.2 * dpi, 1.3 * dpi },
    };

    for (const auto& c : cases)
    {
        const auto arc = c.second ? ZuCLAF_FlatKnob2::valueArc (c.proportion, start, end, c.bipolar)
                                  : ZuCLAF_FlatKnob::valueArc (c.proportion, start, end, c.bipolar);
        // Stops at the first case where an arc is present but not expected, or missing; the angles
        // are read only if there is one.
        ASSERT_EQ (arc.has_value(), c.drawn) << c.what;
        if (arc)
        {
            EXPECT_NEAR (arc->first, c.from, 1e-5) << c.what;
            EXPECT_NEAR (arc->second, c.to, 1e-5) << c.what;
        }
    }
}

TEST (FlatKnobGeometry, LayoutsTextAreasAndMarkBands)
{
    // 44 x 60 modulation-unit knob: s 44, text from 44 to 58, knob radius 20 at (22, 22).
    const auto l = ZuCLAF_FlatKnob::layout (44.0f, 60.0f, 44.0f, 1.0f);
    // The text ends at 58, so 14 units remain below the knob. The disc is the track's diameter of
    // 36 plus one stroke, less 9 on either side: 22.752.
    EXPECT_EQ (l.side, 44);
    EXPECT_EQ (l.textTop, 44);
    EXPECT_EQ (l.textHeight, 14);
    EXPECT_FLOAT_EQ (l.radius, 20.0f);
    EXPECT_FLOAT_EQ (l.trackRadius, 18.0f);
    EXPECT_NEAR (l.stroke, 4.752f, 1e-5);
    EXPECT_NEAR (l.discDiameter, 36.0f + 4.752f - 2.0f * 9.0f, 1e-4);   // q = 0.21 x 44 -> 9

    // The last argument moves the text down. When no room is left the height must stop at 0 and
    // not turn negative, even for a factor as large as 1.0e30.
    EXPECT_EQ (ZuCLAF_FlatKnob::layout (44.0f, 60.0f, 44.0f, 1.4f).textHeight, 0) << "pushed to the bottom";
    EXPECT_EQ (ZuCLAF_FlatKnob::layout (44.0f, 60.0f, 44.0f, 1.0e30f).textHeight, 0);
    EXPECT_EQ (ZuCLAF_FlatKnob::valueLineHeight (13), 6) << "the value line takes the rounded-down half";
    EXPECT_EQ (ZuCLAF_FlatKnob::endMarkBand (44.0f, 40.0f), juce::Rectangle<int> (0, 28, 44, 9));   // e = 34

    // 50 x 60 macro knob: top inset 1, s 50, knob radius 23 at (25, 26).
    const auto m = ZuCLAF_FlatKnob2::layout (50.0f, 60.0f, 50.0f);
    EXPECT_EQ (m.side, 50);
    EXPECT_FLOAT_EQ (m.cy, 26.0f);
    // 0.985 x 59 is 58.1, cut to 58; less the top at 47 that leaves a height of 11.
    EXPECT_EQ (m.text, juce::Rectangle<int> (0, 47, 50, 11));   // 1 + 50 - 4 to 0.985 x 59
    EXPECT_FLOAT_EQ (m.stroke, 3.4f);
    // The stroke is 3.4 at a side of 50, so in proportion it would be 0.68 at 10; the lower limit
    // raises it to 1.
    EXPECT_FLOAT_EQ (ZuCLAF_FlatKnob2::layout (10.0f, 10.0f, 10.0f).stroke, 1.0f) << "at least 1";
    EXPECT_EQ (ZuCLAF_FlatKnob2::endMarkBand (50.0f, m), juce::Rectangle<int> (0, 45, 50, 5));   // e = 38
}

TEST_F (FlatKnobLooks, ValueArcsPointersAndGreyedFacesByPixel)
{
    juce::SharedResourcePointer<ZuCLAF_FlatKnob> flat;
    juce::SharedResourcePointer<ZuCLAF_FlatKnob2> macro;
    // Stands for a pixel where nothing was painted, so ink in the caption area is whatever differs
    // from it.
    const auto none = juce::Colours::transparentBlack;

    const auto knob = [] (const char* name, int w, double value, int centre)
    {
        auto s = guitest::makeKnob (name, w, 60, value, 1.3f, 2.7f);
        guitest::setColours (*s, { { S::trackColourId, track.getARGB() }, { S::textBoxTextColourId, text.getARGB() },
                                   { S::backgroundColourId, background.getARGB() } });
        s->getProperties().set ("centerFlag", centre);
        return s;
    };

    // Macro knob at its lowest value: the short arc from 1.2 pi to 1.3 pi, at the lower left.
    const auto m = ZuCLAF_FlatKnob2::layout (50.0f, 60.0f, 50.0f);
    // Turns an angle on the macro knob's track into the pixel under it. Zero is up and y grows
    // downwards, hence sine for x and minus cosine for y: 1.25 pi gives a smaller x and a larger
    // y, the lower left. The radius and centre come from layout, so the probes move along when the
    // geometry changes.
    const auto arcPoint = [&] (double a) { return juce::Point<int> ((int) (m.cx + m.trackRadius * std::sin (a)),
                                                                    (int) (m.cy - m.trackRadius * std::cos (a))); };
    auto lowest = knob ("1", 50, 0.0, 0);
    auto image = guitest::paintWith (*macro, *lowest);
    // 1.25 pi is the middle of the short arc, away from its two ends.
    const auto p = arcPoint (1.25 * juce::MathConstants<double>::pi);
    EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, track.brighter (0.1f), 6)) << "value arc over the track";
    // 1.6 pi is beyond that arc but still between the start and end angles, so the track shows
    // without an arc on it.
    const auto q = arcPoint (1.6 * juce::MathConstants<double>::pi);
    EXPECT_TRUE (guitest::pixelIs (image, q.x, q.y, track.withAlpha (0.38f), 6)) << "bare track";

    lowest->setEnabled (false);
    image = guitest::paintWith (*macro, *lowest);
    EXPECT_TRUE (guitest::pixelIs (image, p.x, p.y, track.withAlpha (0.38f), 6)) << "disabled: the track only";
    EXPECT_TRUE (guitest::hasInk (image, m.text, none, 5)) << "and its caption";

    // Bipolar macro knob in the dead zone: no arc anywhere but the track's alpha.
    auto centred = knob ("2", 50, 0.5, 1);
    // At 0.5 the pointer stands at 2 pi, inside the dead zone. At 0.7 it reaches 1.3 + 0.98 = 2.28
    // pi, so the arc from 2.03 pi passes over the probe at 2.1 pi.
    image = guitest::paintWith (*macro, *centred);
    const auto r = arcPoint (2.1 * juce::MathConstants<double>::pi);
    EXPECT_TRUE (guitest::pixelIs (image, r.x, r.y, track.withAlpha (0.38f), 6));
    centred->setValue (0.7);
    image = guitest::paintWith (*macro, *centred);
    EXPECT_TRUE (guitest::pixelIs (image, r.x, r.y, track.brighter (0.1f), 6)) << "just past the dead zone";

    // Flat knob, bipolar, centre: marker at full track colour; off-centre darkened.
    auto offset = knob ("Offset", 44, 0.5, 1);
    // x 22 is the middle of the 44 wide knob, so a probe at y 1 hits the marker at the top.
    image = guitest::paintWith (*flat, *offset);
    EXPECT_TRUE (guitest::pixelIs (image, 22, 1, track, 6)) << "centre marker";
    offset->setValue (0.9);
    image = guitest::paintWith (*flat, *offset);
    EXPECT_TRUE (guitest::pixelIs (image, 22, 1, track.darker (0.6f), 6));
    // A juce::Image is a handle to shared pixels. This one keeps the picture with the marks while
    // image is assigned a new one below.
    const auto marked = image;

    // Named "----": no marker, no value arc, no marks.
    offset->setName ("----");
    // The value stays at 0.9 and the centre flag stays set, so the changes seen below come from
    // the name alone.
    image = guitest::paintWith (*flat, *offset);
    EXPECT_EQ (image.getPixelAt (22, 1).getAlpha(), 0);
    // The strip is the left end of the end mark band, which spans y 28 to 37 in the layout test
    // above.
    EXPECT_GT (guitest::differingPixels (marked, image, { 0, 29, 3, 8 }), 0) << "no \"-\" mark";
    // 3 o'clock is 2.5 pi, and at 0.9 the pointer stands at 1.3 + 1.26 = 2.56 pi. A value arc
    // would cover this pixel, so the bare track colour shows that none was drawn.
    const auto right = juce::Point<int> (22 + 18, 22);   // 3 o'clock on the track
    EXPECT_TRUE (guitest::pixelIs (image, right.x, right.y, track.withAlpha (0.2f), 6)) << "the track, no arc";
}
