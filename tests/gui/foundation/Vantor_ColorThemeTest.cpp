#include "gui/foundation/Vantor_ColorTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

namespace
{

struct ThemeTest : ::testing::Test
{
    juce::SharedResourcePointer<Vantor_ColorTheme> theme;

    std::uint32_t argb (int role, int scheme) const { return theme->getColour (role, scheme).getARGB(); }
};

// Each role's colour in scheme 0 ("Default"), by role number.
constexpr std::array<std::uint32_t, Theme::numRoles> defaultColumn {
    0xff2f2f2f, 0xff202020, 0xffdadada, 0xff292929, 0xff414141, 0xff888888, 0xff727272,
    0xffd5d5d5, 0xff1b1b1b, 0xff3a3a3a, 0xff484848, 0xffbbdbf3, 0xffc6c6c6, 0xff202020,
    0xff606060, 0xff656565, 0xffeeeeee, 0xff313131, 0xff656565, 0xff6f6f6f, 0xff202020,
    0xffbbdbf3, 0xffdadada, 0xff353535, 0xffbbdbf3, 0xfff19ca7, 0xffbdbdbd, 0xffc9c9c9,
    0xff616263, 0xff1d1d1d, 0xff3c3c3c, 0xffbbdbf3, 0xff686868, 0xff4b4b4b, 0xff565656,
    0xff343434, 0xffb3b3b3, 0xff545454, 0xff161616, 0xffa0a0a0, 0xff808080, 0xff818181,
    0xff1f1f1f, 0xff5f5f5f, 0xff464646, 0xff4f4f4f, 0xffcccccc, 0xff2f2f2f, 0xffafafaf,
    0xff787878, 0xff1f1f1f, 0xff161616, 0xff696969, 0xffaaaaaa, 0xff747474, 0xff0073a8,
};

struct FullRow
{
    int role;
    std::array<std::uint32_t, Theme::numSchemes> values;
};

const FullRow fullRows[] {
    { Theme::sectionBg,
      { 0xffdadada, 0xff484848, 0xff484848, 0xff484848, 0xffa59c8f, 0xff7a6759, 0xffa1a2a4,
        0xff92a760, 0xffc3c2ca, 0xff323944, 0xff32333d, 0xff7a3636, 0xffb0b49c, 0xff54404e,
        0xff384a41, 0xffa4787e, 0xff9c8f79, 0xff434a63, 0xff414146 } },
    { Theme::graphColour3,
      { 0xffbbdbf3, 0x3357a0d2, 0x339acd32, 0x33db7093, 0xb261db98, 0x33f5ce56, 0x99f4b72d,
        0x99e3dccd, 0x99feafba, 0x33fbb92b, 0x334bcddb, 0x1ad9d1bc, 0x99b983b0, 0x1a31f7c8,
        0x1af39146, 0x9974d8d3, 0x999dc2b3, 0x1afea3a0, 0x1ac3c3c4 } },
    { Theme::accent,
      { 0xffbbdbf3, 0xff57a0d2, 0xff9acd32, 0xffdb7093, 0xff52d88e, 0xfff5ca46, 0xfff4b72d,
        0xffe3dccd, 0xfffeafba, 0xfffbb92b, 0xff4bcddb, 0xffd9d1bc, 0xffb983b0, 0xff31f7c8,
        0xfff39146, 0xff74d8d3, 0xff9dc2b3, 0xfffea3a0, 0xffc3c3c4 } },
    { Theme::accent2,
      { 0xfff19ca7, 0xfffcabbd, 0xffe594a6, 0xff93db70, 0xfff6943d, 0xffe46d57, 0xff85d1e5,
        0xfff88a6e, 0xff63d09a, 0xff85d1e5, 0xffdb94c6, 0xffd4af37, 0xffafc530, 0xfff7b598,
        0xffc5c28a, 0xffe2e12a, 0xffc5a272, 0xff05d1d8, 0xffdfb159 } },
};

// WCAG relative luminance contrast, enough to tell readable text from unreadable.
double contrast (juce::Colour a, juce::Colour b)
{
    auto luminance = [] (juce::Colour c)
    {
        auto lin = [] (std::uint8_t v)
        {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin (c.getRed()) + 0.7152 * lin (c.getGreen()) + 0.0722 * lin (c.getBlue());
    };
    const double la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}
} // namespace

TEST_F (ThemeTest, IndexRulePlacesEveryRoleAndSchemeOnItsOwnEntry)
{
    struct Case { int role, scheme, entry; };
    for (const auto& c : { Case { Theme::menuBarBg, 0, 0 }, Case { Theme::sectionBg, 5, 43 },
                           Case { Theme::oscKnobBg, 18, 531 }, Case { Theme::tooltipLabelBg, 0, 533 },
                           Case { Theme::rackBg, 0, 552 }, Case { Theme::fxModKnobOutline, 0, 1027 },
                           Case { Theme::sourceTileRole, 18, 1064 } })
    {
        EXPECT_EQ (Theme::entryIndex (c.role, c.scheme), c.entry) << "role " << c.role << " scheme " << c.scheme;
        EXPECT_EQ (theme->getColour (c.role, c.scheme), theme->getEntry (c.entry));
    }

    // Roles and schemes cover entries 0 to 1064 once each, leaving out only the spare slot.
    std::set<int> used;
    for (int role = 0; role < Theme::numRoles; ++role)
        for (int scheme = 0; scheme < Theme::numSchemes; ++scheme)
            EXPECT_TRUE (used.insert (Theme::entryIndex (role, scheme)).second);

    EXPECT_EQ (used.size(), 1064u);
    EXPECT_EQ (*used.begin(), 0);
    EXPECT_EQ (*used.rbegin(), Theme::firstSingleEntry - 1);
    EXPECT_EQ (used.count (Theme::spareEntry), 0u);
    EXPECT_EQ (theme->getEntry (Theme::spareEntry).getARGB(), 0x00000000u);
}

TEST_F (ThemeTest, FixedValuesAreAsGiven)
{
    for (int role = 0; role < Theme::numRoles; ++role)
        EXPECT_EQ (theme->getEntry (Theme::entryIndex (role, 0)).getARGB(), defaultColumn[(size_t) role])
            << "role " << role;

    for (const auto& row : fullRows)
        for (int scheme = 0; scheme < Theme::numSchemes; ++scheme)
            EXPECT_EQ (argb (row.role, scheme), row.values[(size_t) scheme]) << "role " << row.role << " scheme " << scheme;

    struct Single { int entry; std::uint32_t value; };
    for (const auto& s : { Single { Theme::lfoColour, 0xff41b57d }, Single { Theme::envColour, 0xffec7ba8 },
                           Single { Theme::macroColour, 0xffed6d46 }, Single { Theme::stepSeqColour, 0xfff0e54d },
                           Single { Theme::mathColour, 0xff9079b6 }, Single { Theme::pointOutline, 0xff101010 },
                           Single { Theme::single1071, 0xffdddddd }, Single { Theme::single1072, 0xff757575 },
                           Single { Theme::single1073, 0xff4a4a4a }, Single { Theme::messageBg, 0xff414b64 },
                           Single { Theme::messageText, 0xffccced4 } })
        EXPECT_EQ (theme->getEntry (s.entry).getARGB(), s.value) << "entry " << s.entry;

    EXPECT_EQ (Theme::lfoColour, 1065);
    EXPECT_EQ (Theme::messageText, 1075);
    EXPECT_EQ (theme->getEntry (1064).getARGB(), 0xff00a1e9u);
}

TEST_F (ThemeTest, EverySchemeFollowsTheSharedPattern)
{
    const std::set<int> constantRoles { 0, 13, 28, 38, 42, 49, 51 };
    const std::set<int> nearBlackRoles { 1, 3, 8, 9, 29, 47, 50 };
    const std::set<int> accentRoles { 11, 21, 24, 25, 31, 55 };

    for (int scheme = 0; scheme < Theme::numSchemes; ++scheme)
    {
        SCOPED_TRACE ("scheme " + std::to_string (scheme));
        EXPECT_EQ (argb (Theme::fxDisplayAccent, scheme), argb (Theme::accent, scheme));

        for (int role = 0; role < Theme::numRoles; ++role)
        {
            const auto c = theme->getColour (role, scheme);

            if (constantRoles.count (role) != 0)
            {
                EXPECT_EQ (c.getARGB(), defaultColumn[(size_t) role]) << "role " << role;
            }
            if (nearBlackRoles.count (role) != 0)
            {
                EXPECT_LE (std::max ({ c.getRed(), c.getGreen(), c.getBlue() }), 0x40) << "role " << role;
            }
            if (role != Theme::graphColour3 || scheme == 0)
            {
                EXPECT_EQ (c.getAlpha(), 0xff) << "role " << role;
            }
            // The three dark schemes share one body and differ only in their accents.
            if ((scheme == 2 || scheme == 3) && accentRoles.count (role) == 0)
            {
                EXPECT_EQ (c.getARGB(), argb (role, 1)) << "role " << role;
            }
        }
        if (scheme == 2 || scheme == 3)
        {
            EXPECT_NE (argb (Theme::twoOscToggleOn, scheme), argb (Theme::twoOscToggleOn, 1));
        }

        // Knob and number-box texts stay well readable on what they are drawn on.
        EXPECT_GE (contrast (theme->getColour (Theme::knobText, scheme), theme->getColour (Theme::sectionBg, scheme)), 4.5);
        EXPECT_GE (contrast (theme->getColour (Theme::numberBoxText, scheme), theme->getColour (Theme::numberBoxBg, scheme)), 4.5);
    }

    // Not every role is constant: the section-dependent roles do follow the scheme.
    EXPECT_NE (argb (Theme::knobText, 0), argb (Theme::knobText, 1));
}

TEST_F (ThemeTest, TextRolesReadOnTheirBackgroundsInEveryScheme)
{
    // Text the panels draw in one role straight onto another; texts of the controls are
    // checked as drawn on screen (EditorText tests), these are painted into images and paths.
    struct Pair { int text, background; const char* where; };
    const Pair pairs[] {
        { Theme::sectionLine, Theme::sectionButton, "section titles (OSCILLATOR, MIXER, FILTER, VIBRATO)" },
        { Theme::secondaryButtonText, Theme::twoOscToggleOn2, "\"Osc Sync\" off" },
        { Theme::secondaryButtonText, Theme::sectionBg, "secondary buttons on the section" },
        { Theme::displayText, Theme::sectionBg, "display captions" },
        { Theme::knobText, Theme::sectionBg, "modulatable knob texts" },
        { Theme::numberBoxText, Theme::numberBoxBg, "number boxes" },
        { Theme::graphColour2, Theme::sectionBg, "filter, envelope, vibrato and XY knob values" },
        { Theme::graphColour2, Theme::graphColour4, "those values over their bars" },
        { Theme::modOscPropColour, Theme::sectionBg, "the modulated oscillator's mode menu" },
        { Theme::fxModeButtonText, Theme::fxModeButton, "effect mode buttons when off" },
    };
    for (int scheme = 0; scheme < Theme::numSchemes; ++scheme)
        for (const auto& p : pairs)
            EXPECT_GE (contrast (theme->getColour (p.text, scheme), theme->getColour (p.background, scheme)), 3.0)
                << p.where << ", scheme " << scheme;
}

TEST_F (ThemeTest, ReadsOutsideTheTableAreSafe)
{
    for (const int index : { -1, Theme::numEntries, 1 << 30 })
        EXPECT_EQ (theme->getEntry (index).getARGB(), 0x00000000u);

    for (const int role : { -1, Theme::numRoles })
        EXPECT_EQ (argb (role, 0), 0x00000000u);

    // A bad scheme is clamped as the stored setting would be, never read from a neighbour role.
    EXPECT_EQ (argb (Theme::accent, -4), argb (Theme::accent, 0));
    EXPECT_EQ (argb (Theme::accent, 19), argb (Theme::accent, 18));
    EXPECT_EQ (argb (Theme::sourceTileRole, 1000), 0xff00a1e9u);
}

TEST (ThemeSharing, HoldersShareOneTableThatIsRebuiltIdentically)
{
    std::array<std::uint32_t, Theme::numEntries> first {};
    {
        juce::SharedResourcePointer<Vantor_ColorTheme> a, b;
        EXPECT_EQ (&a.get(), &b.get());
        std::transform (a->getEntries().begin(), a->getEntries().end(), first.begin(), [] (auto c) { return c.getARGB(); });
    }
    juce::SharedResourcePointer<Vantor_ColorTheme> again;
    for (int i = 0; i < Theme::numEntries; ++i)
        EXPECT_EQ (again->getEntry (i).getARGB(), first[(size_t) i]) << "entry " << i;
}
