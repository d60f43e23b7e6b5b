/*
 * Checks that looks shared by many widgets keep no state from one widget to the next, and that odd
 * sizes, values and properties do not upset their drawing. The first test gets two contrasting
 * widgets from a factory and paints them in turn through one look, comparing the images pixel by
 * pixel. The second paints through a context that counts non-finite geometry, and also looks for
 * ink outside the widget's area. Both tests hold the shared looks for their whole duration,
 * because the tables they loop over store plain pointers.
 */
#include "../GuiTestFixture.h"
#include "FiniteGeometryContext.h"

#include "gui/lookandfeel/ZuCLAF_BubbleMenu.h"
#include "gui/lookandfeel/ZuCLAF_DecSlider.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_HoriSlider.h"
#include "gui/lookandfeel/ZuCLAF_InfoSvgLabel.h"
#include "gui/lookandfeel/ZuCLAF_MSlider.h"
#include "gui/lookandfeel/ZuCLAF_MenuLabel.h"
#include "gui/lookandfeel/ZuCLAF_MpenvDescrptLabel.h"
#include "gui/lookandfeel/ZuCLAF_RvrbDecSlider.h"
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_StrtEndSlider.h"
#include "gui/lookandfeel/ZuCLAF_TooltipLabel.h"
#include "gui/lookandfeel/ZuCLAF_ValDispLabel.h"
#include "gui/lookandfeel/ZuCLAF_VecUnitLabel.h"
#include "gui/lookandfeel/ZuCLAF_VerSlider.h"
#include "gui/lookandfeel/ZuCLAF_WaveLoaderLabel.h"
#include "gui/lookandfeel/ZuCLAF_WheelSlider.h"

#include <limits>

namespace
{
// Kept as a double so that it can go straight into a juce::var property.
const auto notANumber = std::numeric_limits<double>::quiet_NaN();

/** Two widgets of one kind that differ in value, size, colours and every property a look reads. */
struct Pair
{
    // Held as the base class so that one test loop can handle sliders, combo boxes and labels
    // alike.
    std::unique_ptr<juce::Component> a, b;
};

// Builds the pair for one style: 60 by 60 with value 0.3, and 50 by 40 with value 0.9. The style
// is a parameter because the looks are tested with different ones.
Pair sliders (juce::Slider::SliderStyle style)
{
    const auto make = [style] (double value, juce::Colour c, int isbi, int w, int h)
    {
        auto s = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
        // The names become "3" and "4", so a look that reads the name also sees two different
        // values.
        s->setName (juce::String (isbi + 3));
        s->setRange (0.0, 1.0);
        // A two-value slider takes its state from the minimum and maximum, so these are set
        // instead of the value: 0.06 to 0.3 for the first slider and 0.18 to 0.9 for the second.
        if (style == juce::Slider::TwoValueHorizontal)
            s->setMinAndMaxValues (0.2 * value, value, juce::dontSendNotification);
        else
            s->setValue (value, juce::dontSendNotification);
        s->getProperties().set ("isbi", isbi);
        for (const auto id : { juce::Slider::backgroundColourId, juce::Slider::thumbColourId,
                               juce::Slider::trackColourId, juce::Slider::rotarySliderOutlineColourId,
                               juce::Slider::textBoxTextColourId })
            s->setColour (id, c.withRotatedHue (0.1f * (float) id / 0x1001700));
        s->setSize (w, h);
        return s;
    };
    return { make (0.3, juce::Colour (0xff30a0e0), 0, 60, 60), make (0.9, juce::Colour (0xffe0a030), 1, 50, 40) };
}

// Both boxes are 24 high and differ in width, item text, colours and properties. Numeric item
// texts let the same pair serve the rating menu as well as the plain ones.
Pair boxes()
{
    const auto make = [] (const char* item, juce::Colour c, double fontsize, const char* bg, int w)
    {
        auto box = std::make_unique<juce::ComboBox>();
        box->addItem (item, 1);
        // The item has to be added first, as an id can only be selected once the list contains it.
        box->setSelectedId (1, juce::dontSendNotification);
        // The sizes 0.5 and 0.9 also drive the next properties: the arrow sizes become 0.25 and
        // 0.45, and the 0.6 threshold makes the first face Regular and the second Bold.
        box->getProperties().set ("fontsize", fontsize);
        box->getProperties().set ("arrowsize", fontsize / 2);
        box->getProperties().set ("bgcolor", bg);
        box->getProperties().set ("fontface", fontsize > 0.6 ? "Bold" : "Regular");
        // The hue shift grows with the colour id, so the roles within one box differ too: text is
        // shifted by 0, background by 0.05, outline by 0.1 and arrow by 0.2. A look that mixed up
        // two roles between draws would then show it.
        for (const auto id : { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                               juce::ComboBox::arrowColourId, juce::ComboBox::textColourId })
            box->setColour (id, c.withRotatedHue (0.05f * (float) (id - 0x1000a00) / 0x100));
        box->setSize (w, 24);
        return box;
    };
    return { make ("2", juce::Colour (0xff30a0e0), 0.5, "ff102030", 90),
             make ("4", juce::Colour (0xffe0a030), 0.9, "ff503010", 120) };
}

// Labels differ in component name, text, size and alignment as well as in their properties. A look
// that reads any of these has something to carry over by mistake.
Pair labels()
{
    const auto make = [] (const char* text, juce::Colour c, double fontsize, const char* bg, int w, int h)
    {
        auto label = std::make_unique<juce::Label> (juce::String ("name ") + text, text);
        label->getProperties().set ("fontsize", fontsize);
        label->getProperties().set ("bgcolor", bg);
        label->getProperties().set ("labeltext", juce::String (text) + " Hz");
        label->getProperties().set ("fontface", fontsize > 0.6 ? "Bold" : "Regular");
        label->setColour (juce::Label::backgroundColourId, c);
        // Derived from the background so that the text stands out in both labels.
        label->setColour (juce::Label::textColourId, c.contrasting (0.8f));
        label->setJustificationType (fontsize > 0.6 ? juce::Justification::centredRight
                                                    : juce::Justification::centredLeft);
        label->setSize (w, h);
        return label;
    };
    return { make ("12", juce::Colour (0xff30a0e0), 0.5, "ff102030", 90, 24),
             make ("345", juce::Colour (0xffe0a030), 0.9, "ff503010", 120, 30) };
}

// Paints the component with its children on black, which matters for a combo box because its text
// sits in a child label. Detaching the look afterwards leaves the component ready for the next
// draw.
juce::Image draw (juce::Component& c, juce::LookAndFeel& look)
{
    c.setLookAndFeel (&look);
    auto image = guitest::render (c.getWidth(), c.getHeight(), juce::Colours::black,
                                  [&c] (juce::Graphics& g) { c.paintEntireComponent (g, true); });
    c.setLookAndFeel (nullptr);
    return image;
}

// Exact comparison without tolerance: repeated drawing of an unchanged widget has to give
// identical pixels.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // Bounds are compared first, since the loop walks the size of the first image only and would
    // miss a larger second one.
    if (a.getBounds() != b.getBounds())
        return false;
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

struct LookCase
{
    const char* name;
    // Not owned; the shared pointers in the test body keep the look alive while the table is in
    // use.
    juce::LookAndFeel* look;
    // A factory, so each case starts with new widgets that no other look has touched.
    std::function<Pair()> widgets;
};

using SliderMenuLabelLooks = guitest::LookTest;
} // namespace

// Each look is one instance for every widget: drawing a widget with other properties in between
// must not change how the first one draws.
TEST_F (SliderMenuLabelLooks, OneSharedInstanceDrawsEachWidgetFromItsOwnState)
{
    juce::SharedResourcePointer<ZuCLAF_HoriSlider> hori;
    juce::SharedResourcePointer<ZuCLAF_DecSlider> dec;
    juce::SharedResourcePointer<ZuCLAF_RvrbDecSlider> rvrb;
    juce::SharedResourcePointer<ZuCLAF_VerSlider> ver;
    juce::SharedResourcePointer<ZuCLAF_StrtEndSlider> strtEnd;
    juce::SharedResourcePointer<ZuCLAF_WheelSlider> wheel;
    juce::SharedResourcePointer<ZuCLAF_MSlider> bars;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> flat;
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> star;
    juce::SharedResourcePointer<ZuCLAF_BubbleMenu> bubble;
    juce::SharedResourcePointer<ZuCLAF_MenuLabel> menu;
    juce::SharedResourcePointer<ZuCLAF_ValDispLabel> valDisp;
    juce::SharedResourcePointer<ZuCLAF_TooltipLabel> tooltip;
    juce::SharedResourcePointer<ZuCLAF_InfoSvgLabel> info;
    juce::SharedResourcePointer<ZuCLAF_WaveLoaderLabel> waveLoader;
    juce::SharedResourcePointer<ZuCLAF_MpenvDescrptLabel> mpenv;
    juce::SharedResourcePointer<ZuCLAF_VecUnitLabel> vecUnit;

    const auto linear = [] { return sliders (juce::Slider::LinearHorizontal); };
    const LookCase cases[] = {
        { "hori", &hori.get(), linear },
        { "dec", &dec.get(), linear },
        { "reverb dec", &rvrb.get(), linear },
        { "level", &ver.get(), [] { return sliders (juce::Slider::LinearVertical); } },
        { "start/end", &strtEnd.get(), [] { return sliders (juce::Slider::TwoValueHorizontal); } },
        { "wheel", &wheel.get(), [] { return sliders (juce::Slider::LinearBarVertical); } },
        { "bar", &bars.get(), [] { return sliders (juce::Slider::LinearBarVertical); } },
        { "flat menu", &flat.get(), boxes },
        { "rating menu", &star.get(), boxes },
        { "bubble menu", &bubble.get(), boxes },
        { "menu label", &menu.get(), labels },
        { "value display", &valDisp.get(), labels },
        { "tooltip", &tooltip.get(), labels },
        { "info icon", &info.get(), labels },
        { "wave loader", &waveLoader.get(), labels },
        { "envelope help", &mpenv.get(), labels },
        { "unit badge", &vecUnit.get(), labels },
    };

    for (const auto& c : cases)
    {
        // The order of draws is a, b, a, b. Each widget is thus painted again after the other one
        // has been through the same look, and anything the look remembered would show in the
        // second image.
        auto [a, b] = c.widgets();
        const auto first = draw (*a, *c.look);
        const auto other = draw (*b, *c.look);
        const auto again = draw (*a, *c.look);

        EXPECT_TRUE (sameImage (first, again)) << c.name;
        // Two blank images would also be equal, so the first one must contain something other than
        // black.
        EXPECT_TRUE (guitest::hasInk (first, first.getBounds(), juce::Colours::black, 10)) << c.name;
        EXPECT_TRUE (sameImage (other, draw (*b, *c.look))) << c.name;
    }
}

TEST_F (SliderMenuLabelLooks, BadSizesValuesAndPropertiesDrawNothingWrong)
{
    juce::SharedResourcePointer<ZuCLAF_HoriSlider> hori;
    juce::SharedResourcePointer<ZuCLAF_DecSlider> dec;
    juce::SharedResourcePointer<ZuCLAF_VerSlider> ver;
    juce::SharedResourcePointer<ZuCLAF_StrtEndSlider> strtEnd;
    juce::SharedResourcePointer<ZuCLAF_WheelSlider> wheel;
    juce::SharedResourcePointer<ZuCLAF_MSlider> bars;
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> flat;
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> star;
    juce::SharedResourcePointer<ZuCLAF_BubbleMenu> bubble;
    juce::SharedResourcePointer<ZuCLAF_MenuLabel> menu;
    juce::SharedResourcePointer<ZuCLAF_ValDispLabel> valDisp;
    juce::SharedResourcePointer<ZuCLAF_TooltipLabel> tooltip;
    juce::SharedResourcePointer<ZuCLAF_InfoSvgLabel> info;
    juce::SharedResourcePointer<ZuCLAF_WaveLoaderLabel> waveLoader;
    juce::SharedResourcePointer<ZuCLAF_MpenvDescrptLabel> mpenv;
    juce::SharedResourcePointer<ZuCLAF_VecUnitLabel> vecUnit;

    struct Size { int w, h; };
    // Covers empty, single-pixel, zero width with a real height, too small for any inset, and an
    // ordinary size for comparison.
    const Size sizes[] = { { 0, 0 }, { 1, 1 }, { 0, 20 }, { 3, 2 }, { 40, 20 } };
    // The text "many" converts to 0 as a number, while the others reach the look as NaN, negative,
    // huge or infinite values.
    const juce::var badNumbers[] = { notANumber, -1.0, 1.0e30, "many", std::numeric_limits<double>::infinity() };

    // Runs one paint call in an area placed at (4, 4) of an 80 by 40 image. The largest size, 40
    // by 20, ends at (44, 24), so black pixels surround the area on every side.
    const auto check = [] (const juce::String& what, int w, int h, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, 80, 40, true);
        guitest::FiniteGeometryContext context (image);
        {
            juce::Graphics g (context);
            // The fill comes before the clip so that the whole image is black, the colour against
            // which ink is counted below.
            g.fillAll (juce::Colours::black);
            g.reduceClipRegion ({ 4, 4, juce::jmax (0, w), juce::jmax (0, h) });
            g.setOrigin ({ 4, 4 });
            paint (g);
        }
        EXPECT_EQ (context.nonFinite, 0) << what;
        // Ink in the whole image minus ink inside the area leaves the ink outside, which must be
        // zero.
        EXPECT_EQ (guitest::inkCount (image, image.getBounds(), juce::Colours::black)
                       - guitest::inkCount (image, { 4, 4, juce::jmax (0, w), juce::jmax (0, h) }, juce::Colours::black),
                   0) << what << ": ink outside";
    };

    juce::LookAndFeel* sliderLooks[] = { &hori.get(), &dec.get(), &ver.get(), &strtEnd.get(), &wheel.get(), &bars.get() };
    juce::LookAndFeel* boxLooks[] = { &flat.get(), &star.get(), &bubble.get() };
    juce::LookAndFeel* labelLooks[] = { &menu.get(), &valDisp.get(), &tooltip.get(), &info.get(),
                                        &waveLoader.get(), &mpenv.get(), &vecUnit.get() };

    for (const auto& size : sizes)
        for (const auto& bad : badNumbers)
        {
            const auto what = juce::String (size.w) + " x " + juce::String (size.h) + ", " + bad.toString();

            // The slider only supplies the name, the property and the colours; the positions are
            // passed to the look directly, so values that a real slider would limit can get
            // through.
            juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
            slider.setSize (size.w, size.h);
            slider.getProperties().set ("isbi", bad);
            slider.setName ("8");
            // Each look gets the bad value itself as position, then -50 and 500, which lie beyond
            // both ends of even the 40 by 20 size.
            for (auto* look : sliderLooks)
                for (const auto pos : { (float) (double) bad, -50.0f, 500.0f })
                    check (what, size.w, size.h, [&] (juce::Graphics& g)
                    {
                        look->drawLinearSlider (g, 0, 0, size.w, size.h, pos, pos, -pos,
                                                juce::Slider::LinearBarVertical, slider);
                        // An inset of 2 on each side turns 40 by 20 into 36 by 16, but 3 by 2 into
                        // -1 by -2, so the looks also meet negative sizes.
                        look->drawLinearSlider (g, 2, 2, size.w - 4, size.h - 4, pos, pos, pos,
                                                juce::Slider::LinearHorizontal, slider);
                    });

            for (auto* look : boxLooks)
            {
                juce::ComboBox box;
                box.addItem ("3", 1);
                box.setSelectedId (1, juce::dontSendNotification);
                box.getProperties().set ("fontsize", bad);
                box.getProperties().set ("arrowsize", bad);
                box.setLookAndFeel (look);
                // Resizing lays out the box's text through its look, so the size is set after the
                // look and the bad properties are in place.
                box.setSize (size.w, size.h);
                check (what, size.w, size.h, [&] (juce::Graphics& g) { box.paintEntireComponent (g, true); });
                check (what, size.w, size.h, [&] (juce::Graphics& g)
                {
                    // Calls the look directly with a highlighted item whose text is the bad value,
                    // then with a separator that has no text, both in an area that may be empty.
                    look->drawPopupMenuItem (g, { 0, 0, size.w, size.h }, false, true, true, false, false,
                                             bad.toString(), {}, nullptr, nullptr);
                    look->drawPopupMenuItem (g, { 0, 0, size.w, size.h }, true, true, false, false, false,
                                             {}, {}, nullptr, nullptr);
                });
                box.setLookAndFeel (nullptr);
            }

            for (auto* look : labelLooks)
            {
                juce::Label label ("Cutoff", "1250 Hz");
                label.getProperties().set ("fontsize", bad);
                // The bad value takes the place of the hex colour string that the well-formed
                // labels carry in this property.
                label.getProperties().set ("bgcolor", bad);
                label.setSize (size.w, size.h);
                // Calls drawLabel directly, so the label never has to be attached to the look or
                // detached again.
                check (what, size.w, size.h, [&] (juce::Graphics& g) { look->drawLabel (g, label); });
            }
        }
}
