// Icon looks under whatever panels may hand them: sizes down to nothing, factors that are zero,
// negative, huge or no number, colour texts without digits; one shared instance serving many
// buttons; and text-path looks made before the base look is the default.

#include "FiniteGeometryContext.h"
#include "IconLookCatalogue.h"
#include "IconLookKit.h"

namespace
{
// Each row fills State in field order: toggled, enabled, highlighted, down, pressed. The fifth
// row, for example, is an enabled, untoggled button that is hovered, drawn down and really
// pressed; the last two are disabled, off and then on.
const iconkit::State allStates[] = {
    {}, { true }, { false, true, true }, { true, true, true }, { false, true, true, true, true },
    { false, false }, { true, false },
};

// Walks the area of a only, so both images must be the same size: extra pixels in a larger b would
// go uncounted.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    auto n = 0;
    for (auto y = 0; y < a.getHeight(); ++y)
        for (auto x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

using IconLookRobustness = guitest::LookTest;
} // namespace

// Crosses every catalogue sample with every variant and every state, painting through a context
// that counts non-finite geometry. Each sample gets 7 sizes, 10 bad numbers and 1 bad colour text,
// so 18 variants times 7 states make 126 paints.
TEST_F (IconLookRobustness, NoSizeOrPropertyLeadsALookToNonFiniteGeometry)
{
    iconkit::LookSet looks;

    const juce::var badNumbers[] = { 0, -3, 1.0e30, -1.0e30, "abc", "nan", "inf", "-inf", 0.5, 0.9 };
    const char* numberKeys[] = { "reducefactor", "scale", "fontsize", "fontsizefactor", "oncoloralpha" };
    const char* colourKeys[] = { "bgcolor", "outlinecolor", "circleoutlinecolor", "bglayercolor", "svgoncolor" };
    const std::pair<int, int> sizes[] = { { 0, 0 }, { 1, 1 }, { 1, 30 }, { 30, 1 }, { 2, 2 }, { 3, 3 }, { 0, 20 } };

    auto calls = 0;

    for (const auto& sample : iconkit::catalogue())
    {
        // Each variant changes one aspect of a freshly made button, so a failure points to a
        // single cause.
        std::vector<std::function<void (juce::TextButton&)>> variants;

        for (const auto& [w, h] : sizes)
            variants.push_back ([w = w, h = h] (juce::TextButton& b) { b.setSize (w, h); });

        // The lambda holds a reference to the array element, which is sound because badNumbers
        // outlives variants.
        for (const auto& value : badNumbers)
            variants.push_back ([&] (juce::TextButton& b)
            {
                // All five keys get the same value at once, so whichever of them a look reads, it
                // meets the bad number.
                for (const auto* key : numberKeys)
                    b.getProperties().set (key, value);
            });

        variants.push_back ([&] (juce::TextButton& b)
        {
            for (const auto* key : colourKeys)
                b.getProperties().set (key, "zz");
        });

        for (const auto& vary : variants)
        {
            for (const auto& state : allStates)
            {
                // A new button per case keeps the size and properties set by one variant out of
                // the next.
                auto button = iconkit::makeButton (sample);
                vary (*button);
                iconkit::apply (*button, state);

                // The image has a fixed size because the button may be 0 x 0.
                juce::Image image (juce::Image::ARGB, 40, 40, true);
                guitest::FiniteGeometryContext context (image);
                {
                    juce::Graphics g (context);
                    iconkit::paintOn (g, looks.byName (sample.look), *button, state);
                }

                EXPECT_EQ (context.nonFinite, 0) << sample.look << " \"" << sample.text << "\" "
                                                 << button->getWidth() << " x " << button->getHeight();
                ++calls;
            }
        }
    }

    // Guards against passing on an empty or shrunken catalogue: at 126 paints per sample, at least
    // 8 samples are needed (1008).
    EXPECT_GT (calls, 1000);
}

TEST_F (IconLookRobustness, AnIconBoxEmptiedByItsFactorOrSizeShowsNoIcon)
{
    // Fitting into an empty box must not fall back to drawing the icon at its raw size.
    iconkit::LookSet looks;

    // A case pairs a button with the colour its icon would be filled in, which is how the icon is
    // found among the recorded fills.
    struct Row
    {
        iconkit::Sample sample;
        juce::Colour iconColour;
    };

    const Row rows[] = {
        { { "Sync", "", 24, 24, { { "reducefactor", 0.5 } } }, iconkit::textOff },
        { { "Sync", "", 24, 24, { { "reducefactor", "0.7" } } }, iconkit::textOff },
        { { "Close", "", 24, 24, { { "reducefactor", 0.5 } } }, iconkit::textOff },
        { { "Svg2", "", 2, 2, { { "svgname", "trash" } } }, iconkit::textOff },
        { { "Svg", "", 24, 24, { { "svgname", "menu" }, { "scale", 0 } } }, iconkit::textOff },
        { { "Svg", "", 24, 24, { { "svgname", "menu" }, { "scale", -2 } } }, iconkit::textOff },
        { { "OnOff", "", 3, 3, { { "svgname", "power" } } }, iconkit::body },
        { { "Arrow", "<", 2, 2, {} }, iconkit::textOff },
        { { "Waveform", "Sin", 1, 21, {} }, iconkit::textOff },
    };

    for (const auto& row : rows)
    {
        auto button = iconkit::makeButton (row.sample);
        const auto fills = iconkit::record (looks.byName (row.sample.look), *button);
        // lastIn gives an empty rectangle when nothing was filled in that colour, so both an
        // omitted icon and one with empty bounds pass.
        const auto icon = iconkit::lastIn (fills, row.iconColour);

        EXPECT_TRUE (icon.isEmpty()) << row.sample.look << ": icon drawn at " << icon.toString();
    }

    // A square link button has no room for "OSC1": only the link is drawn in the glyph colour.
    auto square = iconkit::makeButton ({ "PhLink", "", 20, 20, {} });
    square->setToggleState (true, juce::dontSendNotification);
    // record applies the state to the button first, so toggled has to be passed here too; the
    // default state would switch the button off again.
    const auto fills = iconkit::record (*looks.phLink, *square, { true });
    EXPECT_EQ (std::count_if (fills.begin(), fills.end(), [] (auto& f) { return f.colour == iconkit::textOn; }), 1);
}

// Reversing the order gives each look different predecessors, so anything it kept from an earlier
// button would show as differing pixels.
TEST_F (IconLookRobustness, OneSharedInstanceServesEveryButtonWithoutCarryingAnythingOver)
{
    iconkit::LookSet looks;
    const auto samples = iconkit::catalogue();

    // The same buttons drawn in turn, forwards and then backwards, give the same pictures.
    std::vector<juce::Image> forwards, backwards (samples.size());
    for (const auto& s : samples)
    {
        auto b = iconkit::makeButton (s);
        // Copying a juce::Image shares its pixels, so createCopy gives each stored picture its
        // own.
        forwards.push_back (iconkit::paint (looks.byName (s.look), *b, { true, true, true }).createCopy());
    }

    // The decrement sits in the condition because the index is unsigned: 3 samples are visited as
    // 2, 1, 0.
    for (auto i = samples.size(); i-- > 0;)
    {
        auto b = iconkit::makeButton (samples[i]);
        backwards[i] = iconkit::paint (looks.byName (samples[i].look), *b, { true, true, true }).createCopy();
    }

    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ (differingPixels (forwards[i], backwards[i]), 0) << samples[i].look << " \"" << samples[i].text << "\"";

    // The LFO wave stroke comes from the height of the button whose wave is drawn, even right
    // after the background of a much taller button.
    auto tall = iconkit::makeButton ({ "Waveform", "Tri", 30, 60, {} });
    auto low = iconkit::makeButton ({ "Waveform", "Tri", 30, 14, {} });
    // The reference has the low button's own background before its wave. Strokes are recorded as
    // paths, so a thickness taken from the 60 high button would change the bounds compared below.
    const auto alone = iconkit::lastIn (iconkit::record (*looks.waveform, *low), iconkit::textOff);

    juce::Image image (juce::Image::ARGB, 30, 60, true);
    iconkit::RecordingContext context (image);
    {
        juce::Graphics g (context);
        looks.waveform->drawButtonBackground (g, *tall, {}, false, false);
        looks.waveform->drawButtonText (g, *low, false, false);
    }
    EXPECT_TRUE (iconkit::near (iconkit::lastIn (context.fills, iconkit::textOff), alone, 0.001f));
}

// Uses a plain TEST and sets the global default look itself, since the moment each look is
// constructed relative to that default is what is under test.
TEST (IconLookTextPaths, GlyphsAreTheSameWhetherMadeBeforeOrAfterTheBaseLookIsTheDefault)
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    ZuCLAF_SoloButton earlySolo;
    ZuCLAF_PhLinkButton earlyLink;

    // Holds the shared base look for the rest of the test, so it stays alive while it is the
    // default.
    juce::SharedResourcePointer<ZuCLAF_Base> base;
    juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
    ZuCLAF_SoloButton lateSolo;
    ZuCLAF_PhLinkButton lateLink;

    auto solo = iconkit::makeButton ({ "Solo", "", 40, 40, {} });
    auto link = iconkit::makeButton ({ "PhLink", "", 120, 40, {} });

    // Early and late looks alike paint with the base look as default, so only their time of
    // construction differs.
    const auto earlySoloImage = iconkit::paint (earlySolo, *solo).createCopy();
    const auto earlyLinkImage = iconkit::paint (earlyLink, *link).createCopy();
    EXPECT_EQ (differingPixels (earlySoloImage, iconkit::paint (lateSolo, *solo)), 0);
    EXPECT_EQ (differingPixels (earlyLinkImage, iconkit::paint (lateLink, *link)), 0);
    // Two blank pictures would also match, so this makes sure the comparison had a glyph to
    // compare.
    EXPECT_GT (guitest::inkCount (earlySoloImage, { 8, 8, 24, 24 }, iconkit::body), 50) << "the letter is drawn";

    // Takes the base look out of the global default before the shared pointer lets go of it. The
    // EXPECT checks above do not return on failure, so this line is still reached.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
