#include "gui/GuiTestFixture.h"

#include "gui/foundation/LookAndFeel_V4_DocumentWindowButton.h"

#include <memory>

namespace
{
using BaseDrawing = guitest::LookTest;

const juce::Colour grey (0xff808080);
const juce::Colour black (0xff000000);

//==============================================================================
// Popup menus
constexpr juce::uint32 menuText = 0xffc5c5c5, highlight = 0xffa5a5a5, highlightText = 0xff101010;

struct MenuItem
{
    bool isActive = true, isHighlighted = false, isTicked = false, hasSubMenu = false;
    juce::String text = "MMMM";
    juce::String shortcut;
    const juce::Drawable* icon = nullptr;
};

MenuItem itemIn (bool isActive, bool isHighlighted)
{
    MenuItem item;
    item.isActive = isActive;
    item.isHighlighted = isHighlighted;
    return item;
}

juce::Image drawItem (ZuCLAF_Base& look, const MenuItem& item, int w = 200, int h = 30)
{
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (menuText));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (highlight));
    look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (highlightText));

    return guitest::render (w, h, black, [&] (juce::Graphics& g)
    {
        look.drawPopupMenuItem (g, { 0, 0, w, h }, false, item.isActive, item.isHighlighted,
                                item.isTicked, item.hasSubMenu, item.text, item.shortcut, item.icon,
                                nullptr);
    });
}

// Darkest and brightest grey levels (red channel) inside an area.
std::pair<int, int> greyRange (const juce::Image& image, juce::Rectangle<int> area)
{
    int lo = 255, hi = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
        {
            const auto v = (int) image.getPixelAt (x, y).getRed();
            lo = juce::jmin (lo, v);
            hi = juce::jmax (hi, v);
        }

    return { lo, hi };
}
} // namespace

TEST_F (BaseDrawing, SeparatorIsADarkLineOverALightOneInsetFromTheSides)
{
    const auto image = guitest::render (100, 10, grey, [&] (juce::Graphics& g)
    {
        base->drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {},
                                 nullptr, nullptr);
    });

    EXPECT_TRUE (guitest::pixelIs (image, 50, 4, grey.overlaidWith (juce::Colour (0x33000000))));
    EXPECT_TRUE (guitest::pixelIs (image, 50, 5, grey.overlaidWith (juce::Colour (0x66ffffff))));
    EXPECT_TRUE (guitest::pixelIs (image, 5, 4, grey.overlaidWith (juce::Colour (0x33000000))));

    for (const auto& outside : { juce::Point<int> (50, 3), { 50, 6 }, { 4, 4 }, { 95, 5 } })
        EXPECT_TRUE (guitest::pixelIs (image, outside.x, outside.y, grey, 0));

    for (const auto& tiny : { juce::Rectangle<int> (0, 0, 100, 1), { 0, 0, 100, 0 }, { 0, 0, 4, 10 } })
    {
        const auto small = guitest::render (100, 10, grey, [&] (juce::Graphics& g)
        {
            base->drawPopupMenuItem (g, tiny, true, true, false, false, false, {}, {}, nullptr, nullptr);
        });
        EXPECT_EQ (guitest::inkCount (small, { 0, tiny.getHeight() + 1, 100, 10 }, grey), 0)
            << "a separator of " << tiny.toString() << " draws below itself";
    }
}

TEST_F (BaseDrawing, InactiveItemFadesItsTextButKeepsItsHighlightOpaque)
{
    const juce::Rectangle<int> textArea (40, 2, 120, 26);
    const auto highlightLevel = (int) juce::Colour (highlight).getRed();
    const auto fadedDarkest = highlightLevel - (int) (0.3f * (float) (highlightLevel - 0x10));

    const auto active = drawItem (*base, itemIn (true, true));
    const auto inactive = drawItem (*base, itemIn (false, true));

    for (const auto* image : { &active, &inactive })
        EXPECT_TRUE (guitest::pixelIs (*image, 2, 2, juce::Colour (highlight), 0)) << "highlight fill";

    EXPECT_LE (greyRange (active, textArea).first, 0x10 + 8) << "active text is solid";
    EXPECT_GE (greyRange (inactive, textArea).first, fadedDarkest - 4) << "inactive text fades";
    EXPECT_LT (greyRange (inactive, textArea).first, highlightLevel - 20) << "inactive text shows";

    const auto plainInactive = drawItem (*base, itemIn (false, false));
    EXPECT_LE (greyRange (plainInactive, textArea).second, (int) (0.3f * 0xc5) + 4);
    EXPECT_GT (greyRange (plainInactive, textArea).second, 20);
}

TEST_F (BaseDrawing, MenuItemShowsNeitherShortcutNorIcon)
{
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 200, 30)));
    icon.setFill (juce::Colours::red);

    MenuItem item;
    item.text = "A";
    item.shortcut = "Ctrl+Shift+Q";
    item.icon = &icon;
    const auto image = drawItem (*base, item);

    EXPECT_EQ (guitest::inkCount (image, { 100, 0, 100, 30 }, black), 0) << "shortcut text drawn";
    auto redPixels = 0;
    for (auto y = 0; y < image.getHeight(); ++y)
        for (auto x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getRed() > 150 && p.getGreen() < 80)
                ++redPixels;
    EXPECT_EQ (redPixels, 0) << "icon drawn";
}

TEST_F (BaseDrawing, TickAndSubMenuArrowSitInTheirColumns)
{
    MenuItem item;
    item.text = {};
    item.isTicked = true;
    item.hasSubMenu = true;
    const auto image = drawItem (*base, item);
    const auto iconColumn = juce::Rectangle<int> (1, 1, 28 * 5 / 4, 28);

    EXPECT_TRUE (guitest::hasInk (image, iconColumn.reduced (3), black, 20)) << "tick";
    EXPECT_TRUE (guitest::hasInk (image, { 180, 0, 20, 30 }, black, 10)) << "arrow";
    EXPECT_EQ (guitest::inkCount (image, { iconColumn.getRight(), 0, 140, 30 }, black), 0);

    for (const auto& area : { juce::Rectangle<int> (0, 0, 0, 0), { 0, 0, 3, 3 }, { 0, 0, 200, 2 } })
        drawItem (*base, item, juce::jmax (area.getWidth(), 1), juce::jmax (area.getHeight(), 1));
}

//==============================================================================
TEST_F (BaseDrawing, IdleScrollThumbIsInsetByTwoPixelsAgainstAHoveredOne)
{
    juce::ScrollBar bar (true);
    const juce::Colour thumb (0xffcccccc), track (0xff202020);
    bar.setColour (juce::ScrollBar::thumbColourId, thumb);
    bar.setColour (juce::ScrollBar::backgroundColourId, track);

    struct Case
    {
        bool vertical, over, down;
        juce::Rectangle<int> expected;
        juce::Colour colour;
    };

    // Thumb from 10, 40 long, across a 20-pixel bar.
    const Case cases[] = {
        { true, false, false, { 2, 12, 16, 36 }, thumb },
        { true, true, false, { 0, 10, 20, 40 }, thumb.brighter (0.25f) },
        { true, true, true, { 0, 10, 20, 40 }, thumb.brighter (0.25f) },
        { true, false, true, { 0, 10, 20, 40 }, thumb },
        { false, false, false, { 12, 2, 36, 16 }, thumb },
        { false, true, false, { 10, 0, 40, 20 }, thumb.brighter (0.25f) },
    };

    for (const auto& c : cases)
    {
        const auto w = c.vertical ? 20 : 100, h = c.vertical ? 100 : 20;
        bar.setSize (w, h);
        const auto image = guitest::render (w, h, juce::Colours::white, [&] (juce::Graphics& g)
        {
            base->drawScrollbar (g, bar, 0, 0, w, h, c.vertical, 10, 40, c.over, c.down);
        });

        const auto where = juce::String (c.vertical ? "vertical" : "horizontal")
                         + (c.over ? " over" : "") + (c.down ? " down" : "");
        EXPECT_EQ (guitest::inkBounds (image, track), c.expected) << where;
        EXPECT_TRUE (guitest::pixelIs (image, c.expected.getCentreX(), c.expected.getCentreY(),
                                       c.colour))
            << where;
        EXPECT_TRUE (guitest::pixelIs (image, w - 1, h - 1, track, 0)) << where << ": track";
    }

    // A thumb smaller than its inset vanishes instead of turning inside out.
    const auto tiny = guitest::render (20, 100, juce::Colours::white, [&] (juce::Graphics& g)
    {
        base->drawScrollbar (g, bar, 0, 0, 20, 100, true, 10, 3, false, false);
    });
    EXPECT_TRUE (guitest::inkBounds (tiny, track).isEmpty());
}

//==============================================================================
namespace
{
struct EmptyBubble : juce::BubbleComponent
{
    void getContentSize (int& w, int& h) override { w = h = 0; }
    void paintContent (juce::Graphics&, int, int) override {}
};
} // namespace

TEST_F (BaseDrawing, BubbleIsTranslucentDarkWithALightOutlineAndPointsAtItsTip)
{
    EmptyBubble bubble;
    const juce::Rectangle<float> body (10.5f, 5.5f, 80.0f, 30.0f);
    const juce::Point<float> tip (50.0f, 46.0f);

    const auto image = guitest::render (100, 50, black, [&] (juce::Graphics& g)
    {
        base->drawBubble (g, bubble, tip, body);
    });

    const auto fill = black.overlaidWith (juce::Colour (0xff303030).withAlpha (0.6f));
    EXPECT_TRUE (guitest::pixelIs (image, 50, 20, fill));
    EXPECT_TRUE (guitest::pixelIs (image, 10, 20, juce::Colour (0xffcccccc), 6)) << "outline";
    EXPECT_TRUE (guitest::pixelIs (image, 50, 38, fill)) << "inside the arrow below the body";
    EXPECT_TRUE (guitest::pixelIs (image, 40, 40, black, 0)) << "beside the arrow";

    // An empty body or a tip that is not a number leaves nothing but a tiny mark.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [b, t] : { std::pair { juce::Rectangle<float>(), juce::Point<float> (50, 25) },
                                std::pair { body, juce::Point<float> (nan, 25) } })
    {
        const auto degenerate = guitest::render (100, 50, black, [&] (juce::Graphics& g)
        {
            base->drawBubble (g, bubble, t, b);
        });
        EXPECT_LE (guitest::inkCount (degenerate, degenerate.getBounds(), black), 9);
    }
}

TEST_F (BaseDrawing, SliderValueBubbleSitsAboveInSemiBoldFromPopupFontSize)
{
    struct Case
    {
        int sliderHeight;
        juce::var popupFontSize;   // void: property not set
        float expectedHeight;
    };

    const Case cases[] = {
        { 40, {}, 12.0f },      { 45, {}, 14.0f },            // 13.5 rounds up
        { 45, 0.6, 27.0f },     { 40, "0.25", 10.0f },
        { 40, "not a number", 12.0f },  { 40, -2.0, 12.0f },
        { 40, std::numeric_limits<double>::quiet_NaN(), 12.0f },
    };

    for (const auto& c : cases)
    {
        juce::Slider slider;
        slider.setSize (100, c.sliderHeight);

        if (! c.popupFontSize.isVoid())
            slider.getProperties().set ("popupfontsize", c.popupFontSize);

        const auto font = base->getSliderPopupFont (slider);
        EXPECT_EQ (font.getTypefaceName(), "SemiBold");
        EXPECT_FLOAT_EQ (font.getHeight(), c.expectedHeight) << c.popupFontSize.toString();
        EXPECT_EQ (base->getSliderPopupPlacement (slider), juce::BubbleComponent::above);
    }
}

//==============================================================================
TEST_F (BaseDrawing, CallOutBoxFillsAndOutlinesInItsOwnColoursOverACachedShadow)
{
    juce::Component parent, content;
    parent.setSize (400, 300);
    content.setSize (160, 80);

    const juce::Colour fill (0xff3366aa), outline (0xffeedd22);
    juce::CallOutBox box (content, { 150, 20, 100, 10 }, &parent);
    box.setColour (juce::BubbleComponent::backgroundColourId, fill);
    box.setColour (juce::BubbleComponent::outlineColourId, outline);

    const auto image = guitest::snapshot (box, &base.get());
    const auto centre = image.getBounds().getCentre();
    EXPECT_TRUE (guitest::pixelIs (image, centre.x, centre.y, fill));

    auto foundOutline = false;
    for (auto x = 0; x < centre.x && ! foundOutline; ++x)
        foundOutline = guitest::sameColour (image.getPixelAt (x, centre.y), outline, 4);
    EXPECT_TRUE (foundOutline) << "no outline-coloured pixel left of the centre";

    auto shadowBelow = false;
    for (auto y = image.getHeight() - 1; y > centre.y && ! shadowBelow; --y)
    {
        const auto p = image.getPixelAt (centre.x, y);
        shadowBelow = p.getAlpha() > 0 && p.getBrightness() < 0.05f;
    }
    EXPECT_TRUE (shadowBelow) << "no black shadow under the box";

    // The shadow is rendered once into the image the box keeps.
    juce::Image cache;
    juce::Path outlinePath;
    outlinePath.addRoundedRectangle (10, 10, 80, 40, 5);
    const auto draw = [&]
    {
        guitest::render (100, 60, black, [&] (juce::Graphics& g)
        {
            base->drawCallOutBoxBackground (box, g, outlinePath, cache);
        });
    };
    draw();
    ASSERT_TRUE (cache.isValid());
    const auto first = cache;
    draw();
    EXPECT_TRUE (cache == first) << "shadow rendered again";

    juce::CallOutBox empty (content, { 0, 0, 0, 0 }, &parent);
    empty.setSize (0, 0);
    juce::Image emptyCache;
    guitest::render (10, 10, black, [&] (juce::Graphics& g)
    {
        base->drawCallOutBoxBackground (empty, g, outlinePath, emptyCache);
    });
    EXPECT_TRUE (emptyCache.isNull());
}

//==============================================================================
TEST_F (BaseDrawing, WindowButtonsAreDiscsInTheirColoursWithGlyphsOnHover)
{
    struct Case
    {
        int type;
        const char* name;
        juce::uint32 colour;
    };

    const Case cases[] = {
        { juce::DocumentWindow::closeButton, "close", 0xffd83473 },
        { juce::DocumentWindow::minimiseButton, "minimise", 0xffaa8811 },
        { juce::DocumentWindow::maximiseButton, "maximise", 0xff0a830a },
    };

    const auto background = juce::Colours::grey;   // no enclosing window to take a colour from

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::Button> created (base->createDocumentWindowButton (c.type));
        auto* button = dynamic_cast<LookAndFeel_V4_DocumentWindowButton*> (created.get());
        ASSERT_NE (button, nullptr) << c.name;
        EXPECT_EQ (button->getName(), c.name);
        button->setSize (36, 30);

        const auto paint = [&] (bool over, bool down)
        {
            return guitest::render (36, 30, juce::Colours::white, [&] (juce::Graphics& g)
            {
                button->paintButton (g, over, down);
            });
        };

        const auto idle = paint (false, false);
        EXPECT_TRUE (guitest::pixelIs (idle, 18, 15, juce::Colour (c.colour))) << c.name;
        EXPECT_TRUE (guitest::pixelIs (idle, 1, 1, background)) << c.name;
        // Disc of diameter 0.62 x height, centred.
        EXPECT_TRUE (guitest::pixelIs (idle, 18, 15 - 8, juce::Colour (c.colour))) << c.name;
        EXPECT_TRUE (guitest::pixelIs (idle, 18, 15 - 11, background)) << c.name;

        const auto pressed = paint (false, true);
        EXPECT_TRUE (guitest::pixelIs (pressed, 18, 15,
                                       background.overlaidWith (juce::Colour (c.colour).withAlpha (0.6f))))
            << c.name;

        // The glyph, in the darkened colour, shows only while the mouse is over the button.
        const auto discBrightness = juce::Colour (c.colour).getPerceivedBrightness();
        const auto glyphPixels = [&] (const juce::Image& image)
        {
            auto n = 0;
            for (auto y = 10; y < 20; ++y)
                for (auto x = 13; x < 23; ++x)
                    n += image.getPixelAt (x, y).getPerceivedBrightness() < discBrightness * 0.75f ? 1 : 0;
            return n;
        };
        EXPECT_GE (glyphPixels (paint (true, false)), 8) << c.name;
        EXPECT_EQ (glyphPixels (idle), 0) << c.name;
    }

    for (const auto type : { 0, 3, 5, -1, 99 })
        EXPECT_EQ (std::unique_ptr<juce::Button> (base->createDocumentWindowButton (type)), nullptr)
            << type;
}

TEST_F (BaseDrawing, WindowButtonsLineUpFromTheRightWithCloseAtTheEnd)
{
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    juce::TextButton minimise, maximise, close;

    base->positionDocumentWindowButtons (window, 0, 0, 300, 26, &minimise, &maximise, &close, false);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (269, 0, 31, 26));
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (238, 0, 31, 26));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (207, 0, 31, 26));

    juce::TextButton leftClose;
    base->positionDocumentWindowButtons (window, 4, 2, 300, 26, nullptr, nullptr, &leftClose, true);
    EXPECT_EQ (leftClose.getBounds(), juce::Rectangle<int> (304 - 28, 2, 28, 24));

    const auto bar = guitest::render (50, 20, juce::Colours::white, [&] (juce::Graphics& g)
    {
        base->drawDocumentWindowTitleBar (window, g, 50, 20, 0, 50, nullptr, true);
    });
    const auto widgetBackground = base->getCurrentColourScheme().getUIColour (
        juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    EXPECT_EQ (guitest::inkBounds (bar, widgetBackground).isEmpty(), true) << "flat fill, no title";
}

//==============================================================================
TEST_F (BaseDrawing, AlertFontsScaleWithTheButtonHeightAndWindowsShowOnTheTaskbar)
{
    struct TallButtons : ZuCLAF_Base
    {
        int getAlertWindowButtonHeight() override { return 40; }
    };
    TallButtons tall;

    struct Case
    {
        juce::LookAndFeel& look;
        float title, message, other;
    };

    for (const auto& c : { Case { base.get(), 16.24f, 15.96f, 11.2f }, Case { tall, 23.2f, 22.8f, 16.0f } })
    {
        const auto fonts = { std::pair { c.look.getAlertWindowTitleFont(), c.title },
                             std::pair { c.look.getAlertWindowMessageFont(), c.message },
                             std::pair { c.look.getAlertWindowFont(), c.other } };

        for (const auto& [font, points] : fonts)
        {
            EXPECT_EQ (font.getTypefaceName(), "Medium");
            EXPECT_TRUE (font.isBold());
            EXPECT_NEAR (font.getHeightInPoints(), points, 0.01f);
        }
    }

    EXPECT_EQ (base->getAlertWindowButtonHeight(), 28);
    EXPECT_EQ (base->getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (base->getAlertBoxWindowFlags(),
               juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow);
}

//==============================================================================
TEST_F (BaseDrawing, FileRowShowsSizeAndDateOnlyForFilesInRowsWiderThan450)
{
    juce::TimeSliceThread thread ("file list");
    juce::DirectoryContentsList contents (nullptr, thread);
    juce::FileListComponent list (contents);

    struct Case
    {
        int width;
        bool isDirectory, showsDetails;
    };

    for (const auto& c : { Case { 451, false, true }, Case { 450, false, false }, Case { 600, true, false } })
    {
        const auto image = guitest::render (c.width, 24, black, [&] (juce::Graphics& g)
        {
            base->drawFileBrowserRow (g, c.width, 24, {}, "Pad", nullptr, "123 KB", "1 Jan 2024",
                                      c.isDirectory, false, 0, list);
        });
        const auto detailsColumn = juce::Rectangle<int> (c.width / 2, 0, c.width / 2, 24);

        EXPECT_EQ (guitest::inkCount (image, detailsColumn, black) > 0, c.showsDetails)
            << "width " << c.width << (c.isDirectory ? ", directory" : "");
        EXPECT_TRUE (guitest::hasInk (image, { 4, 4, 24, 16 }, black, 20)) << "icon";
        EXPECT_TRUE (guitest::hasInk (image, { 32, 0, 60, 24 }, black, 20)) << "name";
    }

    for (const auto& [w, h] : { std::pair { 0, 24 }, std::pair { 300, 0 }, std::pair { 300, 3 } })
        guitest::render (juce::jmax (w, 1), juce::jmax (h, 1), black, [&] (juce::Graphics& g)
        {
            base->drawFileBrowserRow (g, w, h, {}, "Pad", nullptr, "1 KB", "today", false, true, 0, list);
        });
}

TEST_F (BaseDrawing, OnlyASaveAsksForAPresetName)
{
    struct Case { int flags; const char* hint; };
    for (const auto& c : { Case { juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                  "Enter the preset name here" },
                           Case { juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories, "" },
                           Case { juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, "" } })
    {
        juce::FileBrowserComponent browser (c.flags, juce::File::getSpecialLocation (juce::File::tempDirectory), nullptr, nullptr);
        browser.setLookAndFeel (&base.get());
        browser.setSize (600, 400);
        juce::TextEditor* nameBox = nullptr;
        for (auto* child : browser.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editor;
        ASSERT_NE (nameBox, nullptr);
        EXPECT_EQ (nameBox->getTextToShowWhenEmpty(), c.hint) << c.flags;
        browser.setLookAndFeel (nullptr);
    }
}
