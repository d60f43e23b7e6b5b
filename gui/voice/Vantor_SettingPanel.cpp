/*
 * Lays out the settings page, whose controls store their state in two different places. The mod
 * source choices, mono mode, MIDI out, tune ranges and mono/poly switches are bound to plugin
 * parameters by setAttachments. The panel position, both value display toggles and the author name
 * belong to the user settings, reached through the editor and written to the settings file. Two
 * timers serve that second group: one waits until the panel can find its editor, the other delays
 * saving while a name is typed.
 */
#include "gui/voice/Vantor_SettingPanel.h"

#include "gui/foundation/ReadableText.h"
#include "gui/shell/Vantor_MainPanel.h"
#include "gui/shell/Vantor_ModSrcPanel.h"
#include "gui/foundation/ZuEditorHost.h"
#include "plugin/PluginSettingState.h"

namespace
{

// The index ties a label to its switch and its parameter: label j belongs to the ID ending in j +
// 1, so "Velocity" at index 3 goes with settings_modsrcmpstate4.
constexpr const char* monoPolyLabels[Vantor_SettingPanel::numMonoPoly] {
    "PitchBend", "C-Pressure", "ModWheel", "Velocity", "KeyTrk", "Alternate", "Random"
};

constexpr juce::uint32 titleText = 0xff707070, flatTextOff = 0xff656565, flatTextOffMapped = 0xff707070, flatTextOn = 0xff202020;
constexpr juce::uint32 editorText = 0xffcccccc, editorHighlightText = 0xffdddddd;
constexpr int skinWithAccentTexts = 4;
constexpr int valueDisplayDelayMs = 100;

// Layout shares (see resized()).
constexpr float marginX = 0.015f, marginY = 0.008f, innerShare = 0.05f, bgCorner = 3.0f, bgOutline = 0.5f;
constexpr int bgOverhang = 4;
constexpr float firstColumn = 0.15f, columnGap = 0.032f, lowerShare = 0.4f, titleShare = 0.195f;
// These shares have different bases. The mono/poly column is measured against the width right of
// column one less one gap, the mono mode and author columns against that width in full, and
// tuneColumn is a multiple of the mono mode column.
constexpr float monoPolyColumn = 0.17f, monoModeColumn = 0.12f, tuneColumn = 1.3f, authorColumn = 0.19f;

/** A rectangle from a cursor that moves down a column. */
struct ColumnCursor
{
    int x, y, w, bottom;
    // Gives out at most what is left above bottom: with y at 90 and bottom at 100, take (20)
    // returns a height of 10 and the next take returns 0. Negative heights count as 0, so the
    // cursor does not move back up.
    juce::Rectangle<int> take (int height) { height = juce::jlimit (0, juce::jmax (0, bottom - y), height); juce::Rectangle<int> r (x, y, w, height); y += height; return r; }
    void skip (int gap) { y += juce::jlimit (0, juce::jmax (0, bottom - y), gap); }
    int left() const { return juce::jmax (0, bottom - y); }
};
} // namespace

Vantor_SettingPanel::Vantor_SettingPanel (Vantor_MainPanel&, juce::ValueTree, juce::Value defaultAuthor)
{
    panelBgColor = themeColour (Theme::bottomBg);
    addAndMakeVisible (backgroundGroup);
    backgroundGroup.toBack();
    backgroundGroup.setInterceptsMouseClicks (false, false);

    setupTitle (modSourceTitle, "Mod Source", 0.8f);
    setupTitle (monoModeTitle, "Mono Mode", 0.68f);
    setupTitle (modPanelTitle, "Mod Panel", 0.8f);
    setupTitle (tuneRangeTitle, "OSC Tune Mod Range", 0.63f);
    for (int i = 0; i < numOscs; ++i)
        setupTitle (oscLabels[(size_t) i], "OSC" + juce::String (i + 1), 0.6f);
    for (auto& r : tuneRange)
        addAndMakeVisible (r);
    setupTitle (valueDisplayTitle, "Value Display", 0.67f);
    setupTitle (monoPolyTitle, "Mod Source Mono/Poly Setting", 0.58f);
    setupTitle (midiOutTitle, "MidiOut", 0.67f);

    setupChoice (sourceChoice1, "C-Pressure", "Arp Mod Unit 1", "Selects Channel Pressure or Arp Mod Unit 1 to use for a mod source");
    setupChoice (sourceChoice2, "ModWheel", "Arp Mod Unit 2", "Selects ModWheel or Arp Mod Unit 2 to use for a mod source");
    setupChoice (monoModeChoice, "1", "2", "Selects the mode of the mono voice mode");
    setupChoice (panelPosChoice, "Bottom Right", "Float Window", "Selects the appearance of mod panel");
    sourceChoice1.addListener (this);
    sourceChoice2.addListener (this);
    panelPosChoice.onClick = [this] { panelPosClicked(); };
    // The stored panel position is read through the editor, which cannot be found while the panel
    // is still being constructed and has no parent. The timer puts that off.
    startTimer (startupTimer, startupDelayMs);

    setupTitle (authorTitle, "Default Preset Author Name", 0.65f);
    addAndMakeVisible (authorEditor);
    authorEditor.setSelectAllWhenFocused (true);
    authorEditor.setEscapeAndReturnKeysConsumed (false);
    authorEditor.setFont (getLookAndFeel().getAlertWindowMessageFont());
    authorEditor.setMultiLine (false);
    authorEditor.setJustification (juce::Justification::centred);
    // The editor shares its text with the caller's value, so typing updates the name at once.
    // authorChanged is left with getting it into the settings file.
    authorEditor.getTextValue().referTo (defaultAuthor);
    authorEditor.onTextChange = [this] { authorChanged(); };
    authorEditor.setTooltip ("This name is used for default preset author name");

    setupFlatToggle (popupToggle);
    popupToggle.onClick = [this] { popupClicked(); };
    setupFlatToggle (topBarToggle);
    topBarToggle.onClick = [this] { topBarClicked(); };
    setupFlatToggle (midiOutToggle);

    // Pitch bend, pressure and mod wheel always run once for all voices in practice, so their
    // switches stay bound for the host but are not offered here.
    for (int j = 0; j < numMonoPoly; ++j)
    {
        // addChildComponent leaves the switch invisible, while addAndMakeVisible shows it. resized
        // places only the four switches that start at firstShownMonoPoly.
        if (j < firstShownMonoPoly)
            addChildComponent (monoPoly[(size_t) j]);
        else
            addAndMakeVisible (monoPoly[(size_t) j]);
    }
    colorMapping();
}

Vantor_SettingPanel::~Vantor_SettingPanel()
{
    // Stopped before the save below, so the timer cannot start another save during teardown.
    stopTimer (authorSaveTimer);
    // A name typed just before the editor closed is saved now rather than lost.
    if (pendingAuthorSave != nullptr)
        pendingAuthorSave->updateAndSaveSettingFile();
    stopTimer (startupTimer);
    sourceChoice1.removeListener (this);
    sourceChoice2.removeListener (this);
    removeAllChildren();
    attachments.clear();
    for (auto* b : { &sourceChoice1, &sourceChoice2, &monoModeChoice, &panelPosChoice, &popupToggle, &topBarToggle, &midiOutToggle })
        b->setLookAndFeel (nullptr);
    for (auto* l : titles())
        l->setLookAndFeel (nullptr);
    for (auto& l : oscLabels)
        l.setLookAndFeel (nullptr);
}

// The titles that are recoloured and released together. A new title has to be added here, or it
// would miss skin changes and keep its look during destruction. The oscillator labels are handled
// apart, because they keep their grey in every skin.
std::array<juce::Label*, 8> Vantor_SettingPanel::titles()
{
    return { &modSourceTitle, &modPanelTitle, &monoModeTitle, &tuneRangeTitle, &midiOutTitle, &valueDisplayTitle, &monoPolyTitle, &authorTitle };
}

void Vantor_SettingPanel::setupTitle (juce::Label& label, const juce::String& text, float fontSize)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setColour (juce::Label::backgroundColourId, themeColour (Theme::rackBg));
    label.setColour (juce::Label::textColourId, juce::Colour (titleText));
    label.getProperties().set ("fontsize", fontSize);
    label.getProperties().set ("fontface", "Medium");
}

// A text button has a single text, so the two choices travel as properties for the look to read.
void Vantor_SettingPanel::setupChoice (juce::TextButton& button, const juce::String& choice1, const juce::String& choice2, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&choiceLook.get());
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.getProperties().set ("bgcolor", themeColour (Theme::rackBg).toString());
    button.getProperties().set ("choice1", choice1);
    button.getProperties().set ("choice2", choice2);
}

void Vantor_SettingPanel::setupFlatToggle (juce::TextButton& button)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&flatLook.get());
    button.setClickingTogglesState (true);
    button.getProperties().set ("fontsize", 0.63);
}

// Binds the controls that stand for parameters. The panel position and the two display toggles are
// left out, as their click handlers write user settings instead.
void Vantor_SettingPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();
    const std::pair<const char*, juce::Button*> bound[] = { { "settings_modsrc1", &sourceChoice1 }, { "settings_modsrc2", &sourceChoice2 },
                                                            { "settings_monomode", &monoModeChoice }, { "midioutonoff", &midiOutToggle } };
    for (auto [id, button] : bound)
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, *button));

    for (int i = 0; i < numOscs; ++i)
        tuneRange[(size_t) i].setAttachment (state, "synth_osc" + juce::String (i + 1) + "_tunerng");
    // A button that already matches its parameter sends no click when it is bound, so the mod
    // source panel is brought up to date explicitly.
    modSrcSelButtonClicked();
    for (int j = 0; j < numMonoPoly; ++j)
        monoPoly[(size_t) j].setAttachment (state, "settings_modsrcmpstate" + juce::String (j + 1), monoPolyLabels[j]);
}

// Passes the change to the mod source panel of the enclosing main panel. It does nothing while
// this panel is not inside one.
void Vantor_SettingPanel::modSrcSelButtonClicked()
{
    if (auto* main = findParentComponentOfClass<Vantor_MainPanel>())
        main->getModSrcPanel().modSrcSelButtonClicked();
}

void Vantor_SettingPanel::buttonClicked (juce::Button* b)
{
    if (b == &sourceChoice1 || b == &sourceChoice2)
        modSrcSelButtonClicked();
}

// Every change restarts the countdown, so a name typed without long pauses is saved once,
// authorSaveDelayMs after the last change. pendingAuthorSave marks that a save is due and lets the
// destructor do it early.
void Vantor_SettingPanel::authorChanged()
{
    // The processor outlives every editor, so the pending save may keep it.
    if (auto* editor = findEditor())
        pendingAuthorSave = &editor->userSettings();
    startTimer (authorSaveTimer, authorSaveDelayMs);
}

void Vantor_SettingPanel::timerCallback (int timerID)
{
    // These timers repeat by nature; stopping the one that fired makes each run once per start.
    stopTimer (timerID);
    if (timerID == authorSaveTimer)
    {
        if (pendingAuthorSave != nullptr)
            pendingAuthorSave->updateAndSaveSettingFile();
        // Cleared so that the destructor does not save the same name a second time.
        pendingAuthorSave = nullptr;
    }
    else if (timerID == startupTimer)
    {
        showStoredPanelPosition();
    }
}

void Vantor_SettingPanel::showStoredPanelPosition()
{
    // Set without a notification, since a click message would run panelPosClicked and write back
    // the value just read. Any stored value other than 1 shows as off.
    if (auto* editor = findEditor())
        panelPosChoice.setToggleState (editor->userSettings().modPanelPosition == 1, juce::dontSendNotification);
}

// The setting is changed and saved first, and the editor is told afterwards. The first argument
// tells the two displays apart: false from here, true from topBarClicked.
void Vantor_SettingPanel::popupClicked()
{
    if (auto* editor = findEditor())
    {
        editor->userSettings().popupValueDisplay = popupToggle.getToggleState();
        editor->userSettings().updateAndSaveSettingFile();
        editor->valueDisplaySettingChanged (false, valueDisplayDelayMs);
    }
}

void Vantor_SettingPanel::topBarClicked()
{
    if (auto* editor = findEditor())
    {
        editor->userSettings().topBarValueDisplay = topBarToggle.getToggleState();
        editor->userSettings().updateAndSaveSettingFile();
        editor->valueDisplaySettingChanged (true, valueDisplayDelayMs);
    }
}

void Vantor_SettingPanel::panelPosClicked()
{
    if (auto* editor = findEditor())
    {
        // Uses the same coding that showStoredPanelPosition reads: 1 for on, 0 for off.
        editor->userSettings().modPanelPosition = panelPosChoice.getToggleState() ? 1 : 0;
        editor->userSettings().updateAndSaveSettingFile();
    }
}

// Only moves the toggle. With a notification, popupClicked would save the setting and call the
// editor again.
void Vantor_SettingPanel::setPopupValDispState (bool on)
{
    popupToggle.setToggleState (on, juce::dontSendNotification);
}

void Vantor_SettingPanel::setTopBaralDispState (bool on)
{
    topBarToggle.setToggleState (on, juce::dontSendNotification);
}

void Vantor_SettingPanel::colorMapping()
{
    panelBgColor = themeColour (Theme::bottomBg);
    for (auto& m : monoPoly)
    {
        // The child gets the new skin number before it recolours, so its colorMapping can use it.
        m.skinMode = skinMode;
        m.colorMapping();
    }
    for (auto& r : tuneRange)
    {
        r.skinMode = skinMode;
        r.colorMapping();
    }

    const auto rack = themeColour (Theme::rackBg), accent = themeColour (Theme::accent);
    // In this one skin the titles and the author field take shades of the accent colour; the other
    // skins use fixed greys there.
    const auto accentSkin = skinMode == skinWithAccentTexts;
    for (auto* l : titles())
    {
        l->setColour (juce::Label::backgroundColourId, rack);
        l->setColour (juce::Label::textColourId, accentSkin ? accent.darker (0.5f) : juce::Colour (titleText));
    }
    for (auto& l : oscLabels)
    {
        l.setColour (juce::Label::backgroundColourId, rack);
        l.setColour (juce::Label::textColourId, juce::Colour (titleText));
    }

    for (auto* b : { &sourceChoice1, &sourceChoice2, &monoModeChoice, &panelPosChoice })
    {
        if (b != &panelPosChoice)
            b->getProperties().set ("bgcolor", rack.toString());
        b->setColour (juce::TextButton::buttonColourId, accent.withAlpha (0.5f));
        b->setColour (juce::TextButton::buttonOnColourId, accent);
        b->setColour (juce::TextButton::textColourOffId, accent.darker (0.3f));
        b->setColour (juce::TextButton::textColourOnId, rack);
    }

    for (auto* b : { &popupToggle, &topBarToggle, &midiOutToggle })
    {
        b->getProperties().set ("bgcolor", rack.toString());
        b->getProperties().set ("outlinecolor", rack.toString());
        b->getProperties().set ("focuscolor", accent.toString());
        b->setColour (juce::TextButton::buttonOnColourId, accent);
        b->setColour (juce::TextButton::buttonColourId, rack.brighter (0.15f));
        b->setColour (juce::TextButton::textColourOffId,
                      ReadableText::on (rack.brighter (0.15f), juce::Colour (flatTextOffMapped)));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (flatTextOn));
    }

    authorEditor.setColour (juce::TextEditor::backgroundColourId, rack.darker (0.3f));
    authorEditor.setColour (juce::TextEditor::textColourId, accentSkin ? accent : juce::Colour (editorText));
    authorEditor.setColour (juce::TextEditor::highlightedTextColourId, accentSkin ? accent : juce::Colour (editorHighlightText));
    authorEditor.setColour (juce::TextEditor::outlineColourId, accentSkin ? accent.darker (0.5f) : rack.brighter (0.5f));
    authorEditor.setColour (juce::TextEditor::focusedOutlineColourId, accentSkin ? accent : rack.brighter (0.5f));
    // Colours of text already typed are fixed when it is typed: re-apply them to all of it.
    authorEditor.applyColourToAllText (authorEditor.findColour (juce::TextEditor::textColourId), true);

    // The background shapes hold their own fills, so a new theme reaches them only when they are
    // built again.
    updateDrawable();
    repaint();
}

// Rebuilds the rack background from backgroundPath, in current colours. The two shapes are members
// and are only detached by removeAllChildren, not deleted. Before the first layout the path is
// empty, as in the constructor's colorMapping call, and the group stays empty.
void Vantor_SettingPanel::updateDrawable()
{
    backgroundGroup.removeAllChildren();
    if (backgroundPath.isEmpty())
        return;
    backgroundFill.setPath (backgroundPath);
    backgroundFill.setFill (themeColour (Theme::rackBg));
    juce::Path stroke;
    // The outline is turned into a shape of its own and then filled, which gives it a colour
    // separate from the rack fill.
    juce::PathStrokeType (bgOutline).createStrokedPath (stroke, backgroundPath, {}, 1.0f);
    backgroundLine.setPath (stroke);
    backgroundLine.setFill (themeColour (Theme::rackBg).brighter (0.3f));
    backgroundGroup.addAndMakeVisible (backgroundFill);
    backgroundGroup.addAndMakeVisible (backgroundLine);
    // Content area and bounding box are the same rectangle, so the shapes are drawn at the
    // coordinates of the path without scaling.
    backgroundGroup.setContentArea (getLocalBounds().toFloat());
    backgroundGroup.setBoundingBox (getLocalBounds().toFloat());
}

// At 1040 x 206 the margins are 15 and 8 and the padding is 9, so inner is 992 x 172 at (24, 17).
// That makes c1 148, Rw 844, G 27, L 68 and both title heights 20. The first four columns are
// placed from the left by a cursor, the author and value display from the right edge, and MIDI out
// takes the space between.
void Vantor_SettingPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int mx = (int) (marginX * (float) w);
    // The vertical margin also follows the width, held between 1 and 10 pixels.
    const int my = juce::jlimit (1, 10, (int) (marginY * (float) w));
    const juce::Rectangle<int> content (mx, my, juce::jmax (0, w - 2 * mx), juce::jmax (0, h - 2 * my));

    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (content.expanded (bgOverhang, 0).toFloat(), bgCorner);

    const int p = juce::jmax (2, (int) (innerShare * (float) content.getHeight()));
    const auto inner = content.reduced (p);
    const int X = inner.getX(), Y = inner.getY(), W = inner.getWidth(), H = inner.getHeight();
    const int right = X + W;
    const int c1 = (int) (firstColumn * (float) W);
    const int Rw = W - c1;
    const int G = (int) (columnGap * (float) Rw);
    const int L = (int) (lowerShare * (float) H);
    const int T1 = (int) (titleShare * (float) (H - L));
    // The title height comes from the upper part, but the lower block uses it too, so it may not
    // exceed that block's height.
    const int T = juce::jmin (T1, L);

    // Each column starts after a gap and takes its width, both clamped to what is still free.
    int cursorX = X;
    // Returns the x and width of the next column and moves cursorX past it. The calls must
    // therefore stay in order from left to right. In the example the columns start at 24, 199, 364
    // and 492.
    auto column = [&] (int width, bool gapFirst)
    {
        if (gapFirst)
            cursorX += juce::jlimit (0, juce::jmax (0, right - cursorX), G);
        const int cw = juce::jlimit (0, juce::jmax (0, right - cursorX), width);
        const int x = cursorX;
        cursorX += cw;
        return std::pair { x, cw };
    };

    // 1: the two mod sources above, the source editor's position below.
    {
        const auto [x, cw] = column (c1, false);
        ColumnCursor upper { x, Y, cw, Y + H - L };
        modSourceTitle.setBounds (upper.take (T1).reduced (1));
        upper.skip ((int) (0.1f * (float) upper.left()));
        // Measured once after the title and the gap, so both choices get the same height; the
        // space between them is half of it.
        const int B = (int) (0.28f * (float) upper.left());
        sourceChoice1.setBounds (upper.take (B).reduced (1));
        upper.skip ((int) (0.5f * (float) B));
        sourceChoice2.setBounds (upper.take (B).reduced (1));

        ColumnCursor lower { x, Y + H - L, cw, Y + H };
        modPanelTitle.setBounds (lower.take (T).reduced (1));
        lower.skip ((int) (0.15f * (float) lower.left()));
        panelPosChoice.setBounds (lower.take ((int) (0.55f * (float) lower.left())).reduced (1));
    }

    // 2: the mono/poly switches of the four per-voice sources in a 2 x 2 grid.
    {
        const auto [x, c2] = column ((int) (monoPolyColumn * (float) (Rw - G)), true);
        monoPolyTitle.setBounds (x, Y, c2, T);
        const int r = H - T;
        const int r2 = juce::jmax (0, r - (int) (0.02f * (float) r) - 2);
        const int ch = (int) (0.24f * (float) r2), rg = (int) (0.08f * (float) r2);
        const int cw = (int) (0.485f * (float) c2);
        const int y0 = Y + H - r2 + (r2 - 2 * ch - rg) / 2;
        // Fills the grid by columns: k 0 and 1 go left, one above the other, and k 2 and 3 go
        // right. Velocity thus sits above KeyTrk, and Alternate above Random.
        for (int k = 0; k < 4; ++k)
            monoPoly[(size_t) (firstShownMonoPoly + k)].setBounds (k < 2 ? x : x + c2 - cw, y0 + (k % 2) * (ch + rg), cw, ch);
    }

    // 3: the mono mode.
    const int c3 = (int) (monoModeColumn * (float) Rw);
    {
        const auto [x, cw] = column (c3, true);
        ColumnCursor col { x, Y, cw, Y + H };
        monoModeTitle.setBounds (col.take (T));
        col.skip ((int) (0.2f * (float) (H - T)));
        monoModeChoice.setBounds (col.take (juce::jmin ((int) (1.2f * (float) T), col.left())));
    }

    // 4: each oscillator's tune modulation range.
    int midiLeft = 0;
    {
        const auto [x, c4] = column ((int) (tuneColumn * (float) c3), true);
        ColumnCursor col { x, Y, c4, Y + H };
        tuneRangeTitle.setBounds (col.take (T));
        col.skip ((int) (0.1f * (float) (H - T)));
        const int lw = (int) (0.3f * (float) c4), ls = (int) (0.035f * (float) c4);
        const int lh = juce::jmin (T, col.left());
        // Centres the three labels with their two gaps in the column. For a width of 131 they are
        // 39 wide with gaps of 4, which leaves 6 and starts them 3 pixels in.
        const int lx = x + (c4 - 3 * lw - 2 * ls) / 2;
        const int ly = col.y;
        const int below = juce::jmax (0, Y + H - ly - lh);
        for (int i = 0; i < numOscs; ++i)
        {
            const int xi = lx + i * (lw + ls);
            oscLabels[(size_t) i].setBounds (xi, ly, lw, lh);
            tuneRange[(size_t) i].setBounds (xi + 1, ly + lh + (int) (0.1f * (float) below), juce::jmax (0, lw - 2), 4 * lh);
        }
        // column() has already moved cursorX to the end of this column, so MIDI out begins one gap
        // further on.
        midiLeft = cursorX + G;
    }

    // The author field, flush right; the value display left of it.
    const int ca = (int) (authorColumn * (float) Rw);
    // From here on positions are counted back from the right edge and the cursor no longer limits
    // them. The column shares together have to leave room for this side.
    const int xa = right - ca;
    {
        authorTitle.setBounds (xa, Y, ca - (int) (0.09f * (float) ca), T);
        ColumnCursor col { xa, Y + T, ca, Y + H };
        col.skip ((int) (0.2f * (float) (H - T)));
        authorEditor.setBounds (col.take (juce::jmin ((int) (1.2f * (float) T), col.left())));
    }

    // Uses the width of the mono mode column. In the example the author field starts at 856 and
    // the value display at 856 - 27 - 101 = 728.
    const int xv = xa - G - c3;
    juce::Rectangle<int> popupBounds;
    {
        valueDisplayTitle.setBounds (xv, Y, c3, T);
        const int inset = (int) (0.1f * (float) c3);
        ColumnCursor col { xv + inset, Y + T, juce::jmax (0, c3 - 2 * inset), Y + H };
        col.skip ((int) (0.2f * (float) (H - T)));
        const int bh = juce::jmin ((int) (1.2f * (float) T), col.left());
        // Kept beyond this block because the MIDI out toggle below takes its size from it.
        popupBounds = col.take (bh);
        popupToggle.setBounds (popupBounds);
        col.skip ((int) (0.2f * (float) col.left()));
        topBarToggle.setBounds (col.take (bh));
    }

    // MIDI out fills what is left between the tune ranges and the value display.
    {
        // What remains after a gap on each side: 728 - 27 - 650 = 51 in the example. It falls to 0
        // when the left columns reach this far.
        const int cm = juce::jmax (0, xv - G - midiLeft);
        const int inset = (int) (0.12f * (float) cm);
        midiOutTitle.setBounds (midiLeft + inset, Y, juce::jmax (0, cm - 2 * inset), T);
        const int bw = juce::jmax (0, popupBounds.getWidth() - 4), bh = popupBounds.getHeight();
        const int cx = midiLeft + cm / 2 + 2, cy = Y + T + (int) (0.3f * (float) (H - T));
        // cx and cy are the toggle's centre, so half its size is taken off to get the corner.
        midiOutToggle.setBounds (cx - bw / 2, cy - bh / 2, bw, bh);
    }

    // Comes last because it builds the background from the path and the bounds of this layout.
    updateDrawable();
}
