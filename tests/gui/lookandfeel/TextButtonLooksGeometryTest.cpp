/*
 * Checks text-button looks in two passes. The first calls static shape functions with plain sizes
 * and compares the rectangles they return with fixed numbers, so it needs no button, image or look
 * object. The second draws a complete button through a look into a recording context, then
 * compares the height and style of the font behind each glyph with a table row. The passes support
 * each other, because several expected font heights are a factor of an area height that the first
 * table pins down.
 */
#include "TextButtonLookFixture.h"

#include "gui/lookandfeel/TextButtonShapes.h"
#include "gui/lookandfeel/TwoHalfButtonPainter.h"
#include "gui/lookandfeel/WidgetLookFrame.h"

namespace
{
using R = juce::Rectangle<float>;

// Brings whole-pixel areas into the float type of the table, so both kinds share one comparison.
// The conversion is exact at the sizes used here.
R f (juce::Rectangle<int> r)
{
    return r.toFloat();
}

::testing::AssertionResult near (R actual, R expected)
{
    // Wide enough for float error and for expected values written with up to four decimals, such
    // as 4.3671, yet far too narrow to let an edge rounded to a whole pixel pass as 12.4.
    constexpr float tolerance = 1.0e-3f;
    // A NaN coordinate makes this comparison false, so it ends in the failure branch and is not
    // accepted by accident.
    const auto close = [] (float a, float b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getX(), expected.getX()) && close (actual.getY(), expected.getY())
        && close (actual.getWidth(), expected.getWidth()) && close (actual.getHeight(), expected.getHeight()))
        return ::testing::AssertionSuccess();

    // Both rectangles go into the result because EXPECT_TRUE alone would print only that a
    // condition was false. The caller appends the name of the row.
    return ::testing::AssertionFailure() << actual.toString() << ", expected " << expected.toString();
}
} // namespace

// Rows come in pairs around a limit where a rule changes. The icon inset at 16 px is trunc(0.96) =
// 0 and at 17 px trunc(1.02) = 1. Sizes smaller than their insets must end at zero extent, not
// below it: an option body 1 px wide with insets of 1.2 would be -1.4 wide and is expected as 0.
TEST (TextButtonLookGeometry, AreasFollowTheButtonSize)
{
    struct GeometryCase
    {
        const char* what;
        // Both are filled while the table is built, so all shape functions have run before the
        // first comparison.
        R actual, expected;
    };

    // Some rows traced: the power symbol starts from the icon area (3, 3, 94, 44) and loses 9.4 at
    // each side and 4.4 at top and bottom, giving (12.4, 7.4, 75.2, 35.2). The glyph box keeps the
    // centre (30, 20) of its choice: 0.65 x 40 = 26 wide, so it starts at 30 - 13 = 17. A negative
    // factor collapses to that centre. The stacked choices meet at 2.8 + 17.2 = 20, while the
    // vertical ones leave 4 px between 19 and 23.
    const GeometryCase cases[] = {
        // Flat and dialog buttons: text inset trunc(0.1 h), icon inset trunc(0.06 h).
        { "flat caption at 30 px: inset 3, 24 high", ZuCLAF_FlatButton::textArea (100, 30), { 3, 3, 94, 24 } },
        { "flat caption at 9 px: no inset", ZuCLAF_FlatButton::textArea (50, 9), { 0, 0, 50, 9 } },
        { "flat caption at 10 px: inset 1", ZuCLAF_FlatButton::textArea (50, 10), { 1, 1, 48, 8 } },
        { "icon at 16 px: no inset", ZuCLAF_FlatButton::iconArea (50, 16, false), { 0, 0, 50, 16 } },
        { "icon at 17 px: inset 1", ZuCLAF_FlatButton::iconArea (50, 17, false), { 1, 1, 48, 15 } },
        { "power symbol 10 % further in", ZuCLAF_FlatButton::iconArea (100, 50, true), { 12.4f, 7.4f, 75.2f, 35.2f } },
        { "flat body half a pixel in", ZuCLAF_FlatButton::bodyArea (100, 30), { 0.5f, 0.5f, 99, 29 } },
        { "dialog body a pixel in", ZuCLAF_AlertWndwButton::bodyArea (100, 30), { 1, 1, 98, 28 } },
        { "flat body of a zero-sized button", ZuCLAF_FlatButton::bodyArea (0, 0), { 0.5f, 0.5f, 0, 0 } },

        // Selector boxes and flat text toggles.
        { "display box 20 x 20", f (ZuCLAF_DispFlatButton::boxArea (20, 20)), { 1, 1, 18, 18 } },
        { "flat text body", ZuCLAF_FlatTextButton::bodyArea (100, 30), { 1, 1, 98, 28 } },
        { "flat text body 2 px wide is empty", ZuCLAF_FlatTextButton::bodyArea (2, 30), { 1, 1, 0, 28 } },

        // Layered and centre-mode captions.
        { "layered caption at 20 px: inset 1", f (ZuCLAF_DirButton::textArea (100, 20)), { 1, 1, 98, 18 } },
        { "layered caption at 12 px: no inset", f (ZuCLAF_DirButton::textArea (100, 12)), { 0, 0, 100, 12 } },
        { "centre-mode caption at 20 px: inset 2", f (ZuCLAF_VecCenterModeButton::textArea (100, 20)), { 2, 2, 96, 16 } },
        { "centre-mode caption at 12 px: inset 1", f (ZuCLAF_VecCenterModeButton::textArea (100, 12)), { 1, 1, 98, 10 } },

        // Panel, master, modulation-select and option toggles.
        { "panel box", ZuCLAF_PanelButton::boxArea (100, 30), { 1, 1, 98, 28 } },
        { "panel box 2 px wide", ZuCLAF_PanelButton::boxArea (2, 30), { 1, 1, 0, 28 } },
        { "master box", ZuCLAF_MasterButton::boxArea (100, 30), { 0.5f, 0.5f, 99, 29 } },
        { "master box 1 px wide", ZuCLAF_MasterButton::boxArea (1, 30), { 0.5f, 0.5f, 0, 29 } },
        { "mod-select body", ZuCLAF_ModSelBtn::bodyArea (100, 30), { 0.5f, 0.5f, 99, 29 } },
        { "option body inset by 3 % of the height on all sides", ZuCLAF_PathIndivButton::bodyArea (20, 10), { 0.3f, 0.3f, 19.4f, 9.4f } },
        { "option body narrower than its inset", ZuCLAF_PathIndivButton::bodyArea (1, 40), { 1.2f, 1.2f, 0, 37.6f } },

        // Two-name mode buttons: exact halves, the odd column or row left over.
        { "name1 at width 41", f (ZuCLAF_ModeButton::nameAreas (41, 20).name1), { 0, 0, 20, 20 } },
        { "name2 at width 41", f (ZuCLAF_ModeButton::nameAreas (41, 20).name2), { 20, 0, 20, 20 } },
        { "name2 at width 1", f (ZuCLAF_ModeButton::nameAreas (1, 20).name2), { 0, 0, 0, 20 } },
        { "top name at height 41", f (ZuCLAF_ModeButton2::topHalf (30, 41)), { 0, 0, 30, 20 } },
        { "bottom name at height 41", f (ZuCLAF_ModeButton2::bottomHalf (30, 41)), { 0, 20, 30, 20 } },

        // Two-half option buttons and the macro pad.
        { "left half at 100 x 30", TwoHalfButtonPainter::halves (100, 30).left, { 3, 1, 44, 28 } },
        { "right half at 100 x 30", TwoHalfButtonPainter::halves (100, 30).right, { 53, 1, 44, 28 } },
        { "halves of a button 2 px high", TwoHalfButtonPainter::halves (100, 2).left, { 3, 1, 44, 0 } },
        { "macro pad at height 102", ZuCLAF_MacroButton::layout (50, 102).pad, { 1, 1, 48, 61.32f } },
        { "macro caption at height 102", ZuCLAF_MacroButton::layout (50, 102).caption, { 1, 76.7f, 48, 24.3f } },
        { "macro of a zero-sized button", ZuCLAF_MacroButton::layout (0, 0).caption, { 1, 1, 0, 0 } },

        // Two-choice buttons.
        { "flat choice 1 at 100 x 30", ZuCLAF_ChoiseButton::choices (100, 30).first, { 3.47f, 3, 46.06f, 24 } },
        { "flat choice 2, 2 px narrower", ZuCLAF_ChoiseButton::choices (100, 30).second, { 52.47f, 3, 44.06f, 24 } },
        { "glyph box 0.65 of its choice", ZuCLAF_ChoiseButton::glyphBox ({ 10, 10, 40, 20 }, 0.65f), { 17, 13.5f, 26, 13 } },
        { "glyph box of a negative factor", ZuCLAF_ChoiseButton::glyphBox ({ 10, 10, 40, 20 }, -1.0f), { 30, 20, 0, 0 } },
        { "rounded choice 1 at 100 x 30", ZuCLAF_ChoiseButton2::choices (100, 30).first, { 4.3671f, 2, 42.8358f, 26 } },
        { "rounded choice 2 at 100 x 30", ZuCLAF_ChoiseButton2::choices (100, 30).second, { 52.7971f, 2, 42.8358f, 26 } },
        { "rounded caption 1 in whole pixels", f (ZuCLAF_ChoiseButton2::choices (100, 30).first.toNearestInt()), { 4, 2, 43, 26 } },
        { "rounded caption 2 in whole pixels", f (ZuCLAF_ChoiseButton2::choices (100, 30).second.toNearestInt()), { 53, 2, 43, 26 } },
        { "rounded choice of a button 5 px wide", ZuCLAF_ChoiseButton2::choices (5, 30).first, { 3, 2, 0, 26 } },
        { "stacked top at 100 x 40", ZuCLAF_ChoiseButton3::choices (100, 40).top, { 3, 2.8f, 94, 17.2f } },
        { "stacked bottom at 100 x 40", ZuCLAF_ChoiseButton3::choices (100, 40).bottom, { 3, 20, 94, 17.2f } },
        { "stacked top of a button 5 px wide", ZuCLAF_ChoiseButton3::choices (5, 40).top, { 3, 2.8f, 0, 17.2f } },
        { "vertical top at 100 x 40", ZuCLAF_VerChoiseButton::choices (100, 40).top, { 4.88f, 4, 90.24f, 15 } },
        { "vertical bottom at 100 x 40", ZuCLAF_VerChoiseButton::choices (100, 40).bottom, { 4.88f, 23, 90.24f, 13 } },
    };

    // Non-fatal checks let one run report all wrong rows, each under its own description.
    for (const auto& c : cases)
        EXPECT_TRUE (near (c.actual, c.expected)) << c.what;

    EXPECT_TRUE (ZuCLAF_FlatTabButton::tabPath (1, 20, 0).isEmpty()) << "a tab 1 px wide has no body";
    // Together with the line before, this places the limit for the width between 1 and 2 px.
    EXPECT_FALSE (ZuCLAF_FlatTabButton::tabPath (2, 2, 0).isEmpty());
}

namespace
{
/** Notes the height and face of every font a look sets before it draws glyphs. */
class FontRecorder : public guitest::FiniteGeometryContext
{
public:
    using FiniteGeometryContext::FiniteGeometryContext;

    // One entry stands for one glyph, not for one string, so a button with two captions adds
    // entries for both.
    struct Use
    {
        float height;
        // Style of the typeface the font resolved to, not the style name that was asked for. A
        // fallback face with another style would therefore show up.
        juce::String style;
    };

    // In drawing order. Empty means that no glyph came through drawGlyph, for example because text
    // was filled as a path.
    std::vector<Use> used;

    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        // The font has to be read at this moment, since a look may set another one before its next
        // text. The transform is not recorded, so scaling done through it does not enter the
        // height.
        const auto& font = getFont();
        used.push_back ({ font.getHeight(), font.getTypefacePtr()->getStyle() });
        // Passing the glyph on keeps the base context's own handling of it in force.
        FiniteGeometryContext::drawGlyph (glyph, t);
    }
};

using TextButtonCaptionFonts = guitest::TextButtonLookTest;
} // namespace

TEST_F (TextButtonCaptionFonts, EachLookSizesItsCaptionByItsOwnRule)
{
    struct FontCase
    {
        const char* look;
        int w, h;
        // Stored as text, so these rows also cover reading a number from a string property.
        const char* fontsize;   // nullptr: the look's default
        bool highlighted;
        float height;
        bool pointHeight;       // height is a point height, not the font's own height
        const char* style;
    };

    // The factor applies to a different height in different looks. "0.5" on the flat button takes
    // the 24 px caption area and gives 12, "0.78" on the master button takes all 30 px and gives
    // 23.4, and "0.63" on the on/off button takes 28 px and gives 17.64. Hover rows that grow do
    // so by a tenth: 16.8 becomes 18.48. "0.63" on the vertical choice gives 9.45 from the 15 px
    // upper choice, and the lower one, 13 px high, must use that same size.
    const FontCase cases[] = {
        { "FlatButton", 100, 30, nullptr, false, 19.2f, false, "Medium" },
        { "FlatButton", 100, 30, "0.5", true, 12.0f, false, "Medium" },   // no growth on hover
        { "AlertWndwButton", 100, 30, nullptr, false, 16.8f, true, "Medium" },
        { "AlertWndwButton", 100, 30, nullptr, true, 18.48f, true, "Medium" },
        { "DispFlatButton", 100, 30, nullptr, false, 16.8f, true, "Medium" },
        { "FlatTabButton", 100, 30, "0.5", false, 12.0f, true, "Medium" },
        { "FlatTextButton", 100, 30, nullptr, false, 19.6f, true, "Medium" },
        { "FlatOnOffButton", 100, 30, "0.63", false, 17.64f, true, "SemiBold" },
        { "LinIterpButton", 100, 30, "0.85", false, 23.8f, true, "Medium" },
        { "DirButton", 100, 20, nullptr, false, 11.7f, false, "Medium" },
        { "VecCenterModeButton", 100, 20, nullptr, false, 11.2f, true, "Medium" },
        { "VecCenterModeButton", 100, 20, nullptr, true, 12.32f, true, "Medium" },
        { "PanelButton", 100, 30, nullptr, false, 18.0f, false, "Medium" },
        { "MasterButton", 100, 30, "0.78", false, 23.4f, false, "SemiBold" },
        { "ModSelBtn", 100, 30, nullptr, false, 21.0f, false, "Medium" },
        { "PathIndivButton", 100, 30, nullptr, false, 24.0f, false, "SemiBold" },
        { "ModeButton", 100, 40, nullptr, false, 32.0f, false, "Bold" },
        { "ModeButton2", 100, 40, "0.55", false, 11.0f, false, "SemiBold" },
        { "FiltRouteButton", 100, 30, nullptr, false, 24.64f, false, "SemiBold" },
        { "PortModeButton", 100, 30, nullptr, false, 23.24f, false, "SemiBold" },
        { "EnvPageButton", 100, 30, nullptr, false, 27.16f, false, "Bold" },
        { "MacroButton", 60, 102, nullptr, false, 34.02f, false, "SemiBold" },
        { "ChoiseButton", 100, 30, nullptr, false, 19.92f, false, "SemiBold" },
        { "ChoiseButton2", 100, 30, nullptr, false, 15.86f, false, "SemiBold" },
        { "ChoiseButton3", 100, 40, nullptr, false, 14.104f, false, "Medium" },
        { "VerChoiseButton", 100, 40, "0.63", false, 9.45f, false, "Medium" },
    };

    const auto all = looks();

    for (const auto& c : cases)
    {
        auto& look = *all.at (c.look);
        auto b = makeButton (c.w, c.h, "A");
        // Some looks take their captions from these properties instead of the button text. Setting
        // all four on each button lets one loop serve all looks.
        for (const auto* key : { "name1", "name2", "choice1", "choice2" })
            b->getProperties().set (key, "A");
        if (c.fontsize != nullptr)
            b->getProperties().set ("fontsize", c.fontsize);
        // The hover state is given both on the button and as the draw argument below, so a look
        // sees the same answer whichever it reads.
        b->setState (c.highlighted ? juce::Button::buttonOver : juce::Button::buttonNormal);

        juce::Image image (juce::Image::ARGB, c.w, c.h, true);
        FontRecorder context (image);
        {
            juce::Graphics g (context);
            // Background and text go through the same context, so glyphs drawn as part of the
            // background are held to the same font rule.
            look.drawButtonBackground (g, *b, {}, c.highlighted, false);
            look.drawButtonText (g, *b, c.highlighted, false);
        }

        const auto what = juce::String (c.look) + " " + juce::String (c.w) + " x " + juce::String (c.h)
                        + (c.highlighted ? ", hovered" : "");
        // A point height must be converted with the same look and style first, because the
        // recorder stores the font's own height and the two scales differ.
        const auto expected = c.pointHeight
                                ? WidgetLookFrame::fontWithPointHeight (look, c.style, c.height).getHeight()
                                : c.height;

        // Without this the loop below would pass on an empty list. Being fatal, it also ends the
        // test at the first look that draws no glyph.
        ASSERT_FALSE (context.used.empty()) << what;
        for (const auto& use : context.used)
        {
            EXPECT_NEAR (use.height, expected, 1.0e-3f) << what;
            EXPECT_EQ (use.style, c.style) << what;
        }
    }
}
