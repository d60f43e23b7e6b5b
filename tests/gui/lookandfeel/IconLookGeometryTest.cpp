// Where the icon looks put things: their boxes as plain numbers, the icons as drawn (recorded from
// the renderer) fitted into those boxes, which icon a text, name or property selects, the wave
// paths point by point, and the corners that square off where buttons join.

#include "IconLookCatalogue.h"
#include "IconLookKit.h"

#include "gui/lookandfeel/ButtonLookFrame.h"
#include "gui/lookandfeel/SelectorSegmentLook.h"
#include "gui/lookandfeel/WaveIconPaths.h"

namespace
{
using R = juce::Rectangle<float>;

// Counts the pixels whose colours differ by more than the tolerance. It walks the area of the
// first image only, so both images must have the same size: whatever the second has beyond that
// area would go unnoticed.
int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 2)
{
    auto n = 0;
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (! guitest::sameColour (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++n;
    return n;
}

using IconLookGeometry = guitest::LookTest;
} // namespace

// Works on static functions alone, so it needs neither a look instance nor a rendered image. A
// failure here means that the arithmetic of a box changed; the next test checks that the drawing
// really uses these boxes.
TEST (IconLookBoxes, BoxesFollowTheInsetsOfEachLook)
{
    struct Row
    {
        const char* what;
        R actual, expected;
    };

    // Shortens the rows below, where the segment box is tested at a normal height and just under
    // the height at which its inset disappears.
    const auto seg = [] (int w, int h) { return SelectorSegmentLook::iconBox (w, h); };
    // One call yields both the link and the text region. A button twice as wide as high has room
    // for both, while a square one gives its whole inner width to the link.
    const auto link2h = ZuCLAF_PhLinkButton::regions (40.0f, 20.0f);
    const auto linkSquare = ZuCLAF_PhLinkButton::regions (20.0f, 20.0f);

    // Two boxes worked through. LED at 40 x 20: the outer box is 38 x 18, the ring 9 % of its
    // width, 3.42, so the disc starts at 1 + 3.42 = 4.42 and is 38 - 6.84 = 31.16 wide; at 10 x 10
    // the ring would be 0.72 and is raised to 1. Arrow band at 20 px: an inset of 8 %, 1.6, then 5
    // % of the remaining 16.8, 0.84, gives 2.44 and a width of 15.12; the band is the middle 70 %
    // of that height, 10.584. The row with reduce 0.5 drops its origin because only the vanished
    // size matters.
    const Row rows[] = {
        { "preset body, free", ZuCLAF_PresetButton::bodyArea (40, 20, false, false), { 0.5f, 0.5f, 39, 19 } },
        { "preset body, joined both sides", ZuCLAF_PresetButton::bodyArea (40, 20, true, true), { 0.25f, 0.5f, 39.5f, 19 } },
        { "preset body, joined on the right", ZuCLAF_PresetButton::bodyArea (40, 20, false, true), { 0.5f, 0.5f, 39, 19 } },
        { "preset body, 1 px high", ZuCLAF_PresetButton::bodyArea (40, 1, false, false), {} },
        { "preset body, 1 px wide", ZuCLAF_PresetButton::bodyArea (1, 20, false, false), {} },
        { "preset chevron, 20 px", ZuCLAF_PresetButton::iconBox ("<", 40, 20).toFloat(), { 0, 5, 40, 10 } },
        { "preset menu, 20 px", ZuCLAF_PresetButton::iconBox ("Menu", 40, 20).toFloat(), { 0, 5, 40, 10 } },
        { "preset undo, 20 px", ZuCLAF_PresetButton::iconBox ("Undo", 40, 20).toFloat(), { 0, 3, 40, 14 } },
        { "preset chevron, 25 px", ZuCLAF_PresetButton::iconBox (">", 40, 25).toFloat(), { 0, 6, 40, 13 } },
        { "preset redo, 25 px", ZuCLAF_PresetButton::iconBox ("Redo", 40, 25).toFloat(), { 0, 3, 40, 19 } },
        { "preset lower-case menu is text", ZuCLAF_PresetButton::iconBox ("menu", 40, 20).toFloat(), {} },
        { "browser frame 30 x 30", ZuCLAF_SvgButton2::frameArea (30, 30), { 1, 1, 28, 28 } },
        { "browser icon 30 x 30", ZuCLAF_SvgButton2::iconBox (30, 30), { 1.28f, 1.28f, 27.44f, 27.44f } },
        { "rack header icon", ZuCLAF_SvgButton::iconBox (24, 24), { 0.24f, 0.24f, 23.52f, 23.52f } },
        { "eye", ZuCLAF_PopupButton::iconBox (40, 20), { 1, 2, 38, 16 } },
        { "effect wave 60 x 30", ZuCLAF_FtypeButton::waveBox (60, 30).toFloat(), { 6, 6, 48, 18 } },
        { "effect curve 60 x 30", ZuCLAF_FtypeButton::curveBox (60, 30).toFloat(), { 7, 7, 46, 16 } },
        { "effect text 60 x 30", ZuCLAF_FtypeButton::textBox (60, 30).toFloat(), { 3, 3, 54, 24 } },
        { "oscillator wave 40 x 20", ZuCLAF_OscWaveButton::waveBox (40, 20).toFloat(), { 5, 5, 30, 10 } },
        { "LFO wave 30 x 21", ZuCLAF_WaveformButton::iconBox (30, 21).toFloat(), { 4, 4, 22, 13 } },
        { "LFO option 40 x 20", ZuCLAF_LfoButton::iconBox ("Sat", 40, 20), { 0, 4, 40, 12 } },
        { "LFO plug 40 x 20", ZuCLAF_LfoButton::iconBox ("SC", 40, 20), { 2.4f, 6.4f, 35.2f, 7.2f } },
        { "die 20 x 20", ZuCLAF_RcButton::dieBox (20, 20), { 2, 2, 15, 15 } },
        { "die 10 x 10 (inset raised to 1)", ZuCLAF_RcButton::dieBox (10, 10), { 1, 1, 7, 7 } },
        { "LED outer 20 x 20", ZuCLAF_OnOffButton::outerBox (20, 20), { 1, 1, 18, 18 } },
        { "LED inner 20 x 20", ZuCLAF_OnOffButton::innerDisc (20, 20), { 2.62f, 2.62f, 14.76f, 14.76f } },
        { "LED inner 10 x 10 (ring raised to 1)", ZuCLAF_OnOffButton::innerDisc (10, 10), { 2, 2, 6, 6 } },
        { "LED inner 40 x 20 (ring from the width)", ZuCLAF_OnOffButton::innerDisc (40, 20), { 4.42f, 4.42f, 31.16f, 11.16f } },
        { "power symbol 20 x 20", ZuCLAF_OnOffButton::smallIconBox (20, 20), { 2, 2, 16, 16 } },
        { "rotary power 24 x 24", ZuCLAF_PowerButton::iconBox (24, 24), { 1.68f, 1.68f, 20.64f, 20.64f } },
        { "metronome default", ZuCLAF_SyncSvgButton::iconBox (24, 24, 0.03f), { 0.72f, 0.72f, 22.56f, 22.56f } },
        { "metronome reduce 0", ZuCLAF_SyncSvgButton::iconBox (24, 24, 0.0f), { 0, 0, 24, 24 } },
        { "metronome reduce 0.5 leaves nothing", ZuCLAF_SyncSvgButton::iconBox (24, 24, 0.5f).withZeroOrigin(), {} },
        { "segment icon 30 x 24", seg (30, 24), { 2, 2, 26, 20 } },
        { "segment icon below 10 px: no inset", seg (30, 9), { 0, 0, 30, 9 } },
        { "arrow band 20 px", ZuCLAF_ArrowButton::arrowBand (20, 20), { 2.44f, 4.708f, 15.12f, 10.584f } },
        { "arrow band 10 px (inset raised to 1)", ZuCLAF_ArrowButton::arrowBand (10, 10), { 1.4f, 2.48f, 7.2f, 5.04f } },
        { "wave unit arrow frame", ZuCLAF_VecArwButton::frameArea (16, 24), { 1, 1, 14, 22 } },
        { "wave unit arrow", ZuCLAF_VecArwButton::arrowBox (16, 24), { 3.2f, 3.2f, 9.6f, 17.6f } },
        { "segment arrow 10 px (inset 3)", ZuCLAF_SeqDirButton::arrowBox (30, 10).toFloat(), { 3, 3, 24, 4 } },
        { "link region, 2h wide", link2h.link, { 2.6f, 2.6f, 16.28f, 14.8f } },
        { "link text, 2h wide", link2h.text, { 21.658f, 2.6f, 15.742f, 14.8f } },
        { "link region, square", linkSquare.link, { 2.6f, 2.6f, 14.8f, 14.8f } },
        { "solo letter", ZuCLAF_SoloButton::letterBox (20, 20), { 4, 4, 12, 12 } },
        { "loader frame 20 x 10", ZuCLAF_LoadButton::frameArea (20, 10), { 0.5f, 0.5f, 19, 8 } },
        { "loader text 20 px (inset 2)", ZuCLAF_LoadButton::textArea (50, 20).toFloat(), { 2, 2, 46, 16 } },
        { "loader text 9 px (no inset)", ZuCLAF_LoadButton::textArea (50, 9).toFloat(), { 0, 0, 50, 9 } },
        { "browser icon button", ZuCLAF_BookmarkMenuButton::iconBox (24, 24), { 2.64f, 2.64f, 18.72f, 18.72f } },
        { "close cross, 30 px default", ZuCLAF_CloseButton::crossBox (30, 30, 0.03f), { 0.9f, 0.9f, 28.2f, 28.2f } },
        { "close cross, reduce 0.2", ZuCLAF_CloseButton::crossBox (30, 30, 0.2f), { 6, 6, 18, 18 } },
    };

    // The tolerance absorbs float rounding in the products, yet is far smaller than the step
    // between a raised and an unraised inset.
    for (const auto& row : rows)
        EXPECT_TRUE (iconkit::near (row.actual, row.expected, 0.001f)) << row.what;

    EXPECT_FLOAT_EQ (linkSquare.text.getWidth(), 0.0f) << "a square link button leaves the text no room";

    // The stroke thins with the height but stops at 1: scaled down in proportion from 1.2 at 21
    // px, a height of 17 would give about 0.97.
    EXPECT_FLOAT_EQ (ZuCLAF_WaveformButton::strokeWidth (21.0f), 1.2f);
    EXPECT_FLOAT_EQ (ZuCLAF_WaveformButton::strokeWidth (17.0f), 1.0f);
    EXPECT_FLOAT_EQ (ZuCLAF_WaveformButton::strokeWidth (1.0f), 1.0f);
}

// Checks the drawing against numbers instead of calling the box functions again, so that a look
// which computes the right box but draws into another one fails. The recorded fills carry colour
// and bounds, which makes this independent of antialiasing.
TEST_F (IconLookGeometry, IconsAreDrawnFittedIntoTheirBoxes)
{
    iconkit::LookSet looks;

    struct Row
    {
        iconkit::Sample sample;
        iconkit::State state;
        juce::Colour colour;   // the icon's colour in that state
        // Where the icon must end up. For icons with a "scale" property this is the shrunken box,
        // not the full one.
        R box;
    };

    // Scales a box about its centre, as "scale" does to an icon. The browser box of 27.44 at 0.85
    // becomes 23.324 wide, and since the centre stays at 15 it starts at 3.338.
    const auto shrunk = [] (R box, float s)
    { return box.withSizeKeepingCentre (s * box.getWidth(), s * box.getHeight()); };

    // The colour has to be the one the icon takes in the row's state, because the fill is looked
    // up by it: the power icon of OnOff is drawn in the body colour while off and in the body-on
    // colour while on. A "reducefactor" of 0.2 on a 30 px button insets the box by 0.2 * 30 = 6
    // and leaves 18.
    const Row rows[] = {
        { { "Preset", "<", 40, 20, {} }, {}, iconkit::textOff, { 0, 5, 40, 10 } },
        { { "Preset", "Undo", 40, 25, {} }, {}, iconkit::textOff, { 0, 3, 40, 19 } },
        { { "Preset", "Menu", 40, 20, {} }, { true }, juce::Colour (0xff616263), { 0, 5, 40, 10 } },
        { { "Svg2", "", 30, 30, { { "svgname", "edit" }, { "scale", 0.85 } } }, {}, iconkit::textOff,
          shrunk ({ 1.28f, 1.28f, 27.44f, 27.44f }, 0.85f) },
        { { "Svg2", "", 30, 30, { { "svgname", "minimize" } } }, { true }, iconkit::textOn, { 1.28f, 1.28f, 27.44f, 27.44f } },
        { { "Svg", "", 24, 24, { { "svgname", "power" }, { "scale", "0.85" } } }, {}, iconkit::textOff,
          shrunk ({ 0.24f, 0.24f, 23.52f, 23.52f }, 0.85f) },
        { { "Popup", "", 40, 20, {} }, {}, iconkit::textOff, { 1, 2, 38, 16 } },
        { { "Lfo", "SC", 40, 20, {} }, {}, iconkit::textOff, { 2.4f, 6.4f, 35.2f, 7.2f } },
        { { "Lfo", "Sync", 40, 20, {} }, {}, iconkit::textOff, { 0, 4, 40, 12 } },
        { { "Rc", "R", 20, 20, {} }, {}, iconkit::textOff, { 2, 2, 15, 15 } },
        { { "OnOff", "", 20, 20, { { "svgname", "power2" } } }, {}, iconkit::body, { 1, 1, 18, 18 } },
        { { "OnOff", "", 20, 20, { { "svgname", "power" } } }, { true }, iconkit::bodyOn, { 2, 2, 16, 16 } },
        { { "Power", "Power", 24, 24, {} }, {}, iconkit::textOff, { 1.68f, 1.68f, 20.64f, 20.64f } },
        { { "Sync", "", 30, 30, { { "reducefactor", 0.2 } } }, {}, iconkit::textOff, { 6, 6, 18, 18 } },
        { { "RotDir", "2", 30, 24, {} }, {}, iconkit::textOff, { 2, 2, 26, 20 } },
        { { "RotDir", "1", 30, 24, {} }, {}, iconkit::textOff, { 2, 2, 26, 20 } },
        { { "PathMode", "BackForce", 30, 24, {} }, {}, iconkit::textOff, { 2, 2, 26, 20 } },
        { { "PathMode", "Once", 30, 9, {} }, {}, iconkit::textOff, { 0, 0, 30, 9 } },
        { { "Solo", "", 20, 20, {} }, {}, iconkit::textOff, { 4, 4, 12, 12 } },
        { { "Arrow", "<", 20, 20, {} }, {}, iconkit::textOff, { 2.44f, 4.708f, 15.12f, 10.584f } },
        { { "Arrow", "down", 20, 20, {} }, {}, iconkit::textOff, { 2.44f, 4.708f, 15.12f, 10.584f } },
        { { "VecArw", ">", 16, 24, {} }, {}, iconkit::textOff, { 3.2f, 3.2f, 9.6f, 17.6f } },
        { { "SeqDir", ">", 30, 10, {} }, {}, iconkit::textOff, { 3, 3, 24, 4 } },
        { { "Bookmark", "Load", 24, 24, {}, "up" }, {}, iconkit::textOff, { 2.64f, 2.64f, 18.72f, 18.72f } },
        { { "Bookmark", "Load", 24, 24, {}, "" }, {}, iconkit::textOff, { 2.64f, 2.64f, 18.72f, 18.72f } },
        { { "Close", "", 30, 30, { { "reducefactor", 0.2 } } }, {}, iconkit::textOff, { 6, 6, 18, 18 } },
        { { "Close", "", 30, 30, {} }, {}, iconkit::textOff, { 0.9f, 0.9f, 28.2f, 28.2f } },
    };

    for (const auto& row : rows)
    {
        auto button = iconkit::makeButton (row.sample);
        const auto fills = iconkit::record (looks.byName (row.sample.look), *button, row.state);

        // Frames and outlines may share the icon's colour, so the last fill in that colour is
        // taken: the icon is painted on top of them.
        EXPECT_TRUE (iconkit::fittedInto (iconkit::lastIn (fills, row.colour), row.box))
            << row.sample.look << " \"" << row.sample.text << "\" " << row.sample.name;
    }

    // The link look fits the link and "OSC1" into their own regions, in the same colour.
    auto link = iconkit::makeButton ({ "PhLink", "", 40, 20, {} });
    const auto fills = iconkit::record (*looks.phLink, *link);
    // Gathers the bounds of the text-off fills in the order of painting; that order is all that
    // tells the outline, the link and the text apart here.
    const auto inText = [&] { std::vector<R> v; for (auto& f : fills) if (f.colour == iconkit::textOff) v.push_back (f.bounds); return v; }();
    ASSERT_GE (inText.size(), 3u);   // the off outline, the link, the text
    const auto regions = ZuCLAF_PhLinkButton::regions (40.0f, 20.0f);
    // Counted from the end, since the text is drawn last and the link just before it. The size
    // check above has to abort the test first, or these indices could fall outside the vector.
    EXPECT_TRUE (iconkit::fittedInto (inText[inText.size() - 2], regions.link));
    EXPECT_TRUE (iconkit::fittedInto (inText.back(), regions.text));
}

// Each row paints two buttons and states whether the pictures must match. Matching pairs pin down
// the fallbacks for unknown, empty or differently cased selectors; differing pairs prove that a
// selector has an effect at all, without which a look that ignored its text would pass.
TEST_F (IconLookGeometry, TextsNamesAndPropertiesSelectIconsAsTheirHoldersExpect)
{
    iconkit::LookSet looks;

    struct Row
    {
        // Both samples of a row must have the same size, because the comparison covers the first
        // image only.
        iconkit::Sample a, b;
        bool same;
    };

    using P = std::vector<std::pair<const char*, juce::var>>;
    // Only the value 1 makes a wave button of it. The rows with 2 show this: "2" then looks like
    // the plain caption "2" and unlike the wave of that number.
    const P wave { { "iswavebutton", 1 } };

    // For wave buttons the text is read as a number and kept within 0 to 2: "7" looks like "2",
    // "-1" like "0", and "abc" or an empty text counts as 0. Most other looks compare exactly:
    // OscWave turns "sin" into its Saw, and Arrow treats "Up" like no text, though "up" has an
    // icon. Svg does not know "edit", which Svg2 does.
    const Row rows[] = {
        { { "Preset", "menu", 40, 20, {} }, { "Preset", "Menu", 40, 20, {} }, false },
        { { "Preset", "Bottom", 40, 20, {} }, { "Preset", "", 40, 20, {} }, true },
        { { "Ftype", "7", 60, 30, wave }, { "Ftype", "2", 60, 30, wave }, true },
        { { "Ftype", "-1", 60, 30, wave }, { "Ftype", "0", 60, 30, wave }, true },
        { { "Ftype", "abc", 60, 30, wave }, { "Ftype", "0", 60, 30, wave }, true },
        { { "Ftype", "", 60, 30, wave }, { "Ftype", "0", 60, 30, wave }, true },
        { { "Ftype", "1", 60, 30, wave }, { "Ftype", "0", 60, 30, wave }, false },
        { { "Ftype", "2", 60, 30, { { "iswavebutton", 2 } } }, { "Ftype", "2", 60, 30, {} }, true },
        { { "Ftype", "2", 60, 30, { { "iswavebutton", 2 } } }, { "Ftype", "2", 60, 30, wave }, false },
        { { "OscWave", "Square", 40, 20, {} }, { "OscWave", "Saw", 40, 20, {} }, true },
        { { "OscWave", "", 40, 20, {} }, { "OscWave", "Saw", 40, 20, {} }, true },
        { { "OscWave", "sin", 40, 20, {} }, { "OscWave", "Saw", 40, 20, {} }, true },
        { { "OscWave", "Sin", 40, 20, {} }, { "OscWave", "Saw", 40, 20, {} }, false },
        { { "OscWave", "Pulse", 40, 20, {} }, { "OscWave", "Tri", 40, 20, {} }, false },
        { { "Waveform", "sin", 30, 21, {} }, { "Waveform", "Sin", 30, 21, {} }, true },
        { { "Waveform", "ExpLog", 30, 21, {} }, { "Waveform", "Sin", 30, 21, {} }, false },
        { { "Waveform", "Rnd", 30, 21, {} }, { "Waveform", "RectUp", 30, 21, {} }, false },
        { { "Lfo", "Sync2", 40, 20, {} }, { "Lfo", "----", 40, 20, {} }, true },
        { { "RotDir", "3", 30, 24, {} }, { "RotDir", "", 30, 24, {} }, true },
        { { "PathMode", "once", 30, 24, {} }, { "PathMode", "", 30, 24, {} }, true },
        { { "PathMode", "Loop", 30, 24, {} }, { "PathMode", "Once", 30, 24, {} }, false },
        { { "Arrow", "Up", 20, 20, {} }, { "Arrow", "", 20, 20, {} }, true },
        { { "Arrow", "up", 20, 20, {} }, { "Arrow", "", 20, 20, {} }, false },
        { { "VecArw", "x", 16, 24, {} }, { "VecArw", ">", 16, 24, {} }, true },
        { { "VecArw", "<", 16, 24, {} }, { "VecArw", ">", 16, 24, {} }, false },
        { { "SeqDir", "R1", 30, 16, {} }, { "SeqDir", "><1", 30, 16, {} }, false },
        { { "Bookmark", "Load", 24, 24, {}, "" }, { "Bookmark", "Load", 24, 24, {}, "menu" }, true },
        { { "Bookmark", "Load", 24, 24, {}, "Up" }, { "Bookmark", "Load", 24, 24, {}, "menu" }, true },
        { { "Bookmark", "Load", 24, 24, {}, "up" }, { "Bookmark", "Up", 24, 24, {}, "up" }, true },
        { { "Bookmark", "Load", 24, 24, {}, "folder" }, { "Bookmark", "Load", 24, 24, {}, "menu" }, false },
        { { "VecLoad", "Other", 50, 20, {} }, { "VecLoad", "Load", 50, 20, {} }, true },
        { { "Solo", "X", 20, 20, {} }, { "Solo", "", 20, 20, {} }, true },
        { { "PhLink", "OSC3", 60, 20, {} }, { "PhLink", "", 60, 20, {} }, true },
        { { "Svg2", "", 30, 30, { { "svgname", "Trash" } } }, { "Svg2", "", 30, 30, {} }, true },
        { { "Svg2", "", 30, 30, { { "svgname", "trash" } } }, { "Svg2", "", 30, 30, {} }, false },
        { { "Svg", "", 24, 24, { { "svgname", "edit" } } }, { "Svg", "", 24, 24, {} }, true },
        { { "Svg", "", 24, 24, { { "svgname", "menu" }, { "scale", "abc" } } }, { "Svg", "", 24, 24, {} }, true },
    };

    for (const auto& row : rows)
    {
        auto a = iconkit::makeButton (row.a);
        auto b = iconkit::makeButton (row.b);
        // Painted with the default state, so that only the selector can make a difference.
        const auto differing = differingPixels (iconkit::paint (looks.byName (row.a.look), *a),
                                                iconkit::paint (looks.byName (row.b.look), *b));
        const auto what = juce::String (row.a.look) + " \"" + row.a.text + "\"/" + row.a.name + " vs \""
                        + row.b.text + "\"/" + row.b.name;

        // Equal pairs may not differ in a single pixel beyond the tolerance. Different pairs must
        // differ in more than 5, so that a few stray edge pixels do not pass for another icon.
        if (row.same)
            EXPECT_EQ (differing, 0) << what;
        else
            EXPECT_GT (differing, 5) << what;
    }
}

// Covers the icons whose shape, not just their colour, depends on the toggle state, and the pair
// of arrows that mirror each other.
TEST_F (IconLookGeometry, StateSwapsTheIconWhereALookAsksForIt)
{
    iconkit::LookSet looks;

    // "minimize" points right while off and down while on, in both icon looks: the fitted
    // triangle is tall while off and wide while on.
    for (const auto* lookName : { "Svg2", "Svg" })
    {
        auto b = iconkit::makeButton ({ lookName, "", 30, 30, { { "svgname", "minimize" } } });
        // The icon changes colour together with its shape, so each state is looked up under its
        // own text colour.
        const auto offIcon = iconkit::lastIn (iconkit::record (looks.byName (lookName), *b), iconkit::textOff);
        const auto onIcon = iconkit::lastIn (iconkit::record (looks.byName (lookName), *b, { true }), iconkit::textOn);
        // The factor of 1.5 demands a clear direction: a shape that is about as wide as it is high
        // would fail both checks.
        EXPECT_GT (offIcon.getHeight(), 1.5f * offIcon.getWidth()) << lookName;
        EXPECT_GT (onIcon.getWidth(), 1.5f * onIcon.getHeight()) << lookName;
    }

    // The plug's half discs close up when the option is on: more ink in the middle of the box.
    auto plug = iconkit::makeButton ({ "Lfo", "SC", 80, 40, {} });
    // Centred on the 80 x 40 button: x runs from 34 to 46 around 40, y from 8 to 32 around 20. The
    // button is twice the usual size so that the gap between the halves spans enough pixels to
    // count.
    const juce::Rectangle<int> middle (34, 8, 12, 24);
    const auto offInk = guitest::inkCount (iconkit::paint (*looks.lfo, *plug), middle, iconkit::canvas);
    // The body is filled while the option is on, so ink is measured against the body-on colour
    // here and against the canvas above. With the canvas in both calls the fill itself would count
    // as ink.
    const auto onInk = guitest::inkCount (iconkit::paint (*looks.lfo, *plug, { true }), middle, iconkit::bodyOn);
    EXPECT_GT (onInk, offInk + 20);

    // The rotation arrow "1" is the mirror image of "2".
    auto one = iconkit::makeButton ({ "RotDir", "1", 30, 24, {} });
    auto two = iconkit::makeButton ({ "RotDir", "2", 30, 24, {} });
    const auto imageOne = iconkit::paint (*looks.rotDir, *one);
    const auto imageTwo = iconkit::paint (*looks.rotDir, *two);
    auto mismatches = 0;
    // Column x of one image is held against column 29 - x of the other, so 0 meets 29 in the 30 px
    // width.
    for (auto y = 0; y < 24; ++y)
        for (auto x = 0; x < 30; ++x)
            if (! guitest::sameColour (imageOne.getPixelAt (x, y), imageTwo.getPixelAt (29 - x, y), 3))
                ++mismatches;
    EXPECT_EQ (mismatches, 0);
    // An icon that is symmetric in itself would pass the mirror check too; the direct comparison
    // makes sure that the two really point different ways.
    EXPECT_GT (differingPixels (imageOne, imageTwo), 20);
}

// Reads the points back out of the finished path and checks the ones where a rule changes: starts,
// peaks, jumps and ends.
TEST (IconLookWaves, WavePathsFollowTheirIndexRules)
{
    using Wave = WaveIconPaths::Wave;

    struct Row
    {
        Wave wave;
        // Number of the point within the path; in the rows below it is also the point's x.
        int index;
        juce::Point<float> expected;
    };

    // y grows downwards, so 0 is the top of the wave and 100 the bottom. The jumps sit between
    // neighbouring indices: the pulse is at the bottom at 0, at the top from 1 to 49, at the
    // bottom again from 50 to 99 and back at the top at 100. The rising saw reaches the top at 99
    // and falls to the bottom at 100.
    const Row rows[] = {
        { Wave::sine, 0, { 0, 50 } },        { Wave::sine, 25, { 25, 0 } },      { Wave::sine, 50, { 50, 50 } },
        { Wave::sine, 75, { 75, 100 } },     { Wave::sine, 100, { 100, 50 } },
        { Wave::triangle, 0, { 0, 100 } },   { Wave::triangle, 50, { 50, 0 } },  { Wave::triangle, 100, { 100, 100 } },
        { Wave::triangle, 25, { 25, 50 } },
        { Wave::fallingRamp, 0, { 0, 0 } },  { Wave::fallingRamp, 50, { 50, 50 } }, { Wave::fallingRamp, 100, { 100, 100 } },
        { Wave::risingSaw, 0, { 0, 100 } },  { Wave::risingSaw, 99, { 99, 0 } },  { Wave::risingSaw, 100, { 100, 100 } },
        { Wave::pulse, 0, { 0, 100 } },      { Wave::pulse, 1, { 1, 0 } },        { Wave::pulse, 49, { 49, 0 } },
        { Wave::pulse, 50, { 50, 100 } },    { Wave::pulse, 99, { 99, 100 } },    { Wave::pulse, 100, { 100, 0 } },
    };

    for (const auto& row : rows)
    {
        const auto path = WaveIconPaths::make (row.wave);
        std::vector<juce::Point<float>> points;
        // For the start of a sub-path and for a line, x1 and y1 hold the point itself, so one
        // entry is collected per element.
        for (juce::Path::Iterator it (path); it.next();)
            points.push_back ({ it.x1, it.y1 });

        // Aborts before the indexing below, which would read past the end of a path with too few
        // points.
        ASSERT_EQ (points.size(), (size_t) WaveIconPaths::numPoints);
        EXPECT_NEAR (points[(size_t) row.index].x, row.expected.x, 0.01f) << (int) row.wave << " point " << row.index;
        EXPECT_NEAR (points[(size_t) row.index].y, row.expected.y, 0.1f) << (int) row.wave << " point " << row.index;
    }
}

// The curve box of a 60 x 30 button is { 7, 7, 46, 16 }: the curve starts at its bottom left, (7,
// 7 + 16 = 23), and ends at its top right, (7 + 46 = 53, 7). The control point at y 27 lies 4
// below the box and makes the curve stay low before it climbs.
TEST (IconLookWaves, ExpCurveRunsCornerToCornerWithItsControlPointBelowTheBox)
{
    const auto curve = ZuCLAF_FtypeButton::expCurve (ZuCLAF_FtypeButton::curveBox (60, 30).toFloat());
    juce::Path::Iterator it (curve);

    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    EXPECT_FLOAT_EQ (it.x1, 7.0f);
    EXPECT_FLOAT_EQ (it.y1, 23.0f);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::quadraticTo);
    // In a quadratic element x1 and y1 are the control point, and x2 and y2 the end point.
    EXPECT_FLOAT_EQ (it.x1, 50.6f);
    EXPECT_FLOAT_EQ (it.y1, 27.0f);
    EXPECT_FLOAT_EQ (it.x2, 53.0f);
    EXPECT_FLOAT_EQ (it.y2, 7.0f);
}

// A side that joins a neighbour squares both corners on that side, so that a row of buttons closes
// without notches. The flags add up: left and right together square all four.
TEST_F (IconLookGeometry, CornersTurnSquareOnlyWhereAButtonJoinsItsNeighbours)
{
    iconkit::LookSet looks;

    struct Row
    {
        const char* look;
        int flags;   // juce::Button::ConnectedEdgeFlags
        bool squareTopLeft, squareTopRight, squareBottomLeft, squareBottomRight;
    };

    // The right edge is called Rt because R already names the rectangle type in this file.
    constexpr int L = juce::Button::ConnectedOnLeft, Rt = juce::Button::ConnectedOnRight;
    constexpr int T = juce::Button::ConnectedOnTop, B = juce::Button::ConnectedOnBottom;

    const Row rows[] = {
        { "Preset", 0, false, false, false, false },
        { "Preset", L | Rt, true, true, true, true },
        { "Preset", Rt, false, true, false, true },
        { "Preset", T, true, true, false, false },
        { "RotDir", Rt, false, true, false, true },
        { "RotDir", L, true, false, true, false },
        { "SeqDir", L | Rt, true, true, true, true },
        { "Preset", B, false, false, true, true },
    };

    for (const auto& row : rows)
    {
        // Painted while on, so that the body has the body-on colour the corners are tested for;
        // the black background colour is far from it and cannot be mistaken for a filled corner.
        auto b = iconkit::makeButton ({ row.look, "", 40, 20, { { "bgcolor", "0xff000000" } } });
        b->setConnectedEdges (row.flags);
        const auto image = iconkit::paint (looks.byName (row.look), *b, { true });

        // One pixel in from each corner: inside a square body, outside a rounded one.
        const std::pair<juce::Point<int>, bool> corners[] = {
            { { 1, 1 }, row.squareTopLeft }, { { 38, 1 }, row.squareTopRight },
            { { 1, 18 }, row.squareBottomLeft }, { { 38, 18 }, row.squareBottomRight },
        };

        // On the 40 x 20 button the far probes are at 40 - 2 = 38 and 20 - 2 = 18, which mirrors
        // the 1 of the near ones.
        for (const auto& [p, square] : corners)
        {
            // The tolerance is wider than elsewhere in these tests because a pixel this close to
            // the edge may be slightly blended even inside a square corner.
            const auto filled = guitest::sameColour (image.getPixelAt (p.x, p.y), iconkit::bodyOn, 8);
            EXPECT_EQ (filled, square) << row.look << " edges " << row.flags << " at " << p.toString();
        }
    }
}

// Draws each caption a second time with the expected text, box, face and height and demands the
// same picture. That checks the font settings through their result, without asking the look for
// them.
TEST_F (IconLookGeometry, CaptionsAreSetInTheirFaceAndSizeInsideTheirBox)
{
    iconkit::LookSet looks;
    using H = ButtonLookFrame::HeightIs;

    struct Row
    {
        iconkit::Sample sample;
        // The text that must appear, which need not be the button's own: VecLoad shows "Load" even
        // when the button says "Other".
        const char* shown;
        juce::Rectangle<int> box;
        const char* face;
        float height;
        // Says how the height is to be understood; the same number gives letters of another size
        // under the other convention, so it belongs to the expected value.
        H convention;
    };

    // The heights follow from the boxes: with "fontsize" 0.95 the effect caption is 0.95 * 24 =
    // 22.8 high, without it 0.7 * 24 = 16.8. The lower-case "menu" stands here because the preset
    // look writes it out as text, while "Menu" gets an icon.
    const Row rows[] = {
        { { "Ftype", "LP", 60, 30, {} }, "LP", { 3, 3, 54, 24 }, "Medium", 16.8f, H::pointHeight },
        { { "Ftype", "LP", 60, 30, { { "fontsize", 0.95 }, { "fontface", "SemiBold" } } }, "LP", { 3, 3, 54, 24 },
          "SemiBold", 22.8f, H::pointHeight },
        { { "OscWave", "OSC1", 40, 20, { { "istextdisp", 1 } } }, "OSC1", { 5, 5, 30, 10 }, "Medium", 14.0f, H::pointHeight },
        { { "SeqDir", "R1", 30, 16, {} }, "R1", { 0, 0, 30, 16 }, "SemiBold", 9.6f, H::fontHeight },
        { { "Load", "Load", 50, 20, {} }, "Load", { 2, 2, 46, 16 }, "Medium", 9.6f, H::pointHeight },
        { { "VecLoad", "Other", 50, 20, {} }, "Load", { 0, 0, 50, 20 }, "Medium", 18.0f, H::fontHeight },
        { { "Preset", "Save", 50, 20, {} }, "Save", { 0, 0, 50, 20 }, "Medium", 15.0f, H::pointHeight },
        { { "Preset", "menu", 50, 20, {} }, "menu", { 0, 0, 50, 20 }, "Medium", 15.0f, H::pointHeight },
    };

    for (const auto& row : rows)
    {
        auto button = iconkit::makeButton (row.sample);
        // The reference picture, on the same canvas and in the same size as the real one. The
        // height is a parameter so that a deliberately wrong one can be drawn as well.
        const auto captionOnly = [&] (float height)
        {
            return guitest::render (row.sample.w, row.sample.h, iconkit::canvas, [&] (juce::Graphics& g)
            {
                ButtonLookFrame::drawCaption (g, row.shown, row.box,
                                              ButtonLookFrame::captionFont (*base, row.face, height, 1.0f, row.convention),
                                              iconkit::textOff);
            });
        };

        // Calls the text drawing directly and leaves out the button body, so that nothing but the
        // caption lies on the canvas.
        const auto drawn = guitest::render (row.sample.w, row.sample.h, iconkit::canvas, [&] (juce::Graphics& g)
                                            { looks.byName (row.sample.look).drawButtonText (g, *button, false, false); });

        // Rules out that two blank pictures are found equal in the next check.
        EXPECT_GT (guitest::inkCount (drawn, drawn.getBounds(), iconkit::canvas), 10) << row.sample.look;
        EXPECT_EQ (differingPixels (drawn, captionOnly (row.height)), 0) << row.sample.look << " " << row.shown;
        // Shows that the comparison is sensitive enough: a caption 15 % higher must be told apart,
        // otherwise the match above would say little about the height.
        EXPECT_GT (differingPixels (drawn, captionOnly (row.height * 1.15f)), 5) << row.sample.look << " " << row.shown;
    }
}
