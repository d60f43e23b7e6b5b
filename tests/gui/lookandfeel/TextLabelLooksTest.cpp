/*
 * Draws labels through four label looks and judges the resulting pixels. The standard look is
 * compared with a reference image built here from the same font and text steps, and that reference
 * is also shown to differ when face or size is wrong. The other looks are checked at chosen
 * pixels, by the ink they leave, or against another snapshot. The last test bypasses the snapshots
 * and calls the looks directly in a clipped context, with sizes and properties that could upset
 * their arithmetic.
 */
#include "../GuiTestFixture.h"
#include "FiniteGeometryContext.h"

#include "gui/lookandfeel/ZuCLAF_Label.h"
#include "gui/lookandfeel/ZuCLAF_LabelNoBg.h"
#include "gui/lookandfeel/ZuCLAF_MacroLabel.h"
#include "gui/lookandfeel/ZuCLAF_NumbLabel.h"

#include <limits>

namespace
{
// Opaque and far from the text colour, so it can serve as the "no ink" reference when text pixels
// are looked for.
const juce::Colour labelBackground (0xff203040);
const juce::Colour labelText (0xfff0f0f0);

// Colours are set on the label itself, which in JUCE takes precedence over the look's colour
// table, so the expected pixels don't depend on defaults. The caller owns the label and may add
// properties before drawing it.
std::unique_ptr<juce::Label> makeLabel (const juce::String& text, int w, int h,
                                        juce::Justification justification = juce::Justification::centred)
{
    auto label = std::make_unique<juce::Label> ("label", text);
    label->setSize (w, h);
    label->setJustificationType (justification);
    label->setColour (juce::Label::backgroundColourId, labelBackground);
    label->setColour (juce::Label::textColourId, labelText);
    return label;
}

// Counts over the size of the first image only, so both are expected to be equally large. The
// small default tolerance absorbs rounding in blending, not a shifted edge.
int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 2)
{
    auto n = 0;
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (! guitest::sameColour (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++n;
    return n;
}

/** What the standard label must look like: its background, then the text in the face at
    heightFactor of the label's height, as a filled path over the whole label. */
juce::Image expectedLabel (ZuCLAF_Base& look, const juce::String& text, int w, int h,
                           const juce::String& face, float heightFactor,
                           juce::Justification justification)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (labelBackground);

    // The 10 px height and the bold flag serve only the typeface lookup. The drawn size comes from
    // withHeight afterwards: 0.6 of a 30 px label is 18 px.
    const auto font = juce::Font (look.getTypefaceForFont (juce::Font (face, 10.0f, juce::Font::bold)))
                          .withHeight (heightFactor * (float) h);
    juce::GlyphArrangement glyphs;
    // One line at most, squeezed horizontally to no less than half its width. Other limits could
    // place or shape long text differently from the look.
    glyphs.addFittedText (font, text, 0.0f, 0.0f, (float) w, (float) h, justification, 1, 0.5f);
    juce::Path path;
    // Filling outlines and drawing glyphs can give different edge pixels, and the tests ask for
    // zero differences, so the reference has to take the path route.
    glyphs.createPath (path);
    g.setColour (labelText);
    g.fillPath (path);
    return image;
}

using TextLabelLooks = guitest::LookTest;
} // namespace

TEST_F (TextLabelLooks, StandardLabelWithoutPropertiesDrawsMediumAtSixTenthsOfItsHeight)
{
    juce::SharedResourcePointer<ZuCLAF_Label> look;

    // The three values cover centre, left and right horizontally, and centre and bottom
    // vertically, so an ignored justification would show.
    for (const auto flags : { juce::Justification::centred, juce::Justification::centredLeft,
                              juce::Justification::bottomRight })
    {
        const juce::Justification justification (flags);
        auto label = makeLabel ("Resonance", 160, 30, justification);
        const auto image = guitest::snapshot (*label, &look.get());
        const auto what = "justification " + juce::String (flags);

        EXPECT_TRUE (guitest::pixelIs (image, 0, 0, labelBackground)) << what;
        // Needed beside the comparison, since two images without any text would also match each
        // other.
        EXPECT_TRUE (guitest::hasInk (image, image.getBounds(), labelBackground, 100)) << what;
        EXPECT_EQ (differingPixels (image, expectedLabel (*look, "Resonance", 160, 30, "Medium", 0.6f,
                                                          justification)), 0) << what;

        // The comparison tells faces, sizes and placements apart.
        EXPECT_GT (differingPixels (image, expectedLabel (*look, "Resonance", 160, 30, "Regular", 0.6f,
                                                          justification)), 20) << what;
        // Here the reference is 15 px high instead of 18. Requiring more than 20 differing pixels
        // proves that the zero above is not due to a comparison that is too lenient.
        EXPECT_GT (differingPixels (image, expectedLabel (*look, "Resonance", 160, 30, "Medium", 0.5f,
                                                          justification)), 20) << what;
    }
}

TEST_F (TextLabelLooks, StandardLabelFollowsItsFaceAndSizeProperties)
{
    juce::SharedResourcePointer<ZuCLAF_Label> look;
    auto label = makeLabel ("Attack", 120, 24);
    label->getProperties().set ("fontface", "Bold");
    label->getProperties().set ("fontsize", "0.8");   // stored as text, read alike

    // The expected text height is 0.8 x 24 = 19.2 px.
    EXPECT_EQ (differingPixels (guitest::snapshot (*label, &look.get()),
                                expectedLabel (*look, "Attack", 120, 24, "Bold", 0.8f,
                                               juce::Justification::centred)), 0);
}

TEST_F (TextLabelLooks, PanelWithoutColourIsOpaqueBlackWithTopLeftAndBottomRightRounded)
{
    juce::SharedResourcePointer<ZuCLAF_Label> look;
    const auto black = juce::Colour (0xff000000);

    // No text, so the pixels below can only come from the panel or from the label background
    // behind it.
    auto empty = makeLabel ({}, 100, 20);
    // An integer switches the panel on here and a boolean does so further down. Both forms have to
    // work.
    empty->getProperties().set ("bgpanel", 1);
    const auto panel = guitest::snapshot (*empty, &look.get());

    EXPECT_TRUE (guitest::pixelIs (panel, 50, 10, black)) << "the panel fills the label";
    EXPECT_TRUE (guitest::pixelIs (panel, 99, 0, black)) << "top-right corner stays square";
    EXPECT_TRUE (guitest::pixelIs (panel, 0, 19, black)) << "bottom-left corner stays square";
    // The wider tolerance makes this stricter: a corner pixel that is only slightly off black
    // still counts as black and fails.
    EXPECT_FALSE (guitest::sameColour (panel.getPixelAt (0, 0), black, 8)) << "top-left is rounded";
    EXPECT_FALSE (guitest::sameColour (panel.getPixelAt (99, 19), black, 8)) << "bottom-right is rounded";
    // An exact match is possible because both corners lie over the same background and their
    // curves mirror each other.
    EXPECT_EQ (panel.getPixelAt (0, 0), panel.getPixelAt (99, 19)) << "both rounded alike";

    // The text goes over the panel.
    auto withText = makeLabel ("Drive", 100, 20);
    withText->getProperties().set ("bgpanel", true);
    // Black is the reference, so the panel itself is not ink. The region leaves out 20 px at
    // either end, which keeps the rounded corners from being counted as text.
    EXPECT_TRUE (guitest::hasInk (guitest::snapshot (*withText, &look.get()), { 20, 0, 60, 20 }, black, 30));

    // A colour text without a hex digit makes the panel disappear.
    auto invisible = makeLabel ({}, 100, 20);
    invisible->getProperties().set ("bgpanel", 1);
    invisible->getProperties().set ("bgpanelcolor", "xyz");
    // The top-right corner is a good probe because it is square: a visible panel would cover it
    // completely, so label background there means that no panel was painted.
    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (*invisible, &look.get()), 99, 0, labelBackground));
}

TEST_F (TextLabelLooks, LabelWithoutBackgroundLetsTheParentShowThrough)
{
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> noBg;
    juce::SharedResourcePointer<ZuCLAF_Label> standard;

    auto label = makeLabel ("Glide", 100, 20);
    const auto image = guitest::snapshot (*label, &noBg.get());

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "its background colour is not painted";
    EXPECT_TRUE (guitest::hasInk (image, image.getBounds(), juce::Colours::transparentBlack, 30));

    // The first image was taken before this change and stays as it was. With nothing to paint
    // behind the text, the standard look must now produce the same pixels.
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    EXPECT_EQ (differingPixels (image, guitest::snapshot (*label, &standard.get())), 0)
        << "the same as the standard label with a transparent background";

    label->getProperties().set ("bgpanel", 1);
    label->getProperties().set ("bgpanelcolor", "ff336699");
    // The colour text has alpha first, so ff336699 is opaque. The square top-right corner shows it
    // unblended.
    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (*label, &noBg.get()), 99, 0, juce::Colour (0xff336699)))
        << "the panel shape is still drawn";
}

TEST_F (TextLabelLooks, NumberLabelDrawsItsTextInARingOnItsFill)
{
    juce::SharedResourcePointer<ZuCLAF_NumbLabel> look;
    const juce::Colour ring (0xffff8000);

    auto label = makeLabel ("3", 24, 24);
    // In this look the label's background colour paints the ring, while the area behind it takes
    // its colour from the "bgcolor" property. Swapping the two would turn the corner pixels
    // orange.
    label->setColour (juce::Label::backgroundColourId, ring);
    const auto image = guitest::snapshot (*label, &look.get());

    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colour (0xff202020))) << "default fill";
    EXPECT_TRUE (guitest::pixelIs (image, 23, 23, juce::Colour (0xff202020)));

    // The ring runs through (1, 1, 22, 22) one pixel thick: half of the pixels at its top, bottom
    // and sides, none inside it near the edge.
    for (const auto& p : { juce::Point<int> (12, 1), { 12, 22 }, { 1, 12 }, { 22, 12 } })
    {
        const auto c = image.getPixelAt (p.x, p.y);
        // Half coverage mixes red 0xff with the fill's 0x20 to about 0x8f, so 0x70 leaves some
        // room and plain fill fails. The blue limit rules out the light text colour, which would
        // also pass on red.
        EXPECT_GT (c.getRed(), 0x70) << "ring at " << p.toString();
        EXPECT_LT (c.getBlue(), 0x30) << "ring at " << p.toString();
    }
    EXPECT_TRUE (guitest::pixelIs (image, 4, 6, juce::Colour (0xff202020))) << "inside the ring";

    // The region stays away from the outermost pixels, so the ring cannot stand in for missing
    // text.
    EXPECT_TRUE (guitest::hasInk (image, { 6, 3, 12, 18 }, juce::Colour (0xff202020), 20)) << "the text";

    label->getProperties().set ("bgcolor", "ff405060");
    EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (*label, &look.get()), 0, 0, juce::Colour (0xff405060)));
    label->getProperties().set ("bgcolor", "");
    EXPECT_EQ (guitest::snapshot (*label, &look.get()).getPixelAt (0, 0).getAlpha(), 0)
        << "a colour without hex digits leaves the background unpainted";
}

TEST_F (TextLabelLooks, MacroLabelDrawsAGreyFrameAndCentredMediumText)
{
    juce::SharedResourcePointer<ZuCLAF_MacroLabel> look;

    // Left justification is chosen on purpose: if the look followed it, the margins compared below
    // would differ clearly.
    auto label = makeLabel ("Macro 1", 100, 20, juce::Justification::centredLeft);
    const auto image = guitest::snapshot (*label, &look.get());

    // A half-pixel line through the middle of the outer pixels, over nothing.
    for (const auto& p : { juce::Point<int> (50, 0), { 50, 19 }, { 0, 10 }, { 99, 10 } })
    {
        const auto c = image.getPixelAt (p.x, p.y);
        // Half of 255 is about 128. The colour read back is no longer multiplied by alpha, so red
        // shows the grey itself, near 0x80, with a few steps lost to rounding. The points sit
        // mid-side, where only one edge of the frame contributes.
        EXPECT_NEAR (c.getAlpha(), 128, 40) << "frame at " << p.toString();
        EXPECT_NEAR (c.getRed(), 0x80, 6) << "frame at " << p.toString();
        EXPECT_EQ (c.getRed(), c.getBlue()) << "grey at " << p.toString();
    }
    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0) << "nothing is filled";

    // Centred whatever the label's justification.
    const auto text = guitest::inkBounds (image.getClippedImage ({ 2, 2, 96, 16 }),
                                          juce::Colours::transparentBlack);
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getX(), 96 - text.getRight(), 2) << text.toString();

    // Always "Medium": its face property is not read.
    label->getProperties().set ("fontface", "Bold");
    EXPECT_EQ (differingPixels (image, guitest::snapshot (*label, &look.get())), 0);

    label->getProperties().set ("fontsize", 0.9);
    // The bold face is still set here, but it was just shown to have no effect, so the difference
    // comes from the size alone.
    EXPECT_GT (differingPixels (image, guitest::snapshot (*label, &look.get())), 20)
        << "its size property is";
}

TEST_F (TextLabelLooks, BadPropertiesAndTinyLabelsDrawNothingWrong)
{
    juce::SharedResourcePointer<ZuCLAF_Label> standard;
    juce::SharedResourcePointer<ZuCLAF_LabelNoBg> noBg;
    juce::SharedResourcePointer<ZuCLAF_NumbLabel> numb;
    juce::SharedResourcePointer<ZuCLAF_MacroLabel> macro;

    // The raw pointers borrow from the shared pointers above, which have to stay in scope for as
    // long as this table is used.
    const std::pair<const char*, juce::LookAndFeel*> looks[] = {
        { "standard", &standard.get() }, { "no background", &noBg.get() },
        { "number", &numb.get() }, { "macro", &macro.get() },
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct BadCase
    {
        const char* what;
        int w, h;
        // A void value means that the property is left unset, so the look's default applies. It is
        // different from a value that is present but unusable.
        juce::var fontsize, colour;
    };

    const BadCase cases[] = {
        { "zero-sized label", 0, 0, {}, {} },
        { "zero width", 0, 20, {}, {} },
        { "one pixel", 1, 1, {}, {} },
        { "three pixels high", 40, 3, {}, {} },
        { "size text is no number", 60, 20, "large", "not hex" },
        { "NaN size", 60, 20, nan, {} },
        { "negative size", 60, 20, -1.0, {} },
        { "huge size", 60, 20, 1.0e30, "0x" },
        { "infinite size", 60, 20, std::numeric_limits<double>::infinity(), {} },
    };

    const auto background = juce::Colours::black;

    for (const auto& [lookName, look] : looks)
    {
        for (const auto& c : cases)
        {
            auto label = makeLabel ("Amount", c.w, c.h);
            // Switches the panel on in all cases, so the panel shape has to cope with the tiny
            // sizes as well as the text.
            label->getProperties().set ("bgpanel", 1);
            if (! c.fontsize.isVoid())
                label->getProperties().set ("fontsize", c.fontsize);
            if (! c.colour.isVoid())
            {
                // The colour goes under both names because the number look reads the first and the
                // panel the second. One row thus reaches either kind of look.
                label->getProperties().set ("bgcolor", c.colour);
                label->getProperties().set ("bgpanelcolor", c.colour);
            }

            // The label sits at (4, 4) of a larger image: nothing may land outside it.
            juce::Image image (juce::Image::ARGB, 80, 30, true);
            guitest::FiniteGeometryContext context (image);
            {
                juce::Graphics g (context);
                // Filled before clipping, so the whole image starts at the reference colour and
                // any change outside the label can be counted.
                g.fillAll (background);
                // The clip has to come before the origin moves. In the other order, (4, 4) would
                // be relative to the new origin and the clip would start at (8, 8).
                g.reduceClipRegion ({ 4, 4, c.w, c.h });
                g.setOrigin ({ 4, 4 });
                // Called directly so that all drawing passes through the checking context,
                // including for labels without any area.
                look->drawLabel (g, *label);
            }

            const auto what = juce::String (lookName) + ": " + c.what;
            EXPECT_EQ (context.nonFinite, 0) << what;

            // Ink in the whole image minus ink inside the label leaves what landed outside. The
            // largest label ends at (64, 24), within the 80 x 30 image, so there is a margin on
            // all four sides. For a zero-sized label the inner count is zero and any ink at all is
            // an error.
            const auto outside = guitest::inkCount (image, image.getBounds(), background)
                               - guitest::inkCount (image, { 4, 4, c.w, c.h }, background);
            EXPECT_EQ (outside, 0) << what;
        }
    }
}
