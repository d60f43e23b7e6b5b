/*
 * Checks the strip of modulation source tiles: their labels and colours, level bars, on/off
 * dimming, and the buttons that open a modulation editor. A tile's value is set with setSigVal and
 * turned into a bar by createPath, so the bar is read after both. Buttons lead to the docked panel
 * or to a floating window inside the editor, depending on the processor's modPanelPosition. Clicks
 * and relabelling take effect through the message loop, so the tests pump it before looking at the
 * result. The rest covers the polling timers and the scheme colours of the strip and the bottom
 * panel.
 */
#include "gui/shell/AreasTestHelpers.h"
#include "gui/GuiTestFixture.h"

namespace
{
// Holds the shared theme object for all tests here, so expected colours are looked up in the one
// instance that other shared pointers to it see.
juce::SharedResourcePointer<Vantor_ColorTheme> theme;
}

TEST (ModSrcPanel, TilesCarryTheirNamesIdsAndColours)
{
    EditorFixture f;
    auto& strip = areas::mainPanel (f).getModSrcPanel();
    const auto source = theme->getEntry (1064), lfo = theme->getEntry (Vantor_ColorTheme::lfoColour);
    const auto env = theme->getEntry (Vantor_ColorTheme::envColour), seq = theme->getEntry (Vantor_ColorTheme::stepSeqColour);

    // page and onOff are compared just for tiles with an editor button; in the other rows their
    // zeros are fillers. The two differ because LFO1 and LFO2 share page 0 but have switches 0 and
    // 1, which puts every later switch one above its page.
    struct Case { int source; const char* name; const char* id; juce::Colour colour; bool editorButton; int page, onOff; };
    const Case cases[] {
        { 1, "PitchBend", "PB", source, false, 0, 0 },  { 2, "ModWheel", "MW", source, false, 0, 0 },
        { 3, "C-Pressure", "PS", source, false, 0, 0 }, { 4, "Velocity", "V", source, false, 0, 0 },
        { 5, "KeyTrk", "KT", source, false, 0, 0 },     { 6, "Alternate", "A", source, false, 0, 0 },
        { 7, "Random", "R", source, false, 0, 0 },      { 8, "LFO1", "LFO1", lfo, true, 0, 0 },
        { 9, "LFO2", "LFO2", lfo, true, 0, 1 },         { 10, "S&H", "SAH", lfo, true, 1, 2 },
        { 11, "SEQ/MEnv1", "SEQMENV1", seq, true, 2, 3 }, { 12, "SEQ/MEnv2", "SEQMENV2", seq, true, 3, 4 },
        { 13, "SEQ/MEnv3", "SEQMENV3", seq, true, 4, 5 }, { 14, "Env1", "ENV1", env, false, 0, 0 },
        { 15, "Env2", "ENV2", env, false, 0, 0 },       { 16, "Env3", "ENV3", env, false, 0, 0 },
        { 17, "Env4", "ENV4", env, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        auto* tile = strip.getTile (c.source);
        // Asserted rather than expected, because the lines below dereference the tile.
        ASSERT_NE (tile, nullptr) << c.source;
        EXPECT_EQ (tile->label.displayName, c.name) << c.source;
        EXPECT_EQ (tile->label.sourceId, c.id) << c.source;
        EXPECT_EQ (tile->editorButton.isVisible(), c.editorButton) << c.source;
        if (c.editorButton)
        {
            EXPECT_EQ (tile->getEditorPage(), c.page) << c.source;
            EXPECT_EQ (tile->getOnOffIndex(), c.onOff) << c.source;
            EXPECT_EQ (tile->editorButton.findColour (juce::TextButton::buttonOnColourId), c.colour.withAlpha (0.8f)) << c.source;
        }
    }

    // The meter frame is drawn in the tile colour at a quarter alpha.
    const auto image = guitest::snapshot (*strip.getTile (14));
    // The sampled point is the middle of the frame's top edge.
    const auto frame = strip.getTile (14)->getMeterFrame().toNearestInt();
    EXPECT_TRUE (guitest::pixelIs (image, frame.getCentreX(), frame.getY(),
                                   env.withAlpha (0.25f), 6));
}

TEST (ModSrcPanel, SelectorTwoRelabelsTheModWheelTileShortlyAfter)
{
    EditorFixture f;
    auto& strip = areas::mainPanel (f).getModSrcPanel();
    // The selectors act crosswise: index 1 renames source 2, and index 0 renames source 3. Each is
    // switched on and then off, so both directions are seen and the strip ends with its first
    // names.
    struct Case { int selector, source; bool on; const char* name; };
    const Case cases[] { { 1, 2, true, "ArpMod2" }, { 1, 2, false, "ModWheel" }, { 0, 3, true, "ArpMod1" }, { 0, 3, false, "C-Pressure" } };

    for (const auto& c : cases)
    {
        EditorFixture::moveControl (strip.selectors[(size_t) c.selector], c.on);
        // Read before any message is handled. The new name may appear only once the loop below has
        // run.
        EXPECT_NE (strip.getTile (c.source)->label.displayName, c.name) << "not at once";
        EditorFixture::pumpUntil ([&] { return strip.getTile (c.source)->label.displayName == c.name; });
        EXPECT_EQ (strip.getTile (c.source)->label.displayName, c.name);
    }
}

TEST (ModSrcPanel, BarsGrowFromTheLeftOrFromTheCentre)
{
    const juce::Rectangle<float> frame { 2.0f, 25.0f, 50.0f, 2.0f };
    struct Case { float v; bool bipolar; juce::Rectangle<float> bar; };
    const Case cases[] {
        { 1.0f, false, frame }, { 0.5f, false, { 2, 25, 25, 2 } }, { 0.0f, false, { 2, 25, 0, 2 } },
        { -1.0f, true, { 2, 25, 25, 2 } }, { -0.5f, true, { 14.5f, 25, 12.5f, 2 } },
        { 0.0f, true, { 27, 25, 0, 2 } }, { 1.0f, true, { 27, 25, 25, 2 } },
        { 7.0f, false, frame }, { -7.0f, true, { 2, 25, 25, 2 } },             // held at the ends
        { std::numeric_limits<float>::quiet_NaN(), true, {} },
    };

    // The frame runs from x = 2 to 52 with its centre at 27. A bipolar -0.5 covers half of the
    // left half, 12.5 wide, so it starts at 27 - 12.5 = 14.5; a unipolar 0.5 is 25 wide from x =
    // 2. Not-a-number gives an empty rectangle instead of reaching the drawing.
    for (const auto& c : cases)
        EXPECT_EQ (ModSrcUnit::barBounds (c.v, c.bipolar, frame), c.bar) << c.v << (c.bipolar ? " bipolar" : "");
}

TEST (ModSrcPanel, ASwitchedOffGeneratorIsDimmedAndShowsNoBar)
{
    // A tile on its own, with no editor or timer to feed it, so its value changes only through the
    // calls below.
    ModSrcUnit tile ("LFO1", juce::Colours::green, "LFO1", true, 0, ModSrcUnit::switchable, 0);
    tile.setSize (68, 28);
    tile.setSigVal (1.0f);
    tile.createPath();
    EXPECT_FALSE (tile.getBar().isEmpty());

    tile.setActiveState (false);
    // JUCE keeps a component's alpha in 8 bits, in steps of about 0.004, hence the tolerance.
    EXPECT_NEAR (tile.label.getAlpha(), ModSrcUnit::dimmedAlpha, 0.005f);
    // Switching off drops the level of 1.0 set before.
    EXPECT_EQ (tile.getValue(), 0.0f);
    // A level that still arrives while the tile is off must not bring the bar back.
    tile.setSigVal (0.7f);
    tile.createPath();
    EXPECT_TRUE (tile.getBar().isEmpty());

    tile.setActiveState (true);
    EXPECT_FLOAT_EQ (tile.label.getAlpha(), 1.0f);
    tile.setSigVal (0.5f);
    tile.createPath();
    EXPECT_EQ (tile.getBar(), tile.getMeterFrame().withWidth (0.5f * tile.getMeterFrame().getWidth()));
}

TEST (ModSrcPanel, EditorButtonsOpenTheDockedPanelOrTheFloatingWindow)
{
    // Position 0 selects the docked panel, 1 the floating window.
    for (const int position : { 0, 1 })
    {
        EditorFixture f ([position] (VantorAudioProcessor& p) { p.modPanelPosition = position; });
        auto& m = areas::mainPanel (f);
        auto& strip = m.getModSrcPanel();
        auto& window = strip.floatWindow;
        auto& seq1 = strip.getTile (11)->editorButton;

        // triggerClick posts the click rather than running it, so each one needs a pump before its
        // effect can be read.
        seq1.triggerClick();
        EditorFixture::pump();
        if (position == 0)
        {
            EXPECT_TRUE (m.isModPanelShown());
            // Source 11 belongs to editor page 2, as in the table of the first test.
            EXPECT_EQ (m.getBtmModPanel().getPage(), 2);
            seq1.triggerClick();
            EditorFixture::pump();
            EXPECT_TRUE (m.isModPanelShown()) << "the docked panel closes only through Close";
            EXPECT_FALSE (strip.isFloatWindowShown());
            continue;
        }

        ASSERT_TRUE (strip.isFloatWindowShown());
        EXPECT_FALSE (m.isModPanelShown());
        // The window is a child of the editor, not a desktop window, so its bounds are in the
        // editor's coordinates.
        EXPECT_EQ (window.getParentComponent(), f.editor.get());
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (240, 243, 700, 264));
        EXPECT_EQ (window.getName(), "");
        EXPECT_EQ (strip.floatContent.getUnitIndex(), 2);
        EXPECT_FALSE (window.isOnDesktop());
        auto* limits = window.getConstrainer();
        ASSERT_NE (limits, nullptr);
        // Packs the four limits into one rectangle for a single comparison. The heights follow
        // from the 2.65 ratio: 420 / 2.65 = 158.5 and 1400 / 2.65 = 528.3, each cut to a whole
        // pixel, as is 700 / 2.65 = 264.2 for the default size.
        EXPECT_EQ (juce::Rectangle<int> (limits->getMinimumWidth(), limits->getMinimumHeight(),
                                         limits->getMaximumWidth(), limits->getMaximumHeight()),
                   juce::Rectangle<int> (420, 158, 1400, 528));
        EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 2.65);

        strip.getTile (8)->editorButton.triggerClick();   // another page: switches, stays
        EditorFixture::pump();
        EXPECT_TRUE (strip.isFloatWindowShown());
        EXPECT_EQ (strip.floatContent.getUnitIndex(), 0);
        strip.getTile (9)->editorButton.triggerClick();   // LFO2 shares the shown page: closes
        EditorFixture::pump();
        EXPECT_FALSE (strip.isFloatWindowShown());

        // Reopened where it was left while that lies wholly inside the editor; a window left
        // partly outside (its close tab cut off) comes back to the default place.
        const std::pair<int, int> lefts[] { { 300, 300 }, { 900, 240 }, { 940, 240 } };
        // The window is 700 wide: from 300 it ends at 1000, inside the editor, and stays there.
        // From 900 or 940 it would end at 1600 or more, so it returns to the default left of 240.
        for (const auto& [left, reopened] : lefts)
        {
            // Moved while closed. The top stays at its default of 243, so the left edge alone
            // decides.
            window.setTopLeftPosition (left, 243);
            seq1.triggerClick();
            EditorFixture::pump();
            ASSERT_TRUE (strip.isFloatWindowShown());
            EXPECT_EQ (window.getX(), reopened) << left;
            // Each pass must end with the window closed, since a click for the page already shown
            // would close it instead of opening it.
            window.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), &window);
            EXPECT_FALSE (strip.isFloatWindowShown()) << "Backspace closes it";
        }

        seq1.triggerClick();
        EditorFixture::pump();
        ASSERT_TRUE (strip.isFloatWindowShown());
        window.closeButtonPressed();
        EXPECT_FALSE (strip.isFloatWindowShown()) << "the close button closes it";
        EXPECT_FALSE (window.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), &window)) << "never consumed";
    }
}

TEST (ModSrcPanel, PollsOnlyWhileShowing)
{
    EditorFixture f;
    auto& strip = areas::mainPanel (f).getModSrcPanel();
    ASSERT_FALSE (strip.isShowing()) << "an editor off screen";
    // Started by hand, as if the strip had been on screen; the strip's own visibility check then
    // has to stop it.
    strip.startTimer (Vantor_ModSrcPanel::levelTimer, Vantor_ModSrcPanel::levelTimerMs);
    // Waits up to one period of the visibility timer plus three seconds of slack, and ends as soon
    // as the level timer stops.
    EditorFixture::pumpUntil ([&] { return ! strip.isTimerRunning (Vantor_ModSrcPanel::levelTimer); },
                              Vantor_ModSrcPanel::visibilityTimerMs + 3000);
    EXPECT_FALSE (strip.isTimerRunning (Vantor_ModSrcPanel::levelTimer));
    EXPECT_FALSE (strip.isTimerRunning (Vantor_ModSrcPanel::onOffTimer));
}

TEST (ModSrcPanel, StripAndBottomPanelReadTheSchemesRoles)
{
    for (const int scheme : { 0, 9 })
    {
        // A new editor for each scheme, with skinMode set through the fixture's callback instead
        // of the menu, so the colours come from the stored setting.
        EditorFixture f ([scheme] (VantorAudioProcessor& p) { p.skinMode = scheme; });
        auto& m = areas::mainPanel (f);
        const auto frameBg = theme->getColour (Vantor_ColorTheme::frameBg, scheme);
        const auto bottomBg = theme->getColour (Vantor_ColorTheme::bottomBg, scheme);

        const auto strip = guitest::snapshot (m.getModSrcPanel());
        // Points near the left and right ends of the strip, both showing the frame background.
        EXPECT_TRUE (guitest::pixelIs (strip, 1, 30, frameBg)) << scheme;
        EXPECT_TRUE (guitest::pixelIs (strip, 870, 30, frameBg)) << scheme;

        const auto bottom = guitest::snapshot (m.getBottomPanel());
        EXPECT_TRUE (guitest::pixelIs (bottom, 40, 10, bottomBg)) << "frame above the notch, " << scheme;
        EXPECT_TRUE (guitest::pixelIs (bottom, 105, 8, bottomBg)) << "frame behind the keyboard page, " << scheme;
        EXPECT_TRUE (guitest::pixelIs (bottom, 4, 40, frameBg)) << "selector column, " << scheme;

        // The docked panel has to be opened before its picture is taken.
        m.showModPanel (1);
        // A half-covered pixel comes out partly transparent in the picture, so its alpha is raised
        // to full before the colours are compared.
        const auto modPanel = guitest::snapshot (m.getBtmModPanel());
        // The one-pixel frame straddles two pixel columns, each half covered.
        EXPECT_TRUE (guitest::sameColour (modPanel.getPixelAt (1, 100).withAlpha (1.0f), bottomBg, 4)) << "docked panel frame, " << scheme;
    }
}
