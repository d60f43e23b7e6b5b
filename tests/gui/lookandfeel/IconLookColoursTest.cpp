// Which colour each icon look paints where, by toggle, hover, pressed and enabled state, read off
// rendered buttons: a probe is either one pixel that must be exactly a colour, or the strongest
// ink inside an area, which must be the expected colour blended over what lies beneath (so thin
// antialiased strokes count as well), or no ink there at all.

#include "IconLookCatalogue.h"
#include "IconLookKit.h"

namespace
{
using iconkit::body;
using iconkit::bodyOn;
using iconkit::canvas;
using iconkit::textOff;
using iconkit::textOn;

struct Probe
{
    juce::Rectangle<int> area;   // one pixel: must be exactly the colour
    juce::Colour under;          // for an area: what the ink is drawn over
};

Probe at (int x, int y) { return { { x, y, 1, 1 }, {} }; }
Probe inkIn (juce::Rectangle<int> area, juce::Colour under) { return { area, under }; }

::testing::AssertionResult shows (const juce::Image& image, const Probe& p, juce::Colour expected)
{
    if (p.area.getWidth() == 1 && p.area.getHeight() == 1)
        return guitest::pixelIs (image, p.area.getX(), p.area.getY(), expected);

    // The pixel that strays furthest from what lies beneath carries the ink at its fullest.
    const auto distance = [] (juce::Colour a, juce::Colour b)
    {
        const auto dr = a.getRed() - b.getRed(), dg = a.getGreen() - b.getGreen(), db = a.getBlue() - b.getBlue();
        return std::sqrt ((float) (dr * dr + dg * dg + db * db));
    };

    juce::Colour strongest = p.under;
    for (auto y = p.area.getY(); y < p.area.getBottom(); ++y)
        for (auto x = p.area.getX(); x < p.area.getRight(); ++x)
            if (distance (image.getPixelAt (x, y), p.under) > distance (strongest, p.under))
                strongest = image.getPixelAt (x, y);

    if (expected == p.under)
        return distance (strongest, p.under) <= 3.0f
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "ink " << strongest.toDisplayString (true) << " in "
                                                   << p.area.toString() << ", expected none";

    // strongest = under + t (expected - under) for a coverage t near 1, give or take rounding.
    const float d[] = { (float) (expected.getRed() - p.under.getRed()), (float) (expected.getGreen() - p.under.getGreen()),
                        (float) (expected.getBlue() - p.under.getBlue()) };
    const float s[] = { (float) (strongest.getRed() - p.under.getRed()), (float) (strongest.getGreen() - p.under.getGreen()),
                        (float) (strongest.getBlue() - p.under.getBlue()) };
    const auto dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const auto t = dd > 0.0f ? (s[0] * d[0] + s[1] * d[1] + s[2] * d[2]) / dd : 0.0f;
    auto residual = 0.0f;
    for (int i = 0; i < 3; ++i)
        residual += (s[i] - t * d[i]) * (s[i] - t * d[i]);

    if (t >= 0.45f && t <= 1.05f && std::sqrt (residual) <= 12.0f)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "strongest ink in " << p.area.toString() << " is "
                                         << strongest.toDisplayString (true) << ", not "
                                         << expected.toDisplayString (true) << " (coverage " << t << ")";
}

const iconkit::State off {}, on { true }, hover { false, true, true }, hoverOn { true, true, true },
    pressed { false, true, true, true, true }, disabled { false, false }, disabledOn { true, false },
    downFlag { false, true, true, true, false };

juce::Colour over (juce::Colour under, juce::Colour c) { return under.overlaidWith (c); }

const juce::Colour defaultBg (0xff202020), darkBg (0xff262626), popupBg (0xff303030);
} // namespace

TEST (IconLookColours, EachLookPaintsItsPartsInTheColourOfTheState)
{
    juce::SharedResourcePointer<ZuCLAF_Base> base;
    juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
    iconkit::LookSet looks;

    struct Row
    {
        iconkit::Sample sample;
        const char* stateName;
        iconkit::State state;
        Probe probe;
        juce::Colour expected;
    };

    const iconkit::Sample presetMenu { "Preset", "Menu", 40, 20, {} };
    const iconkit::Sample svg2Edit { "Svg2", "Edit", 30, 30, { { "svgname", "edit" } } };
    const iconkit::Sample svgPower { "Svg", "Power", 24, 24, { { "svgname", "power" } } };
    const iconkit::Sample popup { "Popup", "", 40, 20, { { "bgcolor", "0xff303030" } } };
    const iconkit::Sample ftype { "Ftype", "LP", 60, 30, {} };
    const iconkit::Sample oscSaw { "OscWave", "Saw", 40, 20, {} };
    const iconkit::Sample waveSin { "Waveform", "Sin", 30, 21, {} };
    const iconkit::Sample lfoSat { "Lfo", "Sat", 40, 20, {} };
    const iconkit::Sample lfoEmpty { "Lfo", "----", 40, 20, {} };
    const iconkit::Sample rc { "Rc", "R", 20, 20, {} };
    const iconkit::Sample led { "OnOff", "", 20, 20, {} };
    const iconkit::Sample power2 { "OnOff", "Power", 20, 20, { { "svgname", "power2" } } };
    const iconkit::Sample powerSmall { "OnOff", "Power", 20, 20, { { "svgname", "power" } } };
    const iconkit::Sample vecPower { "Power", "Power", 24, 24, {} };
    const iconkit::Sample sync { "Sync", "Sync", 24, 24, {} };
    const iconkit::Sample rotDir { "RotDir", "2", 30, 24, { { "bgcolor", "ff262626" } } };
    const iconkit::Sample pathMode { "PathMode", "Once", 30, 24, { { "bgcolor", "ff262626" } } };
    const iconkit::Sample solo { "Solo", "", 20, 20, {} };
    const iconkit::Sample phLink { "PhLink", "", 60, 20, {} };
    const iconkit::Sample arrow { "Arrow", "<", 20, 20, {} };
    const iconkit::Sample vecArw { "VecArw", ">", 16, 24, {} };
    const iconkit::Sample seqDir { "SeqDir", ">", 30, 16, { { "bgcolor", "0x00000000" } } };
    const iconkit::Sample load { "Load", "Load", 50, 20, {} };
    const iconkit::Sample vecLoad { "VecLoad", "Load", 50, 20, { { "bgcolor", "0xff262626" }, { "outlinecolor", "0xff595959" } } };
    const iconkit::Sample bookmarkUp { "Bookmark", "Load", 24, 24, {}, "up" };
    const iconkit::Sample closePush { "Close", "Close", 24, 24, {} };

    const juce::Colour svgOn (0xff616263);
    const auto ledLit = bodyOn.withAlpha (0.9f).brighter (0.1f);
    const auto ledDim = bodyOn.withAlpha (0.5f).darker (0.3f);

    const Row rows[] = {
        // Top bar: body by toggle (darker while disabled or under the mouse), icon by press and toggle.
        { presetMenu, "off", off, at (3, 10), body },
        { presetMenu, "off", off, inkIn ({ 13, 5, 14, 10 }, body), textOff },
        { presetMenu, "on", on, at (3, 10), bodyOn },
        { presetMenu, "on", on, inkIn ({ 13, 5, 14, 10 }, bodyOn), svgOn },
        { presetMenu, "hover", hover, at (3, 10), body.darker (0.55f) },
        { presetMenu, "hover on", hoverOn, at (3, 10), bodyOn.darker (0.2f) },
        { presetMenu, "pressed", pressed, inkIn ({ 13, 5, 14, 10 }, body.darker (0.55f)), textOn },
        { presetMenu, "disabled", disabled, inkIn ({ 13, 5, 14, 10 }, body), over (body, textOff.withAlpha (0.3f)) },
        { presetMenu, "disabled on", disabledOn, at (3, 10), bodyOn.darker (0.38f) },
        { presetMenu, "disabled on", disabledOn, inkIn ({ 13, 5, 14, 10 }, bodyOn.darker (0.38f)), svgOn },

        // Browser icons: no body; the frame darkens away from the mouse and fills while pressed.
        { svg2Edit, "off", off, inkIn ({ 6, 6, 18, 18 }, canvas), textOff },
        { svg2Edit, "off", off, inkIn ({ 0, 10, 2, 10 }, canvas), textOff.darker (0.3f) },
        { svg2Edit, "on", on, inkIn ({ 6, 6, 18, 18 }, canvas), textOn },
        { svg2Edit, "hover", hover, inkIn ({ 0, 10, 3, 10 }, canvas), textOff },
        { svg2Edit, "pressed", pressed, at (15, 15), textOff },
        { svg2Edit, "disabled on", disabledOn, inkIn ({ 6, 6, 18, 18 }, canvas), textOn },

        // Rack header: body always the button colour, grey outline under the mouse.
        { svgPower, "on", on, at (1, 1), body },
        { svgPower, "on", on, inkIn ({ 6, 6, 12, 12 }, body), textOn },
        { svgPower, "pressed", pressed, inkIn ({ 6, 6, 12, 12 }, body), textOff },
        { svgPower, "hover", hover, at (0, 12), juce::Colour (0xffaaaaaa) },

        // Eye: "bgcolor" behind; the eye brightens under the mouse and turns text-on while pressed.
        { popup, "on", on, at (0, 0), popupBg },
        { popup, "on", on, inkIn ({ 8, 2, 24, 16 }, popupBg), textOff },
        { popup, "hover", hover, inkIn ({ 8, 2, 24, 16 }, popupBg), textOff.brighter (0.9f) },
        { popup, "pressed", pressed, inkIn ({ 8, 2, 24, 16 }, popupBg), textOn },

        // Effect toggles: body on only while enabled, brighter under the mouse, dark outline.
        { ftype, "off", off, at (0, 0), defaultBg },
        { ftype, "off", off, at (3, 3), body },
        { ftype, "off", off, at (1, 15), juce::Colour (0xff101010) },
        { ftype, "off", off, inkIn ({ 12, 4, 36, 22 }, body), textOff },
        { ftype, "on", on, at (3, 3), bodyOn },
        { ftype, "on", on, inkIn ({ 12, 4, 36, 22 }, bodyOn), textOn },
        { ftype, "hover", hover, at (3, 3), body.brighter (0.18f) },
        { ftype, "disabled on", disabledOn, at (3, 3), body },
        { ftype, "disabled on", disabledOn, inkIn ({ 12, 4, 36, 22 }, body), body.overlaidWith (textOn.withMultipliedAlpha (0.4f)) },   // faded

        // Oscillator waves: translucent fill while on and enabled; the wave shows while disabled.
        { oscSaw, "off", off, at (3, 3), defaultBg },
        { oscSaw, "off", off, inkIn ({ 5, 5, 30, 10 }, defaultBg), textOff },
        { oscSaw, "on", on, at (3, 3), over (defaultBg, bodyOn.withAlpha (0.25f)) },
        { oscSaw, "on", on, inkIn ({ 5, 5, 30, 10 }, over (defaultBg, bodyOn.withAlpha (0.25f))), textOn },
        { oscSaw, "hover", hover, at (1, 10), over (defaultBg, bodyOn.withAlpha (0.85f)) },
        { oscSaw, "disabled on", disabledOn, at (3, 3), defaultBg },
        { oscSaw, "disabled on", disabledOn, inkIn ({ 5, 5, 30, 10 }, defaultBg), textOff },

        // LFO waves: frame filled while on; nothing at all while disabled.
        { waveSin, "off", off, at (3, 3), canvas },
        { waveSin, "off", off, inkIn ({ 4, 4, 22, 13 }, canvas), textOff },
        { waveSin, "on", on, at (3, 3), bodyOn },
        { waveSin, "on", on, inkIn ({ 4, 4, 22, 13 }, bodyOn), textOn },
        { waveSin, "hover", hover, inkIn ({ 0, 8, 2, 5 }, canvas), bodyOn },
        { waveSin, "disabled on", disabledOn, inkIn ({ 0, 0, 30, 21 }, canvas), canvas },

        // LFO options: the fill stays while disabled, the icon does not; "----" never lights its icon.
        { lfoSat, "off", off, at (3, 3), canvas },
        { lfoSat, "off", off, inkIn ({ 10, 4, 20, 12 }, canvas), textOff },
        { lfoSat, "on", on, inkIn ({ 10, 4, 20, 12 }, bodyOn), textOn },
        { lfoSat, "disabled on", disabledOn, at (3, 3), bodyOn },
        { lfoSat, "disabled on", disabledOn, inkIn ({ 3, 3, 34, 14 }, bodyOn), bodyOn },
        { lfoEmpty, "on", on, at (3, 3), bodyOn },

        // Die: text-on only while pressed, faint frame under the mouse, no frame while disabled.
        { rc, "on", on, inkIn ({ 2, 2, 15, 15 }, canvas), textOff },
        { rc, "pressed", pressed, inkIn ({ 2, 2, 15, 15 }, canvas), textOn },
        { rc, "hover", hover, at (0, 10), over (canvas, textOff.withAlpha (0.5f)) },

        // LED and power icons in the body colours.
        { led, "off", off, at (10, 10), over (body, ledDim) },
        { led, "on", on, at (10, 10), over (body, ledLit) },
        { led, "disabled on", disabledOn, at (10, 10), over (body, ledLit) },
        { power2, "off", off, inkIn ({ 1, 1, 18, 18 }, canvas), body },
        { power2, "on", on, inkIn ({ 1, 1, 18, 18 }, canvas), bodyOn },
        { power2, "hover", hover, at (1, 3), over (canvas, bodyOn.withAlpha (0.6f)) },
        { powerSmall, "hover", hover, at (1, 3), over (canvas, bodyOn.withAlpha (0.5f)) },
        { powerSmall, "off", off, at (1, 3), canvas },

        // Vector oscillator switch: icon by toggle, enabled or not.
        { vecPower, "off", off, at (1, 1), body },
        { vecPower, "off", off, inkIn ({ 3, 3, 18, 18 }, body), textOff },
        { vecPower, "disabled on", disabledOn, inkIn ({ 3, 3, 18, 18 }, body), textOn },
        { vecPower, "hover", hover, at (0, 12), textOn },

        // Metronome: outline only, text-on at half strength, while disabled.
        { sync, "on", on, inkIn ({ 2, 2, 20, 20 }, body), textOn },
        { sync, "hover", hover, at (0, 12), over (body, bodyOn.withAlpha (0.9f)) },
        { sync, "disabled", disabled, inkIn ({ 2, 2, 20, 20 }, body), over (body, textOn.withAlpha (0.5f)) },

        // Rotation direction: filled while on or pressed, outlined otherwise, faint while disabled.
        { rotDir, "off", off, at (0, 12), body },
        { rotDir, "off", off, inkIn ({ 5, 2, 20, 20 }, darkBg), textOff },
        { rotDir, "on", on, at (3, 12), bodyOn },
        { rotDir, "on", on, inkIn ({ 5, 2, 20, 20 }, bodyOn), textOn },
        { rotDir, "down flag", downFlag, at (3, 12), bodyOn },
        { rotDir, "disabled on", disabledOn, at (0, 12), over (darkBg, bodyOn.withAlpha (0.3f)) },
        { rotDir, "disabled on", disabledOn, inkIn ({ 5, 2, 20, 20 }, darkBg), darkBg },

        // Path mode: frames only; nothing but the fill while disabled.
        { pathMode, "on", on, at (0, 12), over (darkBg, bodyOn.withAlpha (0.3f)) },
        { pathMode, "hover on", hoverOn, at (0, 12), over (over (darkBg, bodyOn.withAlpha (0.3f)), bodyOn.withAlpha (0.8f)) },
        { pathMode, "on", on, inkIn ({ 6, 3, 18, 18 }, darkBg), textOn },
        { pathMode, "off", off, inkIn ({ 6, 3, 18, 18 }, darkBg), textOff },
        { pathMode, "disabled on", disabledOn, inkIn ({ 0, 0, 30, 24 }, darkBg), darkBg },

        // Solo and link: outline in the glyph colour while off; brighter under the mouse; enabled
        // state ignored.
        { solo, "off", off, at (0, 10), textOff },
        { solo, "hover", hover, at (0, 10), textOff.brighter (0.5f) },
        { solo, "on", on, at (2, 10), bodyOn },
        { solo, "hover on", hoverOn, at (2, 10), bodyOn.brighter (0.5f) },
        { solo, "on", on, inkIn ({ 5, 5, 10, 10 }, bodyOn), textOn },
        { solo, "disabled on", disabledOn, inkIn ({ 5, 5, 10, 10 }, bodyOn), textOn },
        { phLink, "off", off, inkIn ({ 3, 3, 54, 14 }, body), textOff },
        { phLink, "pressed", pressed, inkIn ({ 3, 3, 54, 14 }, body), textOff },

        // Arrows: by press, opaque while enabled, 30 % while disabled.
        { arrow, "on", on, inkIn ({ 2, 2, 16, 16 }, canvas), textOff },
        { arrow, "pressed", pressed, inkIn ({ 2, 2, 16, 16 }, canvas), textOn },
        { arrow, "disabled", disabled, inkIn ({ 2, 2, 16, 16 }, canvas), over (canvas, textOff.withAlpha (0.3f)) },
        { arrow, "hover", hover, at (0, 10), over (canvas, textOff.withAlpha (0.5f)) },
        { vecArw, "pressed", pressed, inkIn ({ 2, 2, 12, 20 }, canvas), textOn },
        { vecArw, "disabled", disabled, inkIn ({ 0, 0, 16, 24 }, canvas), canvas },

        // Selector segment.
        { seqDir, "off", off, at (0, 8), body },
        { seqDir, "on", on, at (2, 8), bodyOn },
        { seqDir, "on", on, inkIn ({ 4, 4, 22, 8 }, bodyOn), textOn },
        { seqDir, "disabled on", disabledOn, at (0, 8), over (canvas, bodyOn.withAlpha (0.3f)) },
        { seqDir, "disabled on", disabledOn, inkIn ({ 2, 2, 26, 12 }, canvas), canvas },

        // Wave loader.
        { load, "off", off, inkIn ({ 0, 5, 2, 10 }, body), juce::Colour (0xff707070) },
        { load, "off", off, at (2, 3), body },
        { load, "on", on, inkIn ({ 10, 3, 30, 14 }, body), textOff },
        { load, "hover", hover, inkIn ({ 0, 5, 2, 10 }, body.darker (0.3f)), juce::Colour (0xffdddddd) },
        { load, "hover", hover, at (2, 3), body.darker (0.3f) },
        { load, "pressed", pressed, at (2, 3), bodyOn.darker (0.3f) },
        { load, "pressed", pressed, inkIn ({ 10, 3, 30, 14 }, bodyOn.darker (0.3f)), textOn },
        { vecLoad, "off", off, at (2, 3), body },
        { vecLoad, "down flag", downFlag, at (3, 3), bodyOn },
        { vecLoad, "down flag", downFlag, inkIn ({ 10, 2, 30, 16 }, bodyOn), textOn },
        { vecLoad, "disabled", disabled, inkIn ({ 10, 2, 30, 16 }, body), textOff },
        { bookmarkUp, "off", off, at (0, 0), body },
        { bookmarkUp, "off", off, inkIn ({ 4, 4, 16, 16 }, body), textOff },
        { bookmarkUp, "pressed", pressed, inkIn ({ 4, 4, 16, 16 }, body), textOn },
        { bookmarkUp, "disabled", disabled, inkIn ({ 4, 4, 16, 16 }, body), textOff },
        { closePush, "off", off, inkIn ({ 2, 2, 20, 20 }, body), textOff },
        { closePush, "hover", hover, inkIn ({ 2, 2, 20, 20 }, body), bodyOn },
        { closePush, "pressed", pressed, inkIn ({ 2, 2, 20, 20 }, body), textOn },
    };

    for (const auto& row : rows)
    {
        auto button = iconkit::makeButton (row.sample);
        const auto image = iconkit::paint (looks.byName (row.sample.look), *button, row.state);

        EXPECT_TRUE (shows (image, row.probe, row.expected))
            << row.sample.look << " \"" << row.sample.text << "\" " << row.stateName << " at "
            << row.probe.area.toString();
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (IconLookColours, CloseButtonThatTogglesWashesUnderTheMouseAndKeepsItsCrossInTextColours)
{
    juce::SharedResourcePointer<ZuCLAF_CloseButton> look;
    auto button = iconkit::makeButton ({ "Close", "Close", 24, 24, {} });
    button->setClickingTogglesState (true);

    const auto washed = over (body, bodyOn.withAlpha (0.1f));
    const auto hovered = iconkit::paint (*look, *button, hover);
    EXPECT_TRUE (guitest::pixelIs (hovered, 0, 0, washed));
    EXPECT_TRUE (shows (hovered, inkIn ({ 2, 2, 20, 20 }, washed), textOff));

    const auto hoveredOn = iconkit::paint (*look, *button, hoverOn);
    EXPECT_TRUE (shows (hoveredOn, inkIn ({ 2, 2, 20, 20 }, washed), textOn));

    // A disabled cross is hollow: its centre, where the bars cross, stays the body colour.
    const auto hollow = iconkit::paint (*look, *button, disabled);
    EXPECT_TRUE (guitest::pixelIs (hollow, 12, 12, body));
    EXPECT_TRUE (guitest::pixelIs (iconkit::paint (*look, *button, off), 12, 12, textOff));
}
