/*
 * Checks the value bars, text and outlines of number boxes, which are sliders drawn as flat
 * rectangles. The geometry tests feed values, limits and widths to the bar functions and compare
 * the resulting lengths or spans, including limits that leave no usable range. The painting tests
 * render real sliders through each look and probe pixels on both sides of the edges those numbers
 * predict. The looks read properties such as "barflag" and "maxval" from the slider, and these
 * stay set between paints, so the order of the steps within a painting test matters.
 */
#include "SliderLookFixtures.h"

#include "gui/lookandfeel/NumberBoxBar.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox.h"
#include "gui/lookandfeel/ZuCLAF_NumbBox2.h"
#include "gui/lookandfeel/ZuCLAF_NumbBoxNoBg.h"
#include "gui/lookandfeel/ZuCLAF_PnameNumbBox.h"
#include "gui/lookandfeel/ZuCLAF_VecXyNumbBox.h"

#include <limits>

namespace
{
using S = juce::Slider;
using V = NumberBoxBar::Variant;
using N = NumberBoxBar::NamedVariant;

const juce::Colour background (0xff102030);
const juce::Colour boxFill (0xff404040);
const juce::Colour bar (0xff20c0f0);
const juce::Colour text (0xffffffff);
const juce::Colour outline (0xffff8000);
const juce::Colour nameBoxFill (0xff303030);

// The two families use the track colour differently. In the flat boxes it fills the box and the
// thumb colour draws the bar; in the named boxes it draws the bar, over the background colour in
// the XY box or the text box background in the name box. Each layer has its own colour, so a pixel
// tells which layer it shows.
void colourBox (S& s)
{
    guitest::setColours (s, { { S::backgroundColourId, background.getARGB() }, { S::trackColourId, boxFill.getARGB() },
                              { S::thumbColourId, bar.getARGB() }, { S::textBoxTextColourId, text.getARGB() },
                              { S::textBoxOutlineColourId, outline.getARGB() },
                              { S::textBoxBackgroundColourId, nameBoxFill.getARGB() } });
}

using NumberBoxLooks = guitest::LookTest;
} // namespace

// The bar's full length is the width less 1, so 101 px gives 100. Unipolar boxes take value /
// maxval of it, bipolar ones (value + maxval) / (2 x maxval): 0 with maxval 2 gives 2 / 4, or 50.
// The variant with a minimum takes (3 - 1) / (5 - 1), also 50. Results are held between 0 and the
// width less 0.5, so value 5 of 1 stops at 100.5.
TEST (NumberBoxGeometry, BarWidthsOfTheFlatBoxes)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        V variant;
        double value, minValue, maxValue;
        bool bipolar;
        float width, expected;
    };

    const Case cases[] = {
        { "unipolar 0.25 in a 101 px box", V::standard, 0.25, 0.0, 1.0, false, 101.0f, 25.0f },
        { "bipolar, maxval 2, at -2", V::standard, -2.0, 0.0, 2.0, true, 101.0f, 0.0f },
        { "bipolar, maxval 2, at 0", V::standard, 0.0, 0.0, 2.0, true, 101.0f, 50.0f },
        { "bipolar, maxval 2, at 2", V::noBackground, 2.0, 0.0, 2.0, true, 101.0f, 100.0f },
        { "unipolar at 0", V::standard, 0.0, 0.0, 1.0, false, 101.0f, 0.0f },
        { "unipolar below 0", V::standard, -3.0, 0.0, 1.0, false, 101.0f, 0.0f },
        { "above the maximum: to the widget's edge", V::standard, 5.0, 0.0, 1.0, false, 101.0f, 100.5f },
        { "phase box, maxval 101", V::standard, 50.5, 0.0, 101.0, false, 101.0f, 50.0f },
        { "minval 1, maxval 5, at 3", V::withMinimum, 3.0, 1.0, 5.0, false, 101.0f, 50.0f },
        { "minval 1, maxval 5, at 1", V::withMinimum, 1.0, 1.0, 5.0, false, 101.0f, 0.0f },
        { "minval 1, maxval 5, below", V::withMinimum, 0.0, 1.0, 5.0, false, 101.0f, 0.0f },
        { "minval ignores bipolar", V::withMinimum, 3.0, 1.0, 5.0, true, 101.0f, 50.0f },
        { "maxval 0: no bar", V::standard, 0.5, 0.0, 0.0, false, 101.0f, 0.0f },
        { "maxval 0, bipolar: no bar", V::standard, 0.5, 0.0, 0.0, true, 101.0f, 0.0f },
        { "minval equal to maxval: no bar", V::withMinimum, 3.0, 3.0, 3.0, false, 101.0f, 0.0f },
        { "infinite maxval: no bar", V::standard, 3.0, 0.0, inf, false, 101.0f, 0.0f },
        { "zero-sized box", V::standard, 0.5, 0.0, 1.0, false, 0.0f, 0.0f },
        { "negative width", V::standard, 0.5, 0.0, 1.0, false, -20.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (NumberBoxBar::boxBarWidth (c.variant, c.value, c.minValue, c.maxValue, c.bipolar, c.width),
                         c.expected) << c.what;
}

// These bars are spans, not lengths, because they can start at the centre. A unipolar bar measures
// value / maxval from the left and does not subtract the range start: 0.2 ends at 1 + 20 = 21
// although the range starts there. A bipolar bar covers 50 px per side. The XY box with its
// centred display uses the distance from 0.5, so 0.25 runs from 51 - 25 = 26 to 51.
TEST (NumberBoxGeometry, BarsAndMarginsOfTheNamedBoxes)
{
    struct Case
    {
        const char* what;
        N variant;
        double value, rangeStart, maxValue;
        bool bipolar, displayBipolar;
        float width;
        bool drawn;
        // Rows with no bar carry zeros here, which are not compared.
        float left, right;
    };

    // A 102 px box: inner width 100 from x = 1, centre at 51.
    const Case cases[] = {
        { "unipolar half", N::parameterName, 0.5, 0.0, 1.0, false, false, 102.0f, true, 1.0f, 51.0f },
        { "name box at its range start: none", N::parameterName, 0.2, 0.2, 1.0, false, false, 102.0f, false, 0, 0 },
        { "XY box at its range start: drawn", N::vectorXy, 0.2, 0.2, 1.0, false, false, 102.0f, true, 1.0f, 21.0f },
        { "bipolar -1: left end to the centre", N::parameterName, -1.0, -1.0, 1.0, true, false, 102.0f, true, 1.0f, 51.0f },
        { "bipolar 1: centre to the right end", N::parameterName, 1.0, -1.0, 1.0, true, false, 102.0f, true, 51.0f, 101.0f },
        { "bipolar 0: none", N::vectorXy, 0.0, -1.0, 1.0, true, false, 102.0f, false, 0, 0 },
        { "XY centred 0.25", N::vectorXy, 0.25, 0.0, 1.0, false, true, 102.0f, true, 26.0f, 51.0f },
        { "XY centred 0.5: none", N::vectorXy, 0.5, 0.0, 1.0, false, true, 102.0f, false, 0, 0 },
        { "XY centred 1", N::vectorXy, 1.0, 0.0, 1.0, false, true, 102.0f, true, 51.0f, 101.0f },
        { "name box ignores dispbipolar", N::parameterName, 0.25, 0.0, 1.0, false, true, 102.0f, true, 1.0f, 26.0f },
        { "negative unipolar: none", N::vectorXy, -0.5, -1.0, 1.0, false, false, 102.0f, false, 0, 0 },
        { "beyond maxval: held at the widget's edge", N::parameterName, 9.0, 0.0, 1.0, false, false, 102.0f, true, 1.0f, 102.0f },
        { "maxval 0: none", N::parameterName, 0.5, 0.0, 0.0, true, false, 102.0f, false, 0, 0 },
        { "2 px box: no inner width", N::parameterName, 0.5, 0.0, 1.0, false, false, 2.0f, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto b = NumberBoxBar::namedBar (c.variant, c.value, c.rangeStart, c.maxValue, c.bipolar,
                                               c.displayBipolar, c.width);
        // Having no value and having an empty range both mean that nothing is drawn, so the test
        // accepts either.
        const auto drawn = b.has_value() && ! b->isEmpty();
        // Stops at the first mismatch, so the edges below are compared just for rows that expect a
        // bar.
        ASSERT_EQ (drawn, c.drawn) << c.what;
        if (drawn)
        {
            EXPECT_FLOAT_EQ (b->getStart(), c.left) << c.what;
            EXPECT_FLOAT_EQ (b->getEnd(), c.right) << c.what;
        }
    }

    EXPECT_EQ (NumberBoxBar::namedTextMargin (N::parameterName, 50), 2) << "never under 2";
    EXPECT_EQ (NumberBoxBar::namedTextMargin (N::parameterName, 200), 6);
    // The margins scale differently: the XY box has 11 at 100 px, while the name box has 6 at 200
    // px. The narrow boxes show that both share the lower limit of 2.
    EXPECT_EQ (NumberBoxBar::namedTextMargin (N::vectorXy, 100), 11);
    EXPECT_EQ (NumberBoxBar::namedTextMargin (N::vectorXy, 4), 2);
}

TEST_F (NumberBoxLooks, FlatBoxesDrawFillBarTextAndOutline)
{
    juce::SharedResourcePointer<ZuCLAF_NumbBox> standard;
    juce::SharedResourcePointer<ZuCLAF_NumbBoxNoBg> noBg;
    juce::SharedResourcePointer<ZuCLAF_NumbBox2> withMinimum;
    // The band starts at x = 30, right of the bar's end at 25.5, and keeps clear of the outline.
    // Whatever differs from the box fill in it must be text.
    const juce::Rectangle<int> textBand (30, 4, 41, 12);

    // One box serves all three looks, so they are compared on the same value and colours.
    auto box = guitest::makeBox ("Phase", 101, 20, 0.0, 1.0, 0.25);
    colourBox (*box);
    box->getProperties().set ("barflag", "1");

    // The casts give the three look types one common pointer type, which the braced list needs.
    // The shared pointers above keep the looks alive for the whole test.
    for (const auto& [name, look] : { std::pair ("standard", (juce::LookAndFeel*) &standard.get()),
                                      std::pair ("no background", (juce::LookAndFeel*) &noBg.get()),
                                      std::pair ("with minimum", (juce::LookAndFeel*) &withMinimum.get()) })
    {
        // The previous pass left the box disabled.
        box->setEnabled (true);
        auto image = guitest::paintWith (*look, *box);
        // The bar runs from 0.5 to 25.5, so column 24 is fully covered and column 26 is clear.
        // Column 25 is half covered and is not tested. Row 2 lies above the text.
        EXPECT_TRUE (guitest::pixelIs (image, 24, 2, bar)) << name << ": the bar, 25 px from 0.5";
        EXPECT_TRUE (guitest::pixelIs (image, 26, 2, boxFill)) << name << ": the box fill after it";
        EXPECT_TRUE (guitest::pixelIs (image, 0, 10, outline)) << name << ": a 1 px outline";
        EXPECT_TRUE (guitest::pixelIs (image, 1, 10, bar)) << name;
        EXPECT_TRUE (guitest::hasInk (image, textBand, boxFill, 30)) << name << ": the value text";

        box->setEnabled (false);
        image = guitest::paintWith (*look, *box);
        EXPECT_TRUE (guitest::pixelIs (image, 5, 2, boxFill)) << name << ": disabled, no bar";
        EXPECT_FALSE (guitest::hasInk (image, textBand, boxFill)) << name << ": disabled, no text";
        // The outline's pixel column is half covered by the box fill beneath it.
        const auto under = (look == &noBg.get() ? juce::Colours::transparentBlack : background)
                               .overlaidWith (boxFill.withAlpha (0.5f));
        // The layers are blended in painting order: background or nothing, the fill at half cover,
        // then the outline at 0.75. Without a background the pixel stays translucent, with alpha
        // 0.5 + 0.5 x 0.75 = 0.875.
        EXPECT_TRUE (guitest::pixelIs (image, 0, 10, under.overlaidWith (outline.withMultipliedAlpha (0.75f)), 4))
            << name << ": the outline at 75 %";
    }

    // A zero range draws the box and text but no bar.
    box->setEnabled (true);
    // The slider still has the range 0 to 1 and the value 0.25, so a vanished bar shows that its
    // length follows the "maxval" property and not the slider's own maximum.
    box->getProperties().set ("maxval", 0.0);
    auto image = guitest::paintWith (*standard, *box);
    EXPECT_TRUE (guitest::pixelIs (image, 5, 2, boxFill));
    EXPECT_TRUE (guitest::hasInk (image, textBand, boxFill, 30));
    // With "maxval" still at 0, this makes the two limits equal, the case in which the variant
    // with a minimum would divide by a zero span.
    box->getProperties().set ("minval", 0.0);
    EXPECT_TRUE (guitest::pixelIs (guitest::paintWith (*withMinimum, *box), 5, 2, boxFill));

    // Only the box without background leaves the widget's half-pixel edge to the panel behind.
    box->getProperties().set ("bglayercolor", "ff00ff00");
    const auto layered = guitest::paintWith (*standard, *box);
    EXPECT_TRUE (guitest::sameColour (layered.getPixelAt (100, 19), juce::Colour (0xff00ff00)
                                                                        .overlaidWith (outline), 100));
    EXPECT_EQ (guitest::paintWith (*noBg, *box).getPixelAt (50, 19).getAlpha(), 255) << "outline covers the edge";
}

// Each look gets a new box, because the steps below clear the name, set properties and disable it.
TEST_F (NumberBoxLooks, NamedBoxesPutTheNameLeftAndTheValueRight)
{
    juce::SharedResourcePointer<ZuCLAF_PnameNumbBox> pname;
    juce::SharedResourcePointer<ZuCLAF_VecXyNumbBox> xy;

    for (const auto& [lookName, look] : { std::pair ("name box", (juce::LookAndFeel*) &pname.get()),
                                          std::pair ("XY box", (juce::LookAndFeel*) &xy.get()) })
    {
        // The expected ground differs by look, and the ink checks below measure against it.
        const auto fill = look == &xy.get() ? background : nameBoxFill;
        auto box = guitest::makeBox ("Drive", 102, 20, 0.0, 1.0, 0.0);
        colourBox (*box);
        box->setTextValueSuffix (" %");
        // With one decimal and the suffix, JUCE's own text for the value 0 is "0.0 %".
        box->setNumDecimalPlacesToDisplay (1);
        auto image = guitest::paintWith (*look, *box);

        EXPECT_TRUE (guitest::pixelIs (image, 50, 2, fill)) << lookName << ": its fill";
        EXPECT_TRUE (guitest::hasInk (image, { 12, 3, 25, 14 }, fill, 20)) << lookName << ": name at the left";
        EXPECT_TRUE (guitest::hasInk (image, { 65, 3, 25, 14 }, fill, 20)) << lookName << ": value at the right";
        // The gap in the middle proves that name and value are two separate texts at opposite
        // sides, not one centred string.
        EXPECT_FALSE (guitest::hasInk (image, { 45, 3, 10, 14 }, fill)) << lookName << ": nothing between";

        box->setName ({});
        image = guitest::paintWith (*look, *box);
        EXPECT_TRUE (guitest::hasInk (image, { 40, 3, 22, 14 }, fill, 20)) << lookName << ": unnamed, centred value";

        // A bar from the centre: the XY box's "dispbipolar" at 0.25 runs from 26 to 51.
        box->getProperties().set ("barflag", 1);
        box->getProperties().set ("dispbipolar", 1);
        box->setValue (0.25);
        image = guitest::paintWith (*look, *box);
        // The same properties and value give the two looks different bars: 26 to 51 in the XY box,
        // 1 to 26 in the name box. The columns tested are chosen to tell these apart.
        if (look == &xy.get())
        {
            EXPECT_TRUE (guitest::pixelIs (image, 30, 3, boxFill)) << "bar in the track colour";
            EXPECT_FALSE (guitest::pixelIs (image, 26, 3, boxFill)) << "with a bright outline";
            EXPECT_TRUE (guitest::pixelIs (image, 20, 3, fill)) << "nothing left of it";
        }
        else
        {
            EXPECT_TRUE (guitest::pixelIs (image, 10, 3, boxFill)) << "from the left, dispbipolar ignored";
        }

        box->setEnabled (false);
        image = guitest::paintWith (*look, *box);
        // The area is inset by 2 px on each side, so whatever is drawn along the box's edge does
        // not count as ink.
        EXPECT_FALSE (guitest::hasInk (image, { 2, 2, 98, 16 }, fill)) << lookName << ": disabled, no bar or text";
    }
}
