/*
 * Paints buttons with the shared looks into images and checks the pixels, mostly from tables of
 * cases. One group of tests probes for expected colours, caption ink and corners; another compares
 * two paintings pixel by pixel, to show which inputs a look reads, that it matches JUCE's own
 * paint path, and that it keeps nothing from the button drawn before. The last test feeds in bad
 * property values and tiny sizes and counts non-finite geometry. Buttons get their options as
 * component properties, which setProperties parses from one string, and fixture.paint turns
 * button, look and state into an image.
 */
#include "TextButtonLookFixture.h"

#include <limits>

namespace
{
using guitest::ButtonColours;
using guitest::ButtonState;
using TextButtonLooks = guitest::TextButtonLookTest;

// Filled by position as toggled, highlighted, down, enabled. The disabled constants must spell out
// all four, because enabled is the last field and defaults to true. disabledHover is a state set
// by hand to show whether a hover effect also asks for the enabled state.
constexpr ButtonState off {}, on { true }, hover { false, true }, onHover { true, true },
                      down { false, false, true }, disabled { false, false, false, false },
                      disabledOn { true, false, false, false }, disabledHover { false, true, false, false };

// The value named nothing is fully transparent, which is what a pixel keeps when no drawing
// reaches it, since paint starts from a transparent background unless told otherwise.
constexpr juce::uint32 offBody = ButtonColours::body, onBody = ButtonColours::bodyOn,
                       offText = ButtonColours::text, onText = ButtonColours::textOn,
                       darkGrey = 0xff202020, nothing = 0x00000000;

/** A caption colour as a disabled button shows it: faded over its body. */
juce::uint32 dimmed (juce::uint32 text, juce::uint32 body)
{
    // The text keeps 40 percent of its alpha and is then laid over the opaque body. For the
    // on-text colour (240, 224, 96) over the off body (16, 64, 160) this gives about (106, 128,
    // 134), far from both, so a probe can tell a dimmed caption from a full one.
    return juce::Colour (body).overlaidWith (juce::Colour (text).withMultipliedAlpha (0.4f)).getARGB();
}

/** Properties as "key=value;key=value". */
void setProperties (juce::Component& c, const char* text)
{
    // Pieces without "=" are skipped, so an empty text sets nothing. The split is at the first
    // "=", and each value is stored as a string: "issvg=1" stores the text 1, not a number. Blanks
    // are not trimmed, so they would become part of the key or value.
    for (const auto& pair : juce::StringArray::fromTokens (text, ";", {}))
        if (pair.contains ("="))
            c.getProperties().set (pair.upToFirstOccurrenceOf ("=", false, false),
                                   pair.fromFirstOccurrenceOf ("=", false, false));
}

// Counts exact mismatches, with no tolerance. Only the area of the first image is walked, so both
// images are expected to have the same size.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    auto n = 0;
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

int pixelsOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    auto n = 0;
    // An area that reaches past the image is cut to it, and one wholly outside counts 0 instead of
    // reading pixels that do not exist.
    const auto clipped = area.getIntersection (image.getBounds());
    for (auto y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (auto x = clipped.getX(); x < clipped.getRight(); ++x)
            if (guitest::sameColour (image.getPixelAt (x, y), colour, 8))
                ++n;
    return n;
}
} // namespace

// Each row paints a new button in one state and looks for one colour in one probe area. The rows
// pair states that differ in a single flag, such as hover and disabledHover, so that a failure
// points to the flag the look no longer respects.
TEST_F (TextButtonLooks, ColoursFollowToggleHoverPressAndEnabledState)
{
    struct ColourCase
    {
        const char* look;
        ButtonState state;
        juce::Rectangle<int> probe;   // one pixel: it has the colour; larger: the colour shows in it
        juce::uint32 colour;
        bool shows = true;            // false: the colour shows nowhere in the probe
        // The size comes before the properties, so a row that sets properties must also write out
        // shows, w and h, even when they keep their default values.
        int w = 100, h = 30;
        const char* properties = "";
    };

    // Both rectangles fit the default 100 x 30 button. The caption box stays 10 pixels clear of
    // the sides and 4 of the top and bottom, which keeps outlines out of it; the whole button is
    // used to show that a colour appears nowhere.
    const juce::Rectangle<int> caption { 10, 4, 80, 22 }, wholeButton { 0, 0, 100, 30 };

    // Two expected colours are worked out rather than taken from the constants. With bgcolor
    // ffff0000 and a bglayercolor of 80000000, half-transparent black over red leaves about half
    // the red, 0xff800000. The macro pad's off fill is the on colour with its alpha byte replaced
    // by 0x2e, that is 46 / 255 or about 18 percent, and it can be read back as such because the
    // image behind it is transparent.
    const ColourCase cases[] = {
        // Flat button: "on" needs the enabled state; a disabled caption is dimmed, not hidden.
        { "FlatButton", off, { 2, 15, 1, 1 }, offBody },
        { "FlatButton", on, { 2, 15, 1, 1 }, onBody },
        { "FlatButton", disabledOn, { 2, 15, 1, 1 }, offBody },
        { "FlatButton", off, caption, offText },
        { "FlatButton", on, caption, onText },
        { "FlatButton", disabledOn, wholeButton, onText, false },
        { "FlatButton", disabledOn, wholeButton, offText, false },
        { "FlatButton", disabledOn, caption, dimmed (onText, offBody) },
        { "FlatButton", off, { 0, 15, 1, 1 }, 0xff101010 },
        { "FlatButton", off, { 0, 0, 1, 1 }, darkGrey, true, 100, 30, "corner=4" },
        { "FlatButton", hover, { 0, 15, 1, 1 }, 0xffffffff, true, 100, 30, "outlinecolor=80ffffff" },
        { "FlatButton", off, { 0, 15, 1, 1 }, 0xffffffff, false, 100, 30, "outlinecolor=80ffffff" },
        { "FlatButton", disabledHover, { 0, 15, 1, 1 }, 0xffffffff, false, 100, 30, "outlinecolor=80ffffff" },
        { "FlatButton", on, caption, onText, true, 100, 30, "issvg=1;svgtype=onoff" },
        { "FlatButton", on, wholeButton, onText, false, 100, 30, "issvg=1" },
        { "AlertWndwButton", off, { 2, 15, 1, 1 }, offBody },
        { "AlertWndwButton", off, { 0, 15, 1, 1 }, 0xff181818 },   // half the outline over the fill
        { "AlertWndwButton", onHover, caption, onText },
        { "AlertWndwButton", disabledOn, wholeButton, offText, false },
        { "AlertWndwButton", disabledOn, caption, dimmed (onText, offBody) },
        { "AlertWndwButton", on, wholeButton, onText, false, 100, 30, "issvg=1;svgtype=onoff" },
        { "AlertWndwButton", on, caption, onText, true, 100, 30, "issvg=1;svgtype=metoronome" },

        // Selector boxes: the fill follows the toggle alone, the caption needs the enabled state.
        { "DispFlatButton", off, { 0, 0, 1, 1 }, nothing, true, 20, 20 },
        { "DispFlatButton", off, { 19, 19, 1, 1 }, nothing, true, 20, 20 },
        { "DispFlatButton", off, { 1, 1, 1, 1 }, offBody, true, 20, 20 },
        { "DispFlatButton", off, { 18, 18, 1, 1 }, offBody, true, 20, 20 },
        { "DispFlatButton", disabledOn, { 2, 15, 1, 1 }, onBody },
        { "DispFlatButton", disabledOn, caption, offText },
        { "DispFlatButton", on, caption, onText },
        { "DispFlatButton", hover, { 1, 15, 1, 1 }, 0xffcccccc },
        { "DispFlatButton", disabledHover, { 1, 15, 1, 1 }, offBody },
        { "FlatTabButton", on, { 5, 15, 1, 1 }, onBody },
        { "FlatTabButton", disabledOn, { 5, 15, 1, 1 }, darkGrey },   // no fill
        { "FlatTabButton", disabledOn, caption, onText },
        { "FlatTabButton", off, { 0, 0, 1, 1 }, 0xff000000, true, 100, 30, "bgcolor=ff000000" },

        // Flat text toggles: toggle state alone; only the hover outline needs the enabled state.
        { "FlatTextButton", off, { 0, 0, 1, 1 }, darkGrey },
        { "FlatTextButton", off, { 1, 15, 1, 1 }, offBody },
        { "FlatTextButton", disabledOn, { 2, 15, 1, 1 }, onBody },
        { "FlatTextButton", disabledOn, caption, onText },
        { "FlatTextButton", hover, { 1, 15, 1, 1 }, onBody },
        { "FlatTextButton", disabledHover, { 1, 15, 1, 1 }, offBody },
        { "FlatOnOffButton", on, caption, onText },
        { "FlatOnOffButton", hover, { 1, 15, 1, 1 }, onBody },
        { "LinIterpButton", off, caption, offText },
        { "LinIterpButton", hover, { 2, 15, 1, 1 }, offBody },   // the thin hover line stays outside

        // Layered button: held down counts as on; "on" fill needs the enabled state.
        { "DirButton", off, { 0, 0, 1, 1 }, 0xff000000 },
        { "DirButton", off, { 10, 15, 1, 1 }, offBody },
        { "DirButton", down, { 10, 15, 1, 1 }, onBody },
        { "DirButton", down, caption, onText },
        { "DirButton", disabledOn, { 10, 15, 1, 1 }, offBody },
        { "DirButton", disabledOn, wholeButton, onText, false },
        { "DirButton", disabledOn, caption, dimmed (onText, offBody) },
        { "DirButton", off, { 0, 0, 1, 1 }, 0xff800000, true, 100, 30, "bgcolor=ffff0000;bglayercolor=80000000" },
        { "VecCenterModeButton", off, { 0, 0, 1, 1 }, darkGrey },
        { "VecCenterModeButton", on, { 10, 15, 1, 1 }, onBody },
        { "VecCenterModeButton", down, { 10, 15, 1, 1 }, offBody },
        { "VecCenterModeButton", down, caption, offText },
        { "VecCenterModeButton", disabledOn, { 10, 15, 1, 1 }, offBody },
        { "VecCenterModeButton", disabledOn, wholeButton, onText, false },
        { "VecCenterModeButton", disabledOn, caption, dimmed (onText, offBody) },

        // Panel and master toggles paint the same enabled or not.
        { "PanelButton", off, { 5, 15, 1, 1 }, offBody },
        { "PanelButton", disabledOn, { 5, 15, 1, 1 }, onBody },
        { "PanelButton", disabledOn, caption, onText },
        { "MasterButton", disabledOn, { 5, 15, 1, 1 }, onBody },
        { "MasterButton", off, caption, offText },

        // Modulation-select and option toggles.
        { "ModSelBtn", off, { 5, 15, 1, 1 }, offBody },
        { "ModSelBtn", disabledOn, { 5, 15, 1, 1 }, onBody },
        { "ModSelBtn", hover, { 0, 15, 1, 1 }, 0xffeeeeee },
        { "ModSelBtn", on, caption, onText },
        { "PathIndivButton", on, { 0, 0, 1, 1 }, offBody },
        { "PathIndivButton", disabledOn, { 5, 15, 1, 1 }, onBody },
        { "PathIndivButton", off, caption, offText },

        // Two-name mode buttons: the current name in the on-text colour.
        { "ModeButton", off, { 0, 0, 50, 30 }, onText },
        { "ModeButton", off, { 50, 0, 50, 30 }, offText },
        { "ModeButton", on, { 50, 0, 50, 30 }, onText },
        { "ModeButton", hover, { 0, 15, 1, 1 }, onBody },
        { "ModeButton", disabledHover, wholeButton, onBody, false },
        { "ModeButton", disabled, wholeButton, onText, false },
        { "ModeButton2", disabledOn, { 0, 20, 100, 20 }, onText, true, 100, 40 },
        { "ModeButton2", disabledOn, { 0, 0, 100, 20 }, offText, true, 100, 40 },
        { "ModeButton2", off, { 50, 0, 1, 1 }, nothing, true, 100, 40 },

        // Two-half buttons: the active half in the on colours, enabled or not.
        { "FiltRouteButton", off, { 4, 1, 1, 1 }, onBody },
        { "FiltRouteButton", off, { 96, 1, 1, 1 }, offBody },
        { "FiltRouteButton", disabledOn, { 4, 1, 1, 1 }, offBody },
        { "FiltRouteButton", disabledOn, { 96, 1, 1, 1 }, onBody },
        { "FiltRouteButton", off, { 4, 2, 42, 26 }, onText },
        { "FiltRouteButton", off, { 54, 2, 42, 26 }, offText },
        { "FiltRouteButton", off, { 1, 15, 1, 1 }, darkGrey },
        { "FiltRouteButton", hover, { 0, 15, 1, 1 }, onBody },
        { "PortModeButton", on, { 54, 2, 42, 26 }, onText },
        { "EnvPageButton", down, { 0, 15, 1, 1 }, onBody },

        // Macro pad: solid or translucent, the caption always in the on-text colour.
        { "MacroButton", on, { 30, 20, 1, 1 }, onBody, true, 60, 102 },
        { "MacroButton", off, { 30, 20, 1, 1 }, (onBody & 0x00ffffff) | 0x2e000000, true, 60, 102 },
        { "MacroButton", off, { 1, 76, 58, 25 }, onText, true, 60, 102 },
        { "MacroButton", hover, { 1, 1, 58, 62 }, onText, true, 60, 102 },

        // Two-choice buttons: the first choice active while the toggle is off.
        { "ChoiseButton", off, { 5, 5, 1, 1 }, onBody },
        { "ChoiseButton", off, { 55, 5, 1, 1 }, offBody },
        { "ChoiseButton", disabledOn, { 55, 5, 1, 1 }, onBody },
        { "ChoiseButton", off, { 0, 0, 1, 1 }, darkGrey },
        { "ChoiseButton", onHover, { 52, 3, 45, 24 }, onText },
        { "ChoiseButton", off, { 3, 3, 47, 24 }, onText, true, 100, 30, "choice1=tri" },
        { "ChoiseButton", off, { 52, 3, 45, 24 }, offText, true, 100, 30, "choice2=rect" },
        { "ChoiseButton", off, { 10, 3, 1, 1 }, 0xffff0000, true, 100, 30, "outlineflag=1;outlinecolor=ffff0000" },
        { "ChoiseButton", off, { 10, 3, 1, 1 }, 0xffff0000, false, 100, 30, "outlineflag=2;outlinecolor=ffff0000" },
        { "ChoiseButton2", off, { 10, 4, 1, 1 }, onBody },
        { "ChoiseButton2", off, { 60, 4, 1, 1 }, darkGrey },   // outlined only
        { "ChoiseButton2", disabledOn, { 60, 4, 1, 1 }, onBody },
        { "ChoiseButton2", on, { 4, 2, 43, 26 }, offText },
        { "ChoiseButton3", off, { 0, 0, 1, 1 }, nothing, true, 100, 40 },   // no background
        { "ChoiseButton3", off, { 10, 5, 1, 1 }, onBody, true, 100, 40 },
        { "ChoiseButton3", off, { 10, 25, 1, 1 }, nothing, true, 100, 40 },
        { "ChoiseButton3", disabledOn, { 10, 25, 1, 1 }, onBody, true, 100, 40 },
        { "ChoiseButton3", on, { 3, 3, 94, 17 }, offText, true, 100, 40 },
        { "VerChoiseButton", off, { 10, 7, 1, 1 }, onBody, true, 100, 40 },
        { "VerChoiseButton", off, { 10, 27, 1, 1 }, offBody, true, 100, 40 },
        { "VerChoiseButton", disabled, { 10, 7, 1, 1 }, offBody, true, 100, 40 },
        { "VerChoiseButton", disabledOn, { 5, 43, 90, 33 }, onText, true, 100, 80 },
        { "VerChoiseButton", off, { 10, 4, 1, 1 }, darkGrey, true, 100, 40 },
    };

    // The names in the table must match the keys of this map exactly; at() throws for an unknown
    // one, which fails the test instead of skipping the row.
    const auto all = looks();

    for (const auto& c : cases)
    {
        // A new button for each row keeps the properties of one case from reaching the next.
        auto b = makeButton (c.w, c.h, "Sync");
        setProperties (*b, c.properties);
        const auto image = paint (*all.at (c.look), *b, c.state);

        // The rows share the same assertions, so the whole case is spelled into the message;
        // without it a failure could not be traced to its row.
        const auto what = juce::String (c.look) + " toggled " + juce::String ((int) c.state.toggled)
                        + " hovered " + juce::String ((int) c.state.highlighted) + " down "
                        + juce::String ((int) c.state.down) + " enabled "
                        + juce::String ((int) c.state.enabled) + " [" + c.properties + "] at "
                        + c.probe.toString();
        const auto colour = juce::Colour (c.colour);

        // A single pixel must match, or must not when shows is false. In a larger area at least 4
        // matching pixels are needed, because antialiased glyph edges blend with the body and only
        // the inside of a stroke carries the full caption colour. The negative form is strict: not
        // one pixel may match.
        if (c.probe.getWidth() == 1 && c.probe.getHeight() == 1)
        {
            const auto is = guitest::pixelIs (image, c.probe.getX(), c.probe.getY(), colour, 3);
            EXPECT_EQ ((bool) is, c.shows) << what << ": " << is.message();
        }
        else if (c.shows)
            EXPECT_GE (pixelsOfColour (image, c.probe, colour), 4) << what << " shows " << colour.toString();
        else
            EXPECT_EQ (pixelsOfColour (image, c.probe, colour), 0) << what << " shows no " << colour.toString();
    }
}

// Shows which inputs a look reads by painting two variants and comparing the images. Equal images
// mean that the input which differs has no effect; different images mean that it does. No expected
// picture is stored, so the checks do not depend on how the installed font draws its glyphs.
TEST_F (TextButtonLooks, CaptionsAndIgnoredInputsPaintAsTheirLooksPromise)
{
    // Everything that may differ between the two sides of a comparison. Look and size stay in
    // PairCase, so both images come from the same look and have the same dimensions.
    struct Variant
    {
        ButtonState state;
        const char* text;
        const char* properties;
    };

    struct PairCase
    {
        const char* look;
        Variant a, b;
        bool same;
        int w = 100, h = 30;
    };

    // Rows with same set to true pin down defaults and ignored inputs: a missing name1 paints like
    // "----", and an "issvg" of 2 paints like no "issvg" at all. Rows with false guard against a
    // comparison that would pass because nothing is drawn: "onoff " with a trailing blank must
    // differ from the "ON" indicator. The last two rows belong together: down and hover look alike
    // on VecCenterModeButton but not on DirButton, where a press also switches to the on colours.
    const PairCase cases[] = {
        // The "onoff" text becomes an indicator only when written exactly so.
        { "FlatTextButton", { on, "onoff", "" }, { on, "ON", "" }, true },
        { "FlatTextButton", { off, "onoff", "" }, { off, "OFF", "" }, true },
        { "FlatTextButton", { on, "OnOff", "" }, { on, "ON", "" }, false },
        { "FlatTextButton", { on, "onoff ", "" }, { on, "ON", "" }, false },
        { "FlatOnOffButton", { on, "Sync", "" }, { on, "", "" }, true },
        { "FlatOnOffButton", { on, "Sync", "" }, { off, "Sync", "" }, false },
        { "LinIterpButton", { off, "Sync", "" }, { off, "Other", "" }, true },

        // Captions that come from properties, with their defaults.
        { "ModeButton", { off, "Sync", "" }, { off, "Other", "name1=----;name2=----" }, true },
        { "ModeButton2", { on, "Sync", "" }, { on, "Sync", "name1=----;name2=----" }, true },
        { "ChoiseButton2", { off, "Sync", "" }, { off, "Other", "choice1=----;choice2=----" }, true },
        { "ChoiseButton", { off, "", "choice1=Tri" }, { off, "", "choice1=tri" }, false },
        { "ChoiseButton", { off, "", "choice2=tri" }, { off, "", "choice2=rect" }, false },
        { "ChoiseButton", { off, "", "choice1=tri" }, { off, "", "choice1=tri;svglinewidth=1.0" }, false },
        { "VerChoiseButton", { disabled, "", "choice1=OSC1>OSC2;choice2=OSC2 Self" }, { disabled, "", "" }, true, 100, 40 },
        { "VerChoiseButton", { off, "", "choice1=OSC1>OSC2;choice2=OSC2 Self" }, { off, "", "" }, false, 100, 40 },

        // Icons: only exactly "issvg" 1 asks for one, and each look knows its own.
        { "FlatButton", { off, "Sync", "issvg=2" }, { off, "Sync", "" }, true },
        { "FlatButton", { off, "Sync", "issvg=1;svgtype=onoff" }, { off, "Sync", "issvg=1" }, false },
        { "AlertWndwButton", { off, "Sync", "issvg=1;svgtype=onoff" }, { off, "Sync", "issvg=1" }, true },
        { "DispFlatButton", { off, "Sync", "issvg=1;svgtype=metoronome" }, { off, "Sync", "issvg=1" }, false },
        { "FlatButton", { off, "Sync", "corner=0" }, { off, "Sync", "" }, true },
        { "FlatButton", { off, "Sync", "corner=4" }, { off, "Sync", "" }, false },

        // Properties a look does not read.
        { "ModSelBtn", { off, "Sync", "fontface=NoSuchFace" }, { off, "Sync", "fontface=Regular" }, true },
        { "PathIndivButton", { off, "Sync", "fontface=Bold;bgcolor=ffff0000" }, { off, "Sync", "" }, true },
        { "ChoiseButton3", { off, "", "bgcolor=ffff0000" }, { off, "", "" }, true, 100, 40 },
        { "PanelButton", { off, "Sync", "bgcolor=ffff0000" }, { off, "Sync", "" }, true },

        // Enabled state, hover and the down flag, where the look ignores them.
        { "PanelButton", { disabledOn, "Sync", "" }, { on, "Sync", "" }, true },
        { "MasterButton", { disabledOn, "Sync", "" }, { on, "Sync", "" }, true },
        { "ModeButton2", { disabledOn, "Sync", "" }, { on, "Sync", "" }, true, 100, 40 },
        { "FiltRouteButton", { disabledOn, "Sync", "" }, { on, "Sync", "" }, true },
        { "MacroButton", { disabledOn, "3", "" }, { on, "3", "" }, true, 60, 100 },
        { "ChoiseButton", { disabledOn, "", "" }, { on, "", "" }, true },
        { "ChoiseButton2", { disabledOn, "", "" }, { on, "", "" }, true },
        { "ChoiseButton3", { onHover, "", "" }, { on, "", "" }, true, 100, 40 },
        { "PanelButton", { down, "Sync", "" }, { hover, "Sync", "" }, true },
        { "MacroButton", { down, "3", "" }, { hover, "3", "" }, true, 60, 100 },
        { "ChoiseButton2", { down, "", "" }, { hover, "", "" }, true },
        { "PortModeButton", { down, "", "" }, { hover, "", "" }, true },
        { "VecCenterModeButton", { down, "Sync", "" }, { hover, "Sync", "" }, true },
        { "DirButton", { down, "Sync", "" }, { hover, "Sync", "" }, false },
    };

    const auto all = looks();

    // Builds its button anew on each call, so the two sides of a pair share nothing but the look.
    const auto render = [&] (const char* look, const Variant& v, int w, int h)
    {
        auto b = makeButton (w, h, v.text);
        setProperties (*b, v.properties);
        return paint (*all.at (look), *b, v.state);
    };

    for (const auto& c : cases)
    {
        const auto n = differingPixels (render (c.look, c.a, c.w, c.h), render (c.look, c.b, c.w, c.h));
        const auto what = juce::String (c.look) + ": \"" + c.a.text + "\" [" + c.a.properties
                        + "] against \"" + c.b.text + "\" [" + c.b.properties + "]";

        // Equal means identical to the last pixel. Different asks for more than 10 changed pixels,
        // so that a stray pixel does not count as a visible difference.
        if (c.same)
            EXPECT_EQ (n, 0) << what;
        else
            EXPECT_GT (n, 10) << what;
    }

    // The looks that paint everything with the background have an empty caption routine, and
    // all but the macro pad (whose caption is the button's text) never show the button's text.
    for (const juce::String look : { "FiltRouteButton", "PortModeButton", "EnvPageButton", "MacroButton",
                                     "ChoiseButton", "ChoiseButton2", "ChoiseButton3", "VerChoiseButton" })
    {
        // Any two texts would do here; one is much longer than the other, so that a drawn caption
        // would cover clearly different pixels.
        if (look != "MacroButton")
        {
            for (const auto state : { off, on, hover })
                EXPECT_EQ (differingPixels (render (look.toRawUTF8(), { state, "Sync", "" }, 100, 40),
                                            render (look.toRawUTF8(), { state, "A much longer caption", "" }, 100, 40)),
                           0) << look;
        }

        // Calls the caption routine alone on a transparent image, where any drawing would leave
        // ink. This matters because the framework calls it after the background in every paint, so
        // a caption drawn there would lie on top of the finished picture.
        auto b = makeButton (100, 40, "Sync");
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        {
            juce::Graphics g (image);
            all.at (look)->drawButtonText (g, *b, true, false);
        }
        EXPECT_EQ (guitest::inkCount (image, image.getBounds(), juce::Colours::transparentBlack), 0) << look;
    }

    // An empty text leaves only the background.
    auto empty = makeButton (100, 30, "");
    EXPECT_EQ (pixelsOfColour (paint (*flatText, *empty, off), { 0, 0, 100, 30 }, juce::Colour (offText)), 0);
}

// Connected edges mark the sides where a button touches its neighbour in a row or column. A corner
// stays round only if neither of the two sides that meet there is connected, so a row of buttons
// looks like one long rounded shape.
TEST_F (TextButtonLooks, RowsRoundOnlyTheirOuterCorners)
{
    struct CornerCase
    {
        const char* look;
        int connectedEdges;
        bool topLeft, topRight, bottomLeft, bottomRight;   // rounded
        const char* properties = "";
    };

    constexpr auto left = juce::Button::ConnectedOnLeft, right = juce::Button::ConnectedOnRight,
                   top = juce::Button::ConnectedOnTop, bottom = juce::Button::ConnectedOnBottom;

    // With only the right side connected, both right corners are square and both left ones round;
    // with left and right connected, none is round. The black bgcolor matters: these looks paint a
    // background of their own behind the body, and a rounded corner has to show black for the
    // check below. DirButton needs none, since its background is black by default. A curvefactor
    // of 0 makes corners square even with no side connected.
    const CornerCase cases[] = {
        { "FlatTabButton", 0, true, true, true, true, "bgcolor=ff000000" },
        { "FlatTabButton", right, true, false, true, false, "bgcolor=ff000000" },
        { "FlatTabButton", left | right, false, false, false, false, "bgcolor=ff000000" },
        { "FlatTabButton", left, false, true, false, true, "bgcolor=ff000000" },
        { "FlatTabButton", top, false, false, true, true, "bgcolor=ff000000" },
        { "FlatTabButton", bottom, true, true, false, false, "bgcolor=ff000000" },
        { "DirButton", right, true, false, true, false, "curvefactor=6" },
        { "DirButton", left | right, false, false, false, false, "curvefactor=6" },
        { "DirButton", left, false, true, false, true, "curvefactor=6" },
        { "DirButton", 0, false, false, false, false, "curvefactor=0" },
        { "VecCenterModeButton", right, true, false, true, false, "bgcolor=ff000000" },
        { "VecCenterModeButton", left, false, true, false, true, "bgcolor=ff000000" },
        { "ModSelBtn", left | right, true, true, true, true },   // its row's edges are not drawn
    };

    const auto all = looks();

    for (const auto& c : cases)
    {
        auto b = makeButton (100, 30);
        b->setConnectedEdges (c.connectedEdges);
        setProperties (*b, c.properties);
        // The image starts out black as well, so a corner also reads black where a look paints
        // nothing behind its rounded body.
        const auto image = paint (*all.at (c.look), *b, off, juce::Colours::black);

        // The outermost pixels of a 100 x 30 button, hence 99 and 29.
        const std::pair<juce::Point<int>, bool> corners[] = {
            { { 0, 0 }, c.topLeft }, { { 99, 0 }, c.topRight }, { { 0, 29 }, c.bottomLeft }, { { 99, 29 }, c.bottomRight }
        };

        // A rounded body leaves its corner pixel black, while a square one covers it with its own
        // colour, so "is black" must equal the rounded flag.
        for (const auto& [p, rounded] : corners)
            EXPECT_EQ (guitest::sameColour (image.getPixelAt (p.x, p.y), juce::Colours::black, 8), rounded)
                << c.look << " connected " << c.connectedEdges << " at " << p.toString();
    }
}

// An odd length cannot be split evenly: 41 / 2 gives two halves of 20 pixels, which cover 0 to 39
// and leave number 40 over. The test holds the looks to that split, once across and once down.
TEST_F (TextButtonLooks, TwoNameHalvesLeaveTheOddColumnEmpty)
{
    auto b = makeButton (41, 20);
    setProperties (*b, "name1=WW;name2=WW");

    // getRight() is one past the last inked column, so a value of at most 40 means that nothing
    // lies beyond column 39. The lower bound of 38 makes sure that the name is wide enough to test
    // the limit at all.
    const auto ink = guitest::inkBounds (paint (*mode, *b, off), juce::Colours::transparentBlack);
    EXPECT_GE (ink.getRight(), 38) << "the long name reaches the end of its half";
    EXPECT_LE (ink.getRight(), 40) << "column 40 stays empty";

    // The same check turned by 90 degrees: 41 rows give two halves of 20, and ink may not reach
    // row 40.
    auto tall = makeButton (20, 41);
    setProperties (*tall, "name1=WW;name2=WW;fontsize=1");
    EXPECT_LE (guitest::inkBounds (paint (*mode2, *tall, off), juce::Colours::transparentBlack).getBottom(), 40)
        << "row 40 stays empty";
}

// The other tests call the look directly through the fixture's paint. This one ties that shortcut
// to reality by comparing it with what JUCE draws for the same button and state, so if the two
// paths drift apart, it fails here.
TEST_F (TextButtonLooks, TheFrameworksOwnPaintDrawsThroughTheLook)
{
    for (const auto& [name, look] : looks())
    {
        for (const auto state : { off, onHover, down, disabledOn })
        {
            auto b = makeButton (100, 40, "Sync");
            // One string serves every look; a look ignores the keys it does not read, and those
            // that draw names or choices get real ones.
            setProperties (*b, "choice1=tri;choice2=Poly;name1=Mode1;name2=Mode2;corner=4");
            const auto direct = paint (*look, *b, state);

            // Direct painting has put the button back to normal, so the state is applied again. As
            // in the fixture, setState comes last because a change of the enabled state resets it.
            b->setToggleState (state.toggled, juce::dontSendNotification);
            b->setEnabled (state.enabled);
            b->setState (state.down ? juce::Button::buttonDown
                                    : (state.highlighted ? juce::Button::buttonOver : juce::Button::buttonNormal));

            EXPECT_EQ (differingPixels (guitest::snapshot (*b, look), direct), 0) << name;
        }
    }
}

// A plain TEST on purpose: the fixture has a member that holds this same look, which would raise
// both counts by one, to 3 and 2. The counts also require that nothing else in the process holds
// the look while the test runs.
TEST (TextButtonLookSharing, OneInstanceLivesFromTheFirstHolderToTheLast)
{
    {
        juce::SharedResourcePointer<ZuCLAF_ChoiseButton> first;
        juce::SharedResourcePointer<ZuCLAF_ChoiseButton> second;
        EXPECT_EQ (&first.get(), &second.get());
        EXPECT_EQ (first.getReferenceCount(), 2);
    }

    // Both earlier holders ended with the block above, so this one starts a new count at 1. Had
    // either left its reference behind, the count would be higher.
    juce::SharedResourcePointer<ZuCLAF_ChoiseButton> again;
    EXPECT_EQ (again.getReferenceCount(), 1) << "the last holder's end destroyed the look";
}

// A look outlives the buttons it draws, so a font size, colour or path stored in it by one paint
// could leak into the next. The same plain button is painted before and after a very different
// one; only the look could carry anything across.
TEST_F (TextButtonLooks, ButtonsDrawnInTurnDoNotInfluenceEachOther)
{
    // A button with every option its look might keep, at an odd size, drawn between two plain ones.
    const auto wild = "bgcolor=ffff0000;outlinecolor=ff00ff00;corner=9;fontsize=1e-44;fontface=Bold;"
                      "curvefactor=12;choice1=tri;choice2=rect;svglinewidth=4;outlineflag=1;"
                      "issvg=1;svgtype=onoff;name1=Left;name2=Right;bglayercolor=80ffffff";

    for (const auto& [name, look] : looks())
    {
        auto plain = makeButton (100, 40, "Sync");
        setProperties (*plain, "choice1=tri;choice2=rect");
        auto other = makeButton (30, 20, "Other");
        setProperties (*other, wild);

        // The middle image is thrown away, as only its effect on the look matters. It is painted
        // toggled and hovered, so that the on and hover paths run as well.
        const auto before = paint (*look, *plain, off);
        paint (*look, *other, onHover);
        EXPECT_EQ (differingPixels (before, paint (*look, *plain, off)), 0) << name;
    }
}

// Runs every look through sizes and property values that could break its arithmetic, such as a
// division by a zero height or a NaN scale. The main check is that no non-finite coordinate
// reaches the graphics context; where the factors leave no usable font size, the caption must also
// be gone rather than drawn at some fallback size.
TEST_F (TextButtonLooks, BadPropertiesAndTinyButtonsDrawNothingWrong)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct BadCase
    {
        const char* what;
        int w, h;
        // One value given to all the size properties together. A void var leaves them unset, which
        // is not the same as 0.0. Numbers go in as doubles, so NaN and infinity arrive as they are
        // and not as text.
        juce::var factor;
        // nullptr leaves the colour properties unset; any other text is set on all of them,
        // including text that is no hex number.
        const char* colour;
        bool captionsVanish = false;   // in every look whose caption "fontsize" scales
    };

    // The first six rows vary only the size, the others only the property values at a normal 60 x
    // 30. The row with 1.0e30 does not claim that captions vanish, so it is checked for finite
    // geometry alone.
    const BadCase cases[] = {
        { "zero-sized button", 0, 0, {}, nullptr },
        { "zero width", 0, 30, {}, nullptr },
        { "zero height", 60, 0, {}, nullptr },
        { "one pixel", 1, 1, {}, nullptr },
        { "two pixels high", 60, 2, {}, nullptr },
        { "three pixels wide", 3, 30, {}, nullptr },
        { "factors of 0", 60, 30, 0.0, nullptr, true },
        { "negative factors", 60, 30, -2.5, nullptr, true },
        { "factors that empty every box", 60, 30, 1.0e30, "" },
        { "NaN factors", 60, 30, nan, "0x", true },
        { "infinite factors", 60, 30, inf, "no hex at all", true },
        { "factors that are no number", 60, 30, "large", "xyz", true },
    };

    const auto background = juce::Colours::black;
    // The image is larger than the buttons: at offset (6, 8) a 60 x 30 button ends at x 65 and y
    // 37, inside 80 x 50. With the offset, a look has to draw relative to its own origin rather
    // than to the image.
    const juce::Rectangle<int> image (0, 0, 80, 50);
    const juce::Point<int> offset (6, 8);
    // These looks are left out of the missing-caption check, because "fontsize" does not scale
    // their captions; the finite-geometry check still covers them.
    const juce::StringArray fixedCaptionSize { "MacroButton", "FiltRouteButton", "PortModeButton",
                                               "EnvPageButton" };

    for (const auto& [name, look] : looks())
    {
        for (const auto& c : cases)
        {
            for (const auto state : { off, onHover, down, disabledOn })
            {
                auto b = makeButton (c.w, c.h, "Sync");
                // One connected side sends the looks that honour it through their partly rounded
                // outline, where some corners are round and others square.
                b->setConnectedEdges (juce::Button::ConnectedOnLeft);
                setProperties (*b, "issvg=0;choice1=tri;choice2=rect;outlineflag=1");
                if (! c.factor.isVoid())
                    for (const auto* key : { "fontsize", "curvefactor", "corner", "svglinewidth", "reducefactor" })
                        b->getProperties().set (key, c.factor);
                if (c.colour != nullptr)
                    for (const auto* key : { "bgcolor", "outlinecolor", "focuscolor", "bglayercolor" })
                        b->getProperties().set (key, c.colour);

                // Starts at 0 for each paint, because paint adds to it, and a failure then names
                // the exact case.
                auto nonFinite = 0;
                const auto drawn = paint (*look, *b, state, background, &nonFinite, offset, image);
                const auto what = name + ": " + c.what;

                EXPECT_EQ (nonFinite, 0) << what;

                if (c.captionsVanish && ! fixedCaptionSize.contains (name))
                {
                    // Both caption colours are looked for in the whole image, since looks with two
                    // names or choices draw one in each.
                    for (const auto colour : { onText, offText })
                        EXPECT_EQ (pixelsOfColour (drawn, image, juce::Colour (colour)), 0)
                            << what << ": no caption, no glyph";
                }
            }
        }

        // Icon captions take the same treatment.
        for (const auto* svg : { "metoronome", "onoff" })
        {
            // The 2 x 40 size leaves almost no width beside plenty of height, which a square icon
            // box has to cope with.
            for (const auto& size : { juce::Point<int> (0, 0), { 1, 1 }, { 2, 40 } })
            {
                auto b = makeButton (size.x, size.y);
                setProperties (*b, (juce::String ("issvg=1;svgtype=") + svg).toRawUTF8());
                auto nonFinite = 0;
                paint (*look, *b, on, background, &nonFinite, offset, image);
                EXPECT_EQ (nonFinite, 0) << name << ": " << svg << " at " << size.toString();
            }
        }
    }

    // A glyph box emptied by its size factor shows no glyph, not one at its design size.
    for (const auto* factor : { "0", "-1" })
    {
        // A full-size button rules out lack of space as the reason for a missing glyph. The
        // factors go in as text here, so "0" and "-1" have to be read as numbers by the look
        // before they can empty the box.
        auto b = makeButton (100, 30);
        setProperties (*b, (juce::String ("choice1=tri;choice2=rect;fontsize=") + factor).toRawUTF8());
        const auto drawn = paint (*choise, *b, off);
        for (const auto colour : { onText, offText })
            EXPECT_EQ (pixelsOfColour (drawn, drawn.getBounds(), juce::Colour (colour)), 0) << factor;
    }
}
