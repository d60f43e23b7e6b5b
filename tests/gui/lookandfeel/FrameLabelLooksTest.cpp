/*
 * Paints labels with each of the frame's label looks and checks the result by single pixels, by
 * the bounds of the ink or by comparing whole images. The geometry test calls the looks' layout
 * functions directly and draws nothing. The others build a label with makeLabel and hand it to
 * paint, which attaches the look just for that one rendering, so a label can be changed and
 * painted again for comparison.
 */
#include "../GuiTestFixture.h"

#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_InfoSvgLabel.h"
#include "gui/lookandfeel/ZuCLAF_MenuLabel.h"
#include "gui/lookandfeel/ZuCLAF_MpenvDescrptLabel.h"
#include "gui/lookandfeel/ZuCLAF_TooltipLabel.h"
#include "gui/lookandfeel/ZuCLAF_ValDispLabel.h"
#include "gui/lookandfeel/ZuCLAF_VecUnitLabel.h"
#include "gui/lookandfeel/ZuCLAF_WaveLoaderLabel.h"

namespace
{
const juce::Colour labelBackground (0xff000000);
const juce::Colour labelText (0xff72bff3);
// Painted behind the label and different from its background, so a pixel of this colour proves
// that the look drew nothing there.
const juce::Colour panel (0xff400040);

// The name is more than an identifier here: the value display draws it as the left-hand text.
// Colours are set on the label itself, and tests override them where a look treats them
// differently.
std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text, int w, int h,
                                        juce::Justification justification = juce::Justification::centredLeft)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setSize (w, h);
    label->setJustificationType (justification);
    label->setColour (juce::Label::backgroundColourId, labelBackground);
    label->setColour (juce::Label::textColourId, labelText);
    return label;
}

juce::Image paint (juce::Label& label, juce::LookAndFeel& look)
{
    label.setLookAndFeel (&look);
    auto image = guitest::render (label.getWidth(), label.getHeight(), panel, [&] (juce::Graphics& g)
                                  { label.paintEntireComponent (g, true); });
    // Detaching keeps the label free for the next paint, with this look or another.
    label.setLookAndFeel (nullptr);
    return image;
}

// Compares exactly, with no tolerance, so both images have to come from the same renderer. The
// loops cover a's size, so b needs the same size for a full comparison.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

using FrameLabelLooks = guitest::LookTest;
} // namespace

TEST (FrameLabelGeometry, ValueDisplayInsetAndTextArea)
{
    struct Case { int width, inset; };
    // Narrow labels share an inset of 3. The neighbours 105 and 106, then 131 and 132, pin the
    // widths at which it steps up to 4 and to 5.
    for (const auto& c : { Case { 20, 3 }, Case { 105, 3 }, Case { 106, 4 }, Case { 131, 4 },
                           Case { 132, 5 }, Case { 172, 6 } })
        EXPECT_EQ (ZuCLAF_ValDispLabel::sideInset (c.width), c.inset) << c.width;

    // An inset of 6 on both sides leaves 172 - 12 = 160, and one pixel above and below leaves 14
    // of the 16.
    EXPECT_EQ (ZuCLAF_ValDispLabel::textArea (172, 16), juce::Rectangle<float> (6.0f, 1.0f, 160.0f, 14.0f));
    EXPECT_TRUE (ZuCLAF_ValDispLabel::textArea (6, 16).isEmpty());

    using Lines = std::pair<juce::Rectangle<int>, juce::Rectangle<int>>;
    // The two lines always add up to the label's height. An odd pixel goes to the upper one: 21
    // splits into 11 and 10, and 1 into 1 and 0.
    EXPECT_EQ (ZuCLAF_MpenvDescrptLabel::lines (200, 20), Lines ({ 0, 0, 200, 10 }, { 0, 10, 200, 10 }));
    EXPECT_EQ (ZuCLAF_MpenvDescrptLabel::lines (200, 21), Lines ({ 0, 0, 200, 11 }, { 0, 11, 200, 10 }));
    EXPECT_EQ (ZuCLAF_MpenvDescrptLabel::lines (200, 1), Lines ({ 0, 0, 200, 1 }, { 0, 1, 200, 0 }));
}

TEST_F (FrameLabelLooks, ValueDisplayShowsNameLeftAndValueRightInsideItsInset)
{
    juce::SharedResourcePointer<ZuCLAF_ValDispLabel> look;
    // The colour the overlay gives when its translucent white is blended onto the label's
    // background.
    const auto overlay = labelBackground.overlaidWith (juce::Colour (0x23ffffff));

    // Whatever the label's justification.
    for (const auto flags : { juce::Justification::centred, juce::Justification::right })
    {
        auto label = makeLabel ("Cutoff", "1250.0 Hz", 172, 16, juce::Justification (flags));
        const auto image = paint (*label, *look);
        EXPECT_TRUE (guitest::pixelIs (image, 0, 0, labelBackground)) << "background";
        EXPECT_TRUE (guitest::pixelIs (image, 3, 8, overlay)) << "overlay inside the inset";
        EXPECT_TRUE (guitest::pixelIs (image, 168, 8, overlay));

        // The clip cuts away the border, which would count as ink against the overlay colour.
        // Bounds found in the clipped image start at its own corner, so (2, 2) is added to get
        // back to label coordinates.
        const auto ink = guitest::inkBounds (image.getClippedImage ({ 2, 2, 168, 12 }), overlay, 24) + juce::Point<int> (2, 2);
        // The text area runs from 6 to 172 - 6 = 166. Ink may not pass either end, and may fall
        // short by 2 pixels for the blank space at a glyph's side.
        EXPECT_GE (ink.getX(), 6) << ink.toString();
        EXPECT_LE (ink.getX(), 8) << "the name starts at the inset";
        EXPECT_GE (166, ink.getRight()) << ink.toString();
        EXPECT_LE (164, ink.getRight()) << "the value ends at the inset";
        EXPECT_FALSE (guitest::hasInk (image, { 70, 2, 30, 12 }, overlay)) << "nothing in between";
    }

    // Too narrow for text: overlay and outline only.
    auto narrow = makeLabel ("Cutoff", "1250.0 Hz", 6, 16);
    // With 6 pixels of width no text area remains, so the two middle columns must show the plain
    // overlay.
    const auto tiny = paint (*narrow, *look);
    EXPECT_TRUE (guitest::pixelIs (tiny, 2, 8, overlay));
    EXPECT_TRUE (guitest::pixelIs (tiny, 3, 8, overlay));
}

TEST_F (FrameLabelLooks, EnvelopeHelpShowsItsTwoFixedLines)
{
    juce::SharedResourcePointer<ZuCLAF_MpenvDescrptLabel> look;

    auto label = makeLabel ({}, "whatever it holds", 300, 30);
    const auto image = paint (*label, *look);
    // Changing the text and painting again must give the identical picture.
    label->setText ("something else", juce::dontSendNotification);
    EXPECT_TRUE (sameImage (image, paint (*label, *look))) << "the label's text is not drawn";

    // Each line as the look must draw it: "Medium" at 0.6 of the upper line, one line each.
    const auto expected = guitest::render (300, 30, panel, [&] (juce::Graphics& g)
    {
        g.fillAll (labelBackground);
        // The label's 30 pixels split into two lines of 15, so the font height is 0.6 x 15 = 9 for
        // both.
        const auto font = WidgetLookFrame::font (*look, "Medium", 0.6f * 15.0f);
        WidgetLookFrame::drawFittedText (g, "(Right) click a blank = adds a break point", { 0, 0, 300, 15 },
                                         font, labelText, juce::Justification::centredLeft, 0.5f);
        WidgetLookFrame::drawFittedText (g, "Right click a control point = break > curve > delete",
                                         { 0, 15, 300, 15 }, font, labelText,
                                         juce::Justification::centredLeft, 0.5f);
    });
    EXPECT_TRUE (sameImage (image, expected));
    // Guards the comparison above: two pictures that both lack the text would also be equal.
    EXPECT_TRUE (guitest::hasInk (image, { 0, 0, 300, 15 }, labelBackground, 50));
    EXPECT_TRUE (guitest::hasInk (image, { 0, 15, 300, 15 }, labelBackground, 50));
}

TEST_F (FrameLabelLooks, InfoIconTakesTheTextColourAndIgnoresEverythingElse)
{
    juce::SharedResourcePointer<ZuCLAF_InfoSvgLabel> look;
    const juce::Colour grey (0xffafafaf);

    auto label = makeLabel ({}, "ignored", 40, 20);
    label->setColour (juce::Label::textColourId, grey);
    const auto image = paint (*label, *look);

    // The icon fits the 18 x 18 square centred in the 38 x 18 area: x 11 to 29.
    const auto ink = guitest::inkBounds (image, panel);
    // One pixel of leeway at each side covers the soft edge of the icon.
    EXPECT_NEAR (ink.getX(), 11, 1) << ink.toString();
    EXPECT_NEAR (ink.getRight(), 29, 1) << ink.toString();
    EXPECT_TRUE (guitest::pixelIs (image, 13, 10, panel.overlaidWith (grey.withAlpha (0.9f)), 3))
        << "the disc in the text colour at alpha 0.9";
    EXPECT_TRUE (guitest::pixelIs (image, 2, 10, panel)) << "no background";

    // Text, background and justification all change at once, and none of them may alter a pixel.
    label->setText ("other", juce::dontSendNotification);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::red);
    label->setJustificationType (juce::Justification::topLeft);
    EXPECT_TRUE (sameImage (image, paint (*label, *look)));

    // The icon area keeps 1 pixel free on each side, so a label 2 pixels wide leaves it no width
    // and nothing is drawn.
    auto tiny = makeLabel ({}, {}, 2, 20);
    EXPECT_FALSE (guitest::hasInk (paint (*tiny, *look), { 0, 0, 2, 20 }, panel));
}

TEST_F (FrameLabelLooks, CaptionTooltipRowAndBadgeLabels)
{
    // Menu caption: an empty text leaves only the rounded box.
    juce::SharedResourcePointer<ZuCLAF_MenuLabel> menu;
    auto caption = makeLabel ({}, {}, 100, 18);
    caption->setColour (juce::Label::backgroundColourId, juce::Colour (0xff303840));
    const auto box = paint (*caption, *menu);
    EXPECT_TRUE (guitest::pixelIs (box, 50, 9, juce::Colour (0xff303840)));
    EXPECT_FALSE (guitest::sameColour (box.getPixelAt (0, 0), juce::Colour (0xff303840), 8)) << "rounded";
    caption->setText ("PRODUCT", juce::dontSendNotification);
    EXPECT_TRUE (guitest::hasInk (paint (*caption, *menu), { 0, 0, 60, 18 }, juce::Colour (0xff303840), 30));

    // Tooltip: no background even when one is set, text at alpha 0.7.
    juce::SharedResourcePointer<ZuCLAF_TooltipLabel> tooltip;
    auto tip = makeLabel ({}, "Cut-off", 200, 20);
    tip->setColour (juce::Label::backgroundColourId, juce::Colours::red);
    tip->setColour (juce::Label::textColourId, juce::Colours::white);
    const auto tipImage = paint (*tip, *tooltip);
    // Far right of the short text, the panel shows through although a red background is set.
    EXPECT_TRUE (guitest::pixelIs (tipImage, 190, 10, panel));
    auto whitest = 0;
    for (auto y = 0; y < 20; ++y)
        for (auto x = 0; x < 60; ++x)
            whitest = juce::jmax (whitest, (int) tipImage.getPixelAt (x, y).getGreen());
    // The panel has no green at all, so the peak green comes from the text alone: white at alpha
    // 0.7 gives about 178.
    EXPECT_NEAR (whitest, panel.overlaidWith (juce::Colours::white.withAlpha (0.7f)).getGreen(), 3);

    // Wave-loader row: caption only without "labeltext", the value at the right with it.
    juce::SharedResourcePointer<ZuCLAF_WaveLoaderLabel> row;
    auto info = makeLabel ({}, "Sample Rate", 200, 18);
    // The caption stays on the left, so the right-hand 80 pixels are blank until the property
    // supplies a value.
    EXPECT_FALSE (guitest::hasInk (paint (*info, *row), { 120, 0, 80, 18 }, labelBackground));
    info->getProperties().set ("labeltext", "44100 Hz");
    EXPECT_TRUE (guitest::hasInk (paint (*info, *row), { 120, 0, 80, 18 }, labelBackground, 20));

    // Badge: defaults square 0xff202020, ellipse in the background colour, text over it.
    juce::SharedResourcePointer<ZuCLAF_VecUnitLabel> badge;
    auto unit = makeLabel ({}, "3", 24, 24, juce::Justification::centred);
    unit->setColour (juce::Label::backgroundColourId, juce::Colour (0xff72bff3));
    unit->setColour (juce::Label::textColourId, juce::Colour (0xff262626));
    const auto unitImage = paint (*unit, *badge);
    // The corner lies outside the ellipse and so shows the square; the next sample, at x = 4, is
    // inside the ellipse but left of the digit.
    EXPECT_TRUE (guitest::pixelIs (unitImage, 0, 0, juce::Colour (0xff202020)));
    EXPECT_TRUE (guitest::pixelIs (unitImage, 4, 12, juce::Colour (0xff72bff3)));
    EXPECT_TRUE (guitest::hasInk (unitImage, { 8, 4, 8, 16 }, juce::Colour (0xff72bff3), 10));
    unit->getProperties().set ("bgcolor", "none");
    EXPECT_TRUE (guitest::pixelIs (paint (*unit, *badge), 0, 0, panel)) << "no hex digit, no square";
}
