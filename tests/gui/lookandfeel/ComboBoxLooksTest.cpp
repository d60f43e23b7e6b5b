/*
 * Draws combo boxes and popup menu rows off screen with the flat, star-rating and bubble looks,
 * then checks label layout and single pixels. Each box test builds its box with makeBox, which
 * attaches the look and sizes the box, reads the layout from the label that labelOf finds, and
 * paints the whole component over a known background. The rating tests count filled stars by
 * sampling the cells that the look itself computes. Menu rows are drawn straight through the look,
 * without opening a menu.
 */
#include "../GuiTestFixture.h"

#include "gui/lookandfeel/WidgetLookFrame.h"
#include "gui/lookandfeel/ZuCLAF_BubbleMenu.h"
#include "gui/lookandfeel/ZuCLAF_FlatMenu.h"
#include "gui/lookandfeel/ZuCLAF_StarFlatMenu.h"

namespace
{
// Three clearly different colours, so that a sampled pixel tells fill, outline and arrow apart.
const juce::Colour boxFill (0xff262626);
const juce::Colour boxOutline (0xff808080);
const juce::Colour arrow (0xff72bff3);

std::unique_ptr<juce::ComboBox> makeBox (juce::LookAndFeel& look, int w, int h,
                                         std::initializer_list<const char*> items, int selectedId)
{
    auto box = std::make_unique<juce::ComboBox>();
    box->setLookAndFeel (&look);
    // Ids start at 1 because a ComboBox keeps 0 for "nothing selected"; a selectedId of 1 is
    // therefore the first item.
    auto id = 1;
    for (const auto* item : items)
        box->addItem (item, id++);
    box->setSelectedId (selectedId, juce::dontSendNotification);
    box->setColour (juce::ComboBox::backgroundColourId, boxFill);
    box->setColour (juce::ComboBox::outlineColourId, boxOutline);
    box->setColour (juce::ComboBox::arrowColourId, arrow);
    // Resizing makes the box place its label through the look, so the label's bounds are settled
    // when the box is returned.
    box->setSize (w, h);
    return box;
}

// Searches the children because ComboBox does not expose its label. The reference holds only while
// the box keeps its look, since a ComboBox creates a new label when the look changes. Throwing
// makes the test fail here instead of going on without a label.
juce::Label& labelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("a combo box without its label");
}

/** How many of the five stars of a row drawn into area are filled: a filled star covers its
    cell's centre, an outlined one leaves it in the background. */
int filledStars (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    auto n = 0;
    // The cells are computed from area, so it has to be the same rectangle the look laid its row
    // out in; a shifted one would sample beside the stars.
    for (const auto& cell : ZuCLAF_StarFlatMenu::starCells (area))
        if (! guitest::sameColour (image.getPixelAt (cell.getCentreX(), cell.getCentreY() + 1), background, 24))
            ++n;
    return n;
}

using ComboBoxLooks = guitest::LookTest;
} // namespace

TEST_F (ComboBoxLooks, FlatBoxPlacesLabelFontAndArrowsAsDesigned)
{
    juce::SharedResourcePointer<ZuCLAF_FlatMenu> look;
    auto box = makeBox (*look, 100, 20, { "Saw", "Square" }, 1);
    auto& label = labelOf (*box);

    // The label ends at x = 76, exactly where the 24 pixel wide arrow zone used below begins.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 0, 75, 20));
    const auto expected = WidgetLookFrame::fontWithPointHeight (*look, "SemiBold", 12.0f);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), expected.getHeight());
    EXPECT_EQ (label.getFont().getTypefaceName(), expected.getTypefaceName());
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 0.7f);

    // The zone's centre is 76 + 24 / 2 = 88, and the base corners lie 4.08 to either side. The
    // triangles mirror each other about y = 10: the upper runs from 5 to 9, the lower from 11 to
    // 15.
    const auto a = ZuCLAF_FlatMenu::arrows ({ 76.0f, 0.0f, 24.0f, 20.0f });
    EXPECT_NEAR (a.upperApex.x, 88.0f, 1.0e-4f);
    EXPECT_NEAR (a.upperApex.y, 5.0f, 1.0e-4f);
    EXPECT_NEAR (a.upperLeft.x, 83.92f, 1.0e-4f);
    EXPECT_NEAR (a.upperRight.x, 92.08f, 1.0e-4f);
    EXPECT_NEAR (a.upperLeft.y, 9.0f, 1.0e-4f);
    EXPECT_NEAR (a.lowerApex.y, 15.0f, 1.0e-4f);
    EXPECT_NEAR (a.lowerLeft.y, 11.0f, 1.0e-4f);

    // Drawn: fill 1 pixel in, outline, arrows full alpha; disabled, the arrows at 40 %.
    const auto panel = juce::Colour (0xff400040);
    // Paints the box in its current state on each call, so the same box can be compared enabled
    // and disabled.
    const auto paint = [&] { return guitest::render (100, 20, panel, [&] (juce::Graphics& g)
                                                     { box->paintEntireComponent (g, true); }); };
    const auto enabled = paint();
    EXPECT_TRUE (guitest::pixelIs (enabled, 0, 0, panel)) << "nothing outside the inner box";
    EXPECT_TRUE (guitest::pixelIs (enabled, 50, 1, boxOutline));
    EXPECT_TRUE (guitest::pixelIs (enabled, 50, 3, boxFill));
    // Rows 7 and 13 cross the triangles halfway between apex and base; row 10 falls in the 2 pixel
    // gap between them.
    EXPECT_TRUE (guitest::pixelIs (enabled, 88, 7, arrow));
    EXPECT_TRUE (guitest::pixelIs (enabled, 88, 13, arrow));
    EXPECT_TRUE (guitest::pixelIs (enabled, 88, 10, boxFill)) << "gap between the triangles";

    box->setEnabled (false);
    const auto disabled = paint();
    EXPECT_TRUE (guitest::pixelIs (disabled, 88, 7, boxFill.overlaidWith (arrow.withAlpha (0.4f))));
    // Outline and fill keep their full colour, so disabling dims the arrows alone.
    EXPECT_TRUE (guitest::pixelIs (disabled, 50, 1, boxOutline));
    EXPECT_TRUE (guitest::pixelIs (disabled, 50, 3, boxFill));
    box->setLookAndFeel (nullptr);
}

TEST_F (ComboBoxLooks, RatingBoxShowsTheSelectedNumberAsFilledStars)
{
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> look;
    const auto panel = juce::Colour (0xff400040);

    struct Case { const char* text; int filled; };
    // The rating is read from the item's text, not its id: every case selects id 1. "7" is capped
    // at the five stars there are, and text that is no number counts as 0.
    for (const auto& c : { Case { "3", 3 }, Case { "0", 0 }, Case { "7", 5 }, Case { "5", 5 },
                           Case { "great", 0 } })
    {
        auto box = makeBox (*look, 200, 30, { c.text }, 1);
        auto& label = labelOf (*box);
        // Asserted, because the star positions sampled below are derived from these bounds.
        ASSERT_EQ (label.getBounds(), juce::Rectangle<int> (2, 0, 150, 30));

        const auto image = guitest::render (200, 30, panel, [&] (juce::Graphics& g)
                                            { box->paintEntireComponent (g, true); });
        EXPECT_TRUE (guitest::pixelIs (image, 0, 0, boxFill)) << "the whole box is filled";

        // The label's own position is the row's origin inside it: 2 + 2 pixels from the box edge.
        EXPECT_EQ (filledStars (image, label.getBounds() + label.getPosition(), boxFill), c.filled) << c.text;
        // Tells a rating of 0 from a row that was never drawn: outlined stars leave ink too,
        // though filledStars returns 0 for both.
        EXPECT_TRUE (guitest::hasInk (image, { 4, 6, 120, 18 }, boxFill, 40)) << c.text << ": stars drawn";
        box->setLookAndFeel (nullptr);
    }

    // A label 4 pixels high has no room for a star.
    const auto cells = ZuCLAF_StarFlatMenu::starCells ({ 0, 0, 100, 4 });
    for (const auto& cell : cells)
        EXPECT_TRUE (cell.isEmpty()) << cell.toString();
}

TEST_F (ComboBoxLooks, OpenRatingMenuDrawsStarRowsAndASeparator)
{
    juce::SharedResourcePointer<ZuCLAF_StarFlatMenu> look;
    const auto menuBackground = juce::Colour (0xff303030);
    const auto text = look->findColour (juce::PopupMenu::textColourId);
    const auto highlight = look->findColour (juce::PopupMenu::highlightedBackgroundColourId);
    const juce::PopupMenu::Options options;

    // Items go through the framework's own item drawing, as the opened menu's rows do.
    const auto drawItem = [&] (const juce::PopupMenu::Item& item, bool highlighted, int h = 24)
    {
        return guitest::render (160, h, menuBackground, [&] (juce::Graphics& g)
                                { look->drawPopupMenuItemWithOptions (g, { 0, 0, 160, h }, highlighted,
                                                                      item, options); });
    };

    juce::PopupMenu::Item four ("4");
    const auto plain = drawItem (four, false);
    EXPECT_EQ (filledStars (plain, { 0, 0, 160, 24 }, menuBackground), 4);

    four.isTicked = true;
    // Compared on a grid of every seventh column and third row, which a tick mark would have to
    // slip through to go unnoticed.
    const auto ticked = drawItem (four, false);
    // The selected rating carries no tick mark.
    for (auto x = 0; x < 160; x += 7)
        for (auto y = 0; y < 24; y += 3)
            ASSERT_EQ (ticked.getPixelAt (x, y), plain.getPixelAt (x, y)) << x << ", " << y;

    const auto highlighted = drawItem (four, true);
    EXPECT_TRUE (guitest::pixelIs (highlighted, 0, 0, menuBackground)) << "highlight 1 pixel inside";
    EXPECT_TRUE (guitest::pixelIs (highlighted, 1, 1, highlight));
    EXPECT_TRUE (guitest::pixelIs (highlighted, 150, 12, highlight));

    juce::PopupMenu::Item inactive ("(no choices)");
    inactive.isEnabled = false;
    // Asks for the highlight on purpose, to show that an inactive item refuses it. Its text is no
    // number, so it draws five outlines just as "0" does.
    const auto dim = drawItem (inactive, true);
    EXPECT_EQ (filledStars (dim, { 0, 0, 160, 24 }, menuBackground), 0);
    EXPECT_TRUE (guitest::pixelIs (dim, 1, 1, menuBackground)) << "an inactive item is not highlighted";
    juce::PopupMenu::Item zero ("0");
    // Returns the highest red value in the image. With only outlines drawn, subtracting the
    // background's red leaves what the outlines add.
    const auto brightest = [] (const juce::Image& image)
    {
        auto m = 0;
        for (auto y = 0; y < image.getHeight(); ++y)
            for (auto x = 0; x < image.getWidth(); ++x)
                m = juce::jmax (m, (int) image.getPixelAt (x, y).getRed());
        return m;
    };
    // Both rows hold the same five outlines, so their peaks differ only by alpha: half the alpha
    // gives half the distance from the background, with 3 levels allowed for rounding.
    const auto activeOutlines = brightest (drawItem (zero, false)) - menuBackground.getRed();
    const auto inactiveOutlines = brightest (dim) - menuBackground.getRed();
    EXPECT_GT (inactiveOutlines, 0) << "five outlined stars";
    EXPECT_NEAR (inactiveOutlines, activeOutlines / 2, 3) << "at half alpha";

    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    // In a row 9 pixels high the line lies on the middle row, y = 4, and stops 5 pixels short of
    // either side: 160 - 10 = 150 wide.
    const auto sep = drawItem (separator, false, 9);
    EXPECT_EQ (guitest::inkBounds (sep, menuBackground, 2), juce::Rectangle<int> (5, 4, 150, 1));
    EXPECT_TRUE (guitest::pixelIs (sep, 80, 4, menuBackground.overlaidWith (text.withAlpha (0.3f))));
}

TEST_F (ComboBoxLooks, BubbleBoxIsRoundedWithCentredTextOverTheWholeWidth)
{
    juce::SharedResourcePointer<ZuCLAF_BubbleMenu> look;
    auto box = makeBox (*look, 120, 24, { "Sine" }, 1);
    auto& label = labelOf (*box);

    // Unlike the flat box, this one reserves no arrow zone, so the text is centred on the whole
    // box.
    EXPECT_EQ (label.getBounds(), box->getLocalBounds());
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(),
                     WidgetLookFrame::fontWithPointHeight (*look, "Bold", 14.0f).getHeight());

    // Painted over white, so the dark square behind the rounded body shows up in the corner.
    const auto image = guitest::render (120, 24, juce::Colours::white, [&] (juce::Graphics& g)
                                        { box->paintEntireComponent (g, true); });
    EXPECT_TRUE (guitest::pixelIs (image, 0, 0, juce::Colour (0xff202020))) << "default square fill";
    EXPECT_TRUE (guitest::pixelIs (image, 10, 12, boxFill)) << "rounded body";
    EXPECT_TRUE (guitest::hasInk (image, { 40, 4, 40, 16 }, boxFill, 20)) << "centred text";
    box->setLookAndFeel (nullptr);
}
