/*
 * Builds, lays out and refreshes the row of modulation-source tiles, with the math and macro
 * panels, two shared-slot selectors and a floating editor window. A constant table drives
 * construction and fills the tile array by source number, which the layout and the polls then
 * index directly. Levels and on/off states are pulled from shared engine data by timers: a slow
 * visibility timer starts and stops the two polls, and a one-shot timer refreshes the labels after
 * a selector click. The floating window belongs to the strip but is shown as a child of the
 * editor, so opening, closing and destruction go through that parent.
 */
#include "gui/shell/Vantor_ModSrcPanel.h"

#include "model/LfoData.h"
#include "model/SahData.h"
#include "model/StepSeqData.h"
#include "model/SynthGlobalData.h"
#include "gui/foundation/ZuEditorHost.h"

namespace
{
// One row describes one tile. The sources 1 to 17 must each appear exactly once, because the
// constructor stores a row's tile at index source - 1 and later code uses the tiles without a null
// test.
struct TileSpec
{
    int source;
    const char* name;
    const char* id;
    int colourEntry;
    int polarity;
    bool editorButton;
    // Page of the floating window for this tile's editor. Both LFO rows carry page 0, so the six
    // generators share five pages. Rows without an editor button also hold 0, so 0 alone does not
    // mean LFO.
    int page;
    // Generator index, source - 8 for the six generators: S&H is source 10 and gets 2. The other
    // rows hold 0 as filler, so read it only where editorButton is true.
    int onOff;
};

constexpr int sourceColour = 1064;
constexpr int envColour = Vantor_ColorTheme::envColour;
constexpr int lfoColour = Vantor_ColorTheme::lfoColour;
constexpr int seqColour = Vantor_ColorTheme::stepSeqColour;

// In the order the tiles are built; the list orders them by source.
const TileSpec tileSpecs[Vantor_ModSrcPanel::numTiles] {
    { 1, "PitchBend", "PB", sourceColour, ModSrcUnit::bipolar, false, 0, 0 },
    { 2, "ModWheel", "MW", sourceColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 3, "C-Pressure", "PS", sourceColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 4, "Velocity", "V", sourceColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 5, "KeyTrk", "KT", sourceColour, ModSrcUnit::bipolar, false, 0, 0 },
    { 6, "Alternate", "A", sourceColour, ModSrcUnit::bipolar, false, 0, 0 },
    { 7, "Random", "R", sourceColour, ModSrcUnit::bipolar, false, 0, 0 },
    { 14, "Env1", "ENV1", envColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 15, "Env2", "ENV2", envColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 16, "Env3", "ENV3", envColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 17, "Env4", "ENV4", envColour, ModSrcUnit::unipolar, false, 0, 0 },
    { 8, "LFO1", "LFO1", lfoColour, ModSrcUnit::switchable, true, 0, 0 },
    { 9, "LFO2", "LFO2", lfoColour, ModSrcUnit::switchable, true, 0, 1 },
    { 10, "S&H", "SAH", lfoColour, ModSrcUnit::switchable, true, 1, 2 },
    { 11, "SEQ/MEnv1", "SEQMENV1", seqColour, ModSrcUnit::switchable, true, 2, 3 },
    { 12, "SEQ/MEnv2", "SEQMENV2", seqColour, ModSrcUnit::switchable, true, 3, 4 },
    { 13, "SEQ/MEnv3", "SEQMENV3", seqColour, ModSrcUnit::switchable, true, 4, 5 },
};

// Row order matches the selectors array: row 0 governs source 3 and row 1 source 2. The choice
// texts serve both as component properties and, joined by a slash, as the button text.
struct SelectorSpec { const char* tooltip; const char* choice1; const char* choice2; const char* paramId; };
const SelectorSpec selectorSpecs[2] {
    { "Selects Channel Pressure or Arp Mod Unit 1 to use for a mod source", "C-Pressure", "Arp Mod1", "settings_modsrc1" },
    { "Selects ModWheel or Arp Mod Unit 2 to use for a mod source", "ModWheel", "Arp Mod2", "settings_modsrc2" },
};

constexpr float tileAlpha = 0.8f;
constexpr float selectorOffAlpha = 0.5f, selectorTextDarken = 0.3f;
constexpr float selectorBrighten = 0.25f;
constexpr juce::uint32 selectorOn = 0xffd0d0d0, selectorTextOff = 0xff909090;

// Strip layout, as fractions.
constexpr float tallMarginFactor = 0.02f, maxTallMargin = 4.0f, shortMargin = 2.0f, tallHeight = 100.0f;
// unitFactor gives the layout unit as a share of the inner strip width, and the column constants
// below count such units. The math panel is sized directly from the width instead.
constexpr float mathFactor = 0.2f, mathGapFactor = 0.0055f, unitFactor = 0.047f;
constexpr float column2Units = 5.2f, column3Units = 3.9f, column4Units = 2.0f;
constexpr float cellInsetFactor = 0.03f, selectorShorten = 0.15f;
constexpr float macroGapFactor = 0.022f, macroBottomFactor = 0.04f;

// Floating window.
constexpr float floatXFactor = 0.2f, floatYFactor = 0.325f;
// In pixels, unlike the factors around it, so the title bar keeps its height when the editor is
// scaled.
constexpr int floatTitleBarHeight = 18;
constexpr float floatMinFactor = 0.6f, floatMaxFactor = 2.0f, floatShadowFactor = 0.11f;

int roundEven (float v) { return (int) std::nearbyint (v); }   // halves to even

juce::Rectangle<int> placed (juce::Rectangle<float> r)
{
    return { roundEven (r.getX()), roundEven (r.getY()), roundEven (juce::jmax (r.getWidth(), 0.0f)),
             roundEven (juce::jmax (r.getHeight(), 0.0f)) };
}
} // namespace

// Members are built in the header's order, so floatContent receives *this while the tiles, the
// data references and the other later members do not exist yet. Its constructor must not call back
// into the strip.
Vantor_ModSrcPanel::Vantor_ModSrcPanel (juce::AudioProcessorValueTreeState& state, LfoData& lfo, StepSeqData& stepSeq,
                                        SahData& sah, MathData& math, SynthGlobalData& globalData,
                                        juce::ValueTree mpenvTree, juce::ValueTree uiStateTree)
    : floatWindow ("Test", juce::Colours::black, juce::DocumentWindow::minimiseButton, false),
      floatContent (state, lfo, stepSeq, sah, mpenvTree, *this),
      mathPanel (math),
      macroPanel (uiStateTree),
      background (theme->getColour (Vantor_ColorTheme::frameBg, 0)),
      global (globalData), lfoData (lfo), sahData (sah), stepSeqData (stepSeq)
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    background.setOpaque (true);
    background.setBufferedToImage (true);

    // The table is in build order, so the slot is taken from the source number, not from the loop
    // position.
    for (const auto& spec : tileSpecs)
        tiles[(size_t) spec.source - 1] = std::make_unique<ModSrcUnit> (
            spec.id, theme->getEntry (spec.colourEntry).withAlpha (tileAlpha), spec.name, spec.editorButton,
            spec.page, spec.polarity, spec.onOff);

    addAndMakeVisible (background);
    addAndMakeVisible (mathPanel);
    mathPanel.setAttachment (state);
    addAndMakeVisible (macroPanel);
    macroPanel.setAttachment (state);
    for (const auto& spec : tileSpecs)
        addAndMakeVisible (*tiles[(size_t) spec.source - 1]);

    // The window is never put on the desktop: it only ever shows as a child of the editor.
    floatWindow.setComponentID (floatWindowId);
    floatContent.setSize (100, 100);
    // The content stays a member of the strip, so the window must not delete it. Passing false
    // keeps the window from fitting itself to the 100 by 100 content; its bounds come from
    // updateFloatDefaultBounds().
    floatWindow.setContentNonOwned (&floatContent, false);
    floatWindow.setDraggable (true);
    floatWindow.setUsingNativeTitleBar (false);
    // Replaces the minimise button requested in the initialiser list by a close button, placed on
    // the left.
    floatWindow.setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, true);
    floatWindow.setResizable (true, true);
    floatWindow.setWantsKeyboardFocus (false);
    if (auto* constrainer = floatWindow.getConstrainer())
        constrainer->setFixedAspectRatio (floatAspectRatio);

    const auto accent = themeColour (Vantor_ColorTheme::accent);
    const auto rackBg = themeColour (Vantor_ColorTheme::rackBg);
    for (size_t i = 0; i < selectors.size(); ++i)
    {
        auto& s = selectors[i];
        const auto& spec = selectorSpecs[i];
        addAndMakeVisible (s);
        s.setLookAndFeel (&choiceLook.get());
        // The attachment sends the button's toggle state to the parameter, so a click has to flip
        // that state itself.
        s.setClickingTogglesState (true);
        s.setTooltip (spec.tooltip);
        s.getProperties().set ("bgcolor", rackBg.toString());
        s.getProperties().set ("choice1", spec.choice1);
        s.getProperties().set ("choice2", spec.choice2);
        s.setButtonText (juce::String (spec.choice1) + " / " + spec.choice2);
        // These accent colours last until colorMapping() replaces them with shades derived from
        // baseColor.
        s.setColour (juce::TextButton::buttonColourId, accent.withAlpha (selectorOffAlpha));
        s.setColour (juce::TextButton::buttonOnColourId, accent);
        s.setColour (juce::TextButton::textColourOffId, accent.darker (selectorTextDarken));
        s.setColour (juce::TextButton::textColourOnId, rackBg);
        // Set before the attachment is made: if the attachment's first update flips the toggle,
        // this callback runs too and the tile labels follow the stored setting.
        s.onClick = [this] { modSrcSelButtonClicked(); };
        // Without its parameter a selector still toggles on screen but gets no attachment.
        if (state.getParameter (spec.paramId) != nullptr)
            selectorAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, spec.paramId, s));
    }

    // The level and on/off polls are not started here. The first visibility tick does that, so the
    // tiles may show their initial state for up to a second.
    startTimer (visibilityTimer, visibilityTimerMs);
    background.toBack();
}

Vantor_ModSrcPanel::~Vantor_ModSrcPanel()
{
    for (auto id : { levelTimer, onOffTimer, selectorTimer, visibilityTimer })
        stopTimer (id);

    // The shadow watches the window, so it goes before the window is taken out of its parent.
    floatShadow.reset();
    // The window's own parent is asked instead of editorComponent(), which depends on the strip
    // still having its parents.
    if (auto* parent = floatWindow.getParentComponent())
        parent->removeChildComponent (&floatWindow);
    // floatContent is declared after floatWindow and is therefore destroyed first, so the window
    // lets go of it here.
    floatWindow.clearContentComponent();

    selectorAttachments.clear();
    // choiceLook is declared after the selectors and released before they are destroyed; clearing
    // the pointer keeps them from referring to a look that may be gone.
    for (auto& s : selectors)
        s.setLookAndFeel (nullptr);
}

ModSrcUnit* Vantor_ModSrcPanel::getTile (int source) noexcept
{
    return source >= 1 && source <= numTiles ? tiles[(size_t) source - 1].get() : nullptr;
}

Vantor_MenvEnvDrawPanel* Vantor_ModSrcPanel::getEnvDrawPanel (int unit) noexcept
{
    // The floating window's editors: they must follow loads and resets like the bottom panel's,
    // or the first paint after one would hand their old shape to the engine.
    if (unit < 1 || unit > 3)
        return nullptr;
    // Units count from 1 and the step-sequencer panels from 0, so unit 3 is panel 2.
    return &floatContent.getStepSeqPanel (unit - 1).getEnvDrawPanel();
}

//==============================================================================
void Vantor_ModSrcPanel::resized()
{
    background.setBounds (getLocalBounds());
    // Runs with every layout and also moves the window, so a relayout of the strip puts an open
    // window back at its default place.
    updateFloatDefaultBounds();

    const auto height = (float) getHeight();
    // Top and bottom margin: 2 pixels up to a height of 100, then 2 percent of the height, so 150
    // gives 3, and 4 from 200 upwards. The two branches meet at 100 without a jump.
    const auto d = height >= tallHeight ? juce::jmin (tallMarginFactor * height, maxTallMargin) : shortMargin;
    const juce::Rectangle<float> A { 2.0f, d, juce::jmax ((float) getWidth() - 4.0f, 0.0f), juce::jmax (height - 2.0f * d, 0.0f) };

    const auto mathW = mathFactor * A.getWidth();
    mathPanel.setBounds (placed (A.withWidth (mathW)));

    // x is the left edge of the next column, and rest() reads it by reference, so it yields what
    // is left at the moment of the call. Limiting each advance to rest() keeps the columns inside
    // A when the strip is very narrow.
    auto x = A.getX() + mathW;
    const auto rest = [&] { return juce::jmax (A.getRight() - x, 0.0f); };
    x += juce::jmin (mathGapFactor * mathW, rest());
    // With an inner width of 1000 the math panel takes 200 and L is 47, so the next columns get
    // about 244, 183 and 94. The macro panel receives the remaining 275 or so, less its gap.
    const auto L = unitFactor * A.getWidth();

    const auto c2 = juce::jmin (column2Units * L, rest());
    const auto m = 0.2f * c2;
    const auto hh = 0.5f * A.getHeight();
    const auto topH = A.getHeight() - hh;
    const auto o = juce::jmax (1.0f, cellInsetFactor * m);

    // Returns one grid cell, inset by o on all four sides. The bottom row starts at topH, so the
    // two rows together fill the height of A.
    const auto cell = [&] (float cx, bool bottom, float cw)
    {
        return juce::Rectangle<float> (cx, bottom ? A.getY() + topH : A.getY(), cw, bottom ? hh : topH).reduced (o);
    };

    // Column 2: top row PB, PS, MW, R, V; bottom row KT, selector 1, selector 2, A.
    const int topRow[] { 1, 3, 2, 7, 4 };
    for (int k = 0; k < 5; ++k)
        tiles[(size_t) topRow[k] - 1]->setBounds (placed (cell (x + (float) k * m, false, m)));
    tiles[4]->setBounds (placed (cell (x, true, m)));
    // Starting at the second cell puts each selector directly beneath the tile it relabels:
    // selector 0 under source 3, selector 1 under source 2. The trimmed bottom makes it shorter
    // than a tile.
    for (size_t k = 0; k < selectors.size(); ++k)
        selectors[k].setBounds (placed (cell (x + (float) (k + 1) * m, true, m).withTrimmedBottom (selectorShorten * hh)));
    tiles[5]->setBounds (placed (cell (x + 3.0f * m, true, m)));
    x += c2;

    // Column 3: the generators.
    x += juce::jmin (1.0f, rest());
    const auto c3 = juce::jmin (column3Units * L, rest());
    // Cut down to whole pixels so the three cells are equally wide: a column of 220 gives 73. The
    // factor lies just below one third, so 300 gives 99.
    const auto m3 = (float) (int ((float) roundEven (c3) * 0.333333f));
    for (int k = 0; k < 3; ++k)
    {
        // Index 7 is source 8, so the top row holds LFO1, LFO2 and S&H, and the bottom row the
        // three SEQ/MEnv tiles.
        tiles[(size_t) 7 + (size_t) k]->setBounds (placed (cell (x + (float) k * m3, false, m3)));
        tiles[(size_t) 10 + (size_t) k]->setBounds (placed (cell (x + (float) k * m3, true, m3)));
    }
    x += c3;

    // Column 4: the envelopes.
    x += juce::jmin (1.0f, rest());
    const auto c4 = juce::jmin (column4Units * L, rest());
    const auto m4 = 0.5f * c4;
    for (int k = 0; k < 2; ++k)
    {
        // Sources 14 and 15 (Env1, Env2) go on top, 16 and 17 (Env3, Env4) below.
        tiles[(size_t) 13 + (size_t) k]->setBounds (placed (cell (x + (float) k * m4, false, m4)));
        tiles[(size_t) 15 + (size_t) k]->setBounds (placed (cell (x + (float) k * m4, true, m4)));
    }
    x += c4;

    // At least one pixel, but never more than is left, so macroW cannot become negative.
    const auto g4 = juce::jmin (juce::jmax (macroGapFactor * rest(), 1.0f), rest());
    const auto macroW = rest() - g4;
    const auto macroH = A.getHeight() - juce::jmin (juce::jmax (macroBottomFactor * A.getHeight(), 1.0f), A.getHeight());
    macroPanel.setBounds (placed ({ x + g4, A.getY(), macroW, macroH }));
}

juce::Component* Vantor_ModSrcPanel::editorComponent() const
{
    // Searched on each call instead of being stored, so a change of parents needs no bookkeeping.
    // Callers have to test the result for null.
    return ZuEditorHost::popupParentOf (findParentComponentOfClass<ZuEditorHost>());
}

void Vantor_ModSrcPanel::updateFloatDefaultBounds()
{
    auto* editor = editorComponent();
    if (editor == nullptr)
        return;

    const auto e = editor->getLocalBounds();
    const int x = e.getX() + (int) (floatXFactor * (float) e.getWidth());
    // The same offset is used above and below, which centres the window vertically. An editor of
    // 1200 by 800 gives x 240, offset 260, height 280 and, through the aspect ratio, width 742.
    const int yOffset = (int) (floatYFactor * (float) e.getHeight());
    const int h = juce::jmax (e.getHeight() - 2 * yOffset, 0);
    const int w = juce::roundToInt ((double) h * floatAspectRatio);
    floatDefaultBounds = { x, e.getY() + yOffset, w, h };

    // The limits scale with the default size: 742 by 280 allows 445 by 168 up to 1484 by 560.
    floatWindow.setResizeLimits ((int) (floatMinFactor * (float) w), (int) (floatMinFactor * (float) h),
                                 (int) (floatMaxFactor * (float) w), (int) (floatMaxFactor * (float) h));
    floatWindow.setBounds (floatDefaultBounds);
    floatWindow.setTitleBarHeight (floatTitleBarHeight);
}

//==============================================================================
void Vantor_ModSrcPanel::timerCallback (int timerID)
{
    switch (timerID)
    {
        case levelTimer:    pollLevels(); break;
        case onOffTimer:    pollOnOff(); break;
        // Stopping the timer first makes this a one-shot refresh.
        case selectorTimer: stopTimer (selectorTimer); updateSelectorLabels(); break;

        case visibilityTimer:
            if (isShowing() && isEnabled())
            {
                // The running test matters because starting a timer again restarts its interval.
                if (! isTimerRunning (levelTimer))  startTimer (levelTimer, levelTimerMs);
                if (! isTimerRunning (onOffTimer))  startTimer (onOffTimer, onOffTimerMs);
            }
            else
            {
                stopTimer (levelTimer);
                stopTimer (onOffTimer);
            }
            break;

        default: break;
    }
}

void Vantor_ModSrcPanel::pollLevels()
{
    // The audio thread writes these; each is read whole, two neighbours may come from two blocks.
    for (size_t i = 0; i < displayValues.size(); ++i)
        displayValues[i] = global.srcDisplayValues[i].load();

    // Entry i belongs to source i + 1. There are 19 values for 17 tiles, so the last two are
    // copied but reach no tile.
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->setSigVal (displayValues[i]);
}

void Vantor_ModSrcPanel::pollOnOff()
{
    // The order must stay that of sources 8 to 13, since the loop below derives the tile from the
    // position: index 2, the S&H state, goes to source 10.
    const bool states[] { lfoData.lfoUnits[0].lfoN_onoff, lfoData.lfoUnits[1].lfoN_onoff, sahData.sah_onoff,
                          stepSeqData.seqUnits[0].stepseqmenvN_onoff, stepSeqData.seqUnits[1].stepseqmenvN_onoff,
                          stepSeqData.seqUnits[2].stepseqmenvN_onoff };

    for (int k = 0; k < (int) std::size (states); ++k)
        if (auto* tile = getTile (8 + k); tile != nullptr && tile->isActive() != states[k])
            tile->setActiveState (states[k]);
}

void Vantor_ModSrcPanel::modSrcSelButtonClicked()
{
    // Another click within the delay restarts it, so quick clicks end in a single refresh. The
    // labels are read from the global data, not from the button.
    startTimer (selectorTimer, selectorTimerMs);
}

void Vantor_ModSrcPanel::updateSelectorLabels()
{
    const std::pair<int, juce::String> labels[] {
        { 3, global.settings_modsrc1 != 0 ? "ArpMod1" : "C-Pressure" },
        { 2, global.settings_modsrc2 != 0 ? "ArpMod2" : "ModWheel" },
    };

    for (const auto& [source, name] : labels)
    {
        // No null test is needed: sources 2 and 3 are in range and the constructor fills every
        // slot.
        auto& label = getTile (source)->label;
        label.displayName = name;
        // Assigning the name is followed by an explicit layout and repaint so that the new text is
        // fitted and drawn.
        label.resized();
        label.repaint();
    }
}

void Vantor_ModSrcPanel::setModUnitOnOff (int generator)
{
    // This flips the current state rather than setting a given one. The synchronous notification
    // runs the button's listeners before the call returns; the tile is not touched here and is
    // brought into line by pollOnOff().
    if (auto* power = floatContent.getPowerButton (generator))
        power->setToggleState (! power->getToggleState(), juce::sendNotificationSync);
}

//==============================================================================
bool Vantor_ModSrcPanel::isFloatWindowShown() const
{
    auto* editor = editorComponent();
    // Being a direct child of the editor is what counts as shown; no separate flag is kept.
    return editor != nullptr && editor->findChildWithID (floatWindowId) != nullptr;
}

void Vantor_ModSrcPanel::openModFloatWndw (int page)
{
    auto* editor = editorComponent();
    if (editor == nullptr)
        return;

    if (editor->findChildWithID (floatWindowId) != nullptr)
    {
        // Because the LFO rows share page 0, asking for page 0 from either one while it is up
        // closes the window.
        if (page == floatContent.getUnitIndex())
        {
            editor->removeChildComponent (&floatWindow);
        }
        else
        {
            floatContent.setUnitIndex (page);
            floatContent.repaint();
        }
        return;
    }

    // The default place follows the editor's size now (it may have been resized since the
    // layout). A window the user moved stays where it was while it lies wholly inside the
    // editor; otherwise it opens at the default place, held inside the editor with its title
    // bar and close tab.
    const auto previous = floatWindow.getBounds();
    // This call moves the window as well, which is why its bounds were copied beforehand.
    updateFloatDefaultBounds();
    const auto area = editor->getLocalBounds();
    if (! previous.isEmpty() && area.contains (previous))
        floatWindow.setBounds (previous);
    else
        floatWindow.setBounds (floatDefaultBounds.constrainedWithin (area));

    // Clears the title given at construction.
    floatWindow.setName ({});
    floatContent.setUnitIndex (page);
    editor->addAndMakeVisible (floatWindow);
    floatWindow.toFront (false);

    // Taken from the default height, not the current one: 280 gives a radius of 30. The lower
    // limit keeps the radius positive for a tiny editor.
    const auto radius = (int) juce::jmax (floatShadowFactor * (float) floatDefaultBounds.getHeight(), 1.0f);
    auto shadow = std::make_unique<juce::DropShadower> (juce::DropShadow (juce::Colours::black, radius, {}));
    floatShadow = std::move (shadow);
    // Done after the window has joined the editor, because the shadow pieces are placed in the
    // owner's parent.
    floatShadow->setOwner (&floatWindow);
}

void Vantor_ModSrcPanel::closeModFloatWndw()
{
    if (auto* editor = editorComponent())
        if (editor->findChildWithID (floatWindowId) != nullptr)
            editor->removeChildComponent (&floatWindow);
}

//==============================================================================
void Vantor_ModSrcPanel::colorMapping()
{
    baseColor = themeColour (Vantor_ColorTheme::frameBg);
    background.setColour (baseColor);
    background.repaint();

    for (auto& tile : tiles)
        tile->setSkinMode (skinMode);

    // The list type is spelled out because pointers to two different panel classes would not
    // deduce to one element type. floatContent is not among the panels recoloured here.
    for (ZuGuiBase* panel : std::initializer_list<ZuGuiBase*> { &mathPanel, &macroPanel })
    {
        // Set before the call, since colorMapping() picks its colours by this mode.
        panel->skinMode = skinMode;
        panel->colorMapping();
    }

    for (auto& s : selectors)
    {
        s.setColour (juce::TextButton::buttonColourId, baseColor.brighter (selectorBrighten));
        s.setColour (juce::TextButton::buttonOnColourId, juce::Colour (selectorOn));
        s.setColour (juce::TextButton::textColourOffId, juce::Colour (selectorTextOff));
        s.setColour (juce::TextButton::textColourOnId, baseColor);
    }
    repaint();
}

juce::Button* Vantor_ModSrcPanel::getModSrcSelButton (int index) noexcept
{
    return index >= 0 && index < (int) selectors.size() ? &selectors[(size_t) index] : nullptr;
}
