/*
 * Pins the geometry of the editor's areas: exact bounds at the base size, then how they change
 * with the oscillator section, the panel width and the strip height. Each test builds its own
 * EditorFixture and reaches the components through areas::mainPanel, so a size set in one test
 * does not reach another. Within a test one editor serves the cases in turn, and a case starts
 * from the layout the one before it left. Bounds are compared in whole pixels, so a change of
 * rounding in the layout can fail here just as a change of proportion does.
 */
#include "gui/shell/AreasTestHelpers.h"

#include "gui/shell/KeyboardPbPortPanel.h"

using areas::Rect;

// Every child of the upper panel, the strip, the bottom area and the keyboard page against the
// worked layouts at the editor's base size.
TEST (EditorAreasLayout, ChildrenLieWhereTheBaseSizeLayoutPutsThem)
{
    EditorFixture f;
    auto& m = areas::mainPanel (f);
    auto& upper = m.getUpperPanel();
    auto& strip = m.getModSrcPanel();
    auto& bottom = m.getBottomPanel();
    auto& modPanel = m.getBtmModPanel();
    m.showModPanel (0);
    auto& page = bottom.keyboardPage;
    auto& keys = page.keyboardPanel;
    auto& range = page.rangePortPanel.rangePanel;
    auto& port = page.rangePortPanel.portPanel;
    // Tile 8 serves three rows of the table: its own bounds, and those of its editor button and
    // its label inside it.
    auto* lfo1 = strip.getTile (8);
    // The table reads the panel after it has been opened and hidden again: getBounds() returns the
    // bounds last set whether or not a component is visible, so its rows hold for the hidden
    // panel.
    m.hideModPanel();

    // Rectangles are x, y, width, height relative to the component's own parent, not to the
    // editor. The first page button at (2, 5) therefore lies inside the selector, which itself
    // starts at (3, 38). Neighbours must add up when a number is changed: the oscillator section
    // ends at 1 + 431 = 432, and the mixer starts 3 pixels on at 435. The tile numbers do not
    // follow the screen: the top row begins with tiles 1, 3, 2, 7, 4.
    const std::tuple<const char*, juce::Component*, Rect> cases[] {
        { "oscillator section", &upper.getOscillatorPanel(), { 1, 1, 431, 346 } },
        { "vibrato strip", &upper.getVibratoPanel(), { 1, 350, 431, 46 } },
        { "mixer", &upper.getMixerPanel(), { 435, 1, 128, 395 } },
        { "filters", &upper.getFilterPanel(), { 566, 1, 307, 395 } },
        { "envelopes", &upper.getEnvPanel(), { 876, 1, 323, 395 } },
        { "math panel", &strip.mathPanel, { 2, 2, 239, 63 } },
        { "PB tile", strip.getTile (1), { 244, 4, 55, 28 } },
        { "PS tile", strip.getTile (3), { 302, 4, 55, 28 } },
        { "MW tile", strip.getTile (2), { 361, 4, 55, 28 } },
        { "R tile", strip.getTile (7), { 419, 4, 55, 28 } },
        { "V tile", strip.getTile (4), { 477, 4, 55, 28 } },
        { "KT tile", strip.getTile (5), { 244, 35, 55, 28 } },
        { "selector 1", &strip.selectors[0], { 302, 35, 55, 23 } },
        { "selector 2", &strip.selectors[1], { 361, 35, 55, 23 } },
        { "A tile", strip.getTile (6), { 419, 35, 55, 28 } },
        { "LFO1 tile", lfo1, { 537, 4, 68, 28 } },
        { "LFO2 tile", strip.getTile (9), { 609, 4, 68, 28 } },
        { "S&H tile", strip.getTile (10), { 681, 4, 68, 28 } },
        { "SEQ/MEnv3 tile", strip.getTile (13), { 681, 35, 68, 28 } },
        { "Env1 tile", strip.getTile (14), { 757, 4, 53, 28 } },
        { "Env2 tile", strip.getTile (15), { 813, 4, 53, 28 } },
        { "Env4 tile", strip.getTile (17), { 813, 35, 53, 28 } },
        { "macro panel", &strip.macroPanel, { 874, 2, 322, 60 } },
        { "editor button in a generator tile", &lfo1->editorButton, { 51, 1, 16, 23 } },
        { "name in a generator tile", &lfo1->label, { 1, 1, 47, 23 } },
        { "name in a plain tile", &strip.getTile (1)->label, { 1, 1, 53, 23 } },
        { "bottom modulation panel", &modPanel, { 668, 498, 530, 222 } },
        { "its page row", &modPanel.selector, { 2, 2, 526, 20 } },
        { "its pages", &modPanel.pageTabs, { 2, 24, 525, 195 } },
        { "bottom page tabs", &bottom.pageTabs, { 88, 2, 1110, 223 } },
        { "bottom page selector", &bottom.selector, { 3, 38, 81, 132 } },
        { "Lock", &bottom.lockButton, { 24, 171, 39, 18 } },
        { "first page button", &bottom.selector.buttons[0], { 2, 5, 77, 29 } },
        { "last page button", &bottom.selector.buttons[3], { 2, 98, 77, 29 } },
        { "keyboard page", &page, { 0, 0, 1110, 223 } },
        { "keyboard panel", &keys, { 111, 2, 997, 219 } },
        { "range and portamento column", &page.rangePortPanel, { 15, 24, 95, 175 } },
        { "master section", &keys.masterPanel, { 114, 10, 401, 50 } },
        { "keys", &keys.keyboard, { 114, 70, 864, 136 } },
        { "PB label", &keys.pbLabel, { 12, 11, 37, 17 } },
        { "MW label", &keys.mwLabel, { 58, 11, 37, 17 } },
        { "pitch wheel", &keys.pitchWheel, { 12, 31, 37, 168 } },
        { "modulation wheel", &keys.modWheel, { 58, 31, 37, 168 } },
        { "pitch-bend range panel", &range, { 2, 2, 91, 56 } },
        { "PB - label", &range.lowerLabel, { 5, 6, 38, 20 } },
        { "PB + label", &range.upperLabel, { 48, 6, 38, 20 } },
        { "PB - box", &range.lowerBox, { 5, 29, 38, 21 } },
        { "PB + box", &range.upperBox, { 48, 29, 38, 21 } },
        { "portamento panel", &port, { 2, 64, 91, 109 } },
        { "portamento knob", &port.knob, { 20, 8, 51, 74 } },
        { "Rate/Time toggle", &port.modeToggle, { 10, 85, 71, 19 } },
    };

    for (const auto& [name, component, expected] : cases)
    {
        // A null pointer ends the test here, before getBounds() would go through it. A wrong
        // rectangle only records a failure, so one run names every misplaced component.
        ASSERT_NE (component, nullptr) << name;
        EXPECT_EQ (component->getBounds(), expected) << name;
    }

    // The buttons step by 87 pixels except for one step of 88, so the positions are listed, not
    // computed: 10 + 3 * 87 would give 271 where 272 is expected. The loop runs to numButtons, so
    // a new button needs an entry here.
    const int pageButtonXs[] { 10, 97, 184, 272, 359, 446 };
    for (int k = 0; k < ModSelButton::numButtons; ++k)
        EXPECT_EQ (modPanel.selector.buttons[(size_t) k].getBounds(), Rect (pageButtonXs[k], 4, 70, 13)) << k;
}

// Section 4 gives the mixer's place to the oscillator column: 431 + 3 + 128 = 562, the old width
// plus the gap and the mixer. The column then ends at 563, still 3 pixels short of the filters at
// 566, which must not move in any case.
TEST (EditorAreasLayout, TheVectorSectionHidesTheMixerAndWidensTheOscillatorColumn)
{
    EditorFixture f;
    auto& upper = areas::mainPanel (f).getUpperPanel();
    auto& selector = upper.getOscillatorPanel().oscModeSelector;

    // The order of the cases matters: 4 comes first, so the two after it also show that the mixer
    // returns and the column shrinks back. Section 5 is the one that disables the vibrato strip,
    // and section 0 must enable it again.
    struct Case { int section; bool mixerShown, vibratoEnabled; Rect oscillator, vibrato; int filterInputMode; };
    const Case cases[] {
        { 4, false, true, { 1, 1, 562, 346 }, { 1, 350, 562, 46 }, 4 },
        { 5, true, false, { 1, 1, 431, 346 }, { 1, 350, 431, 46 }, 5 },
        { 0, true, true, { 1, 1, 431, 346 }, { 1, 350, 431, 46 }, 0 },
    };

    for (const auto& c : cases)
    {
        EditorFixture::moveControl (selector, c.section);
        // The upper panel follows 50 ms after the last change.
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] {
            // The stopped timer marks the delayed update as done; bounds read earlier could still
            // be those of the previous section.
            return ! upper.getOscillatorPanel().isTimerRunning (Vantor_OscillatorMainPanel::updateTimer); }));
        EXPECT_EQ (upper.getMixerPanel().isVisible(), c.mixerShown) << c.section;
        EXPECT_EQ (upper.getMixerPanel().isEnabled(), c.mixerShown) << c.section;
        EXPECT_EQ (upper.getVibratoPanel().isEnabled(), c.vibratoEnabled) << c.section;
        EXPECT_EQ (upper.getOscillatorPanel().getBounds(), c.oscillator) << c.section;
        EXPECT_EQ (upper.getVibratoPanel().getBounds(), c.vibrato) << c.section;
        EXPECT_EQ (upper.getFilterPanel().getBounds(), Rect (566, 1, 307, 395)) << c.section;
        EXPECT_EQ (upper.getFilterPanel().filterInput1.getOscMode(), c.filterInputMode);
        EXPECT_EQ (upper.getFilterPanel().filterInput2.getOscMode(), c.filterInputMode);
    }
}

// Three widths show both limits and a value between them: 600 gives the lower limit of 2, 1200
// gives 3, and 4000 the upper limit of 10.
TEST (EditorAreasLayout, TheColumnGapStaysBetweenTwoAndTenPixels)
{
    EditorFixture f;
    auto& upper = areas::mainPanel (f).getUpperPanel();
    // The gap is the space between the oscillator column's right edge and the mixer.
    const std::pair<int, int> widths[] { { 600, 2 }, { 1200, 3 }, { 4000, 10 } };
    for (const auto& [width, gap] : widths)
    {
        // setSize() calls resized() before it returns, so the new bounds can be read at once
        // without running the message loop.
        upper.setSize (width, 397);
        EXPECT_EQ (upper.getMixerPanel().getX() - upper.getOscillatorPanel().getRight(), gap) << width;
    }
}

// The math panel stands for the strip's margin, above and below: at height 67 it spans 2 to 65, at
// 200 it spans 4 to 196. The change from 2 to 4 lies somewhere between 99 and 200, and the test
// does not fix where.
TEST (EditorAreasLayout, AShortStripKeepsATwoPixelMarginATallOneFour)
{
    EditorFixture f;
    auto& strip = areas::mainPanel (f).getModSrcPanel();
    for (const auto& [height, margin] : { std::pair { 67, 2 }, std::pair { 99, 2 }, std::pair { 200, 4 } })
    {
        strip.setSize (1198, height);
        EXPECT_EQ (strip.mathPanel.getY(), margin) << height;
        EXPECT_EQ (strip.mathPanel.getBottom(), height - margin) << height;
    }
}
