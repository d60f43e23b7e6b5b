/*
 * Edits the settings of a note-chance effect through three value boxes and a key selector, which
 * setAttachments ties to parameters of the processor state. Until that call the controls exist but
 * reach no parameter. Saved state leaves through addLocalVtToParentVt, built from the data model,
 * and comes back through updateFxStateFromVt, which moves the controls themselves. A resize leads
 * to calcGuiBaseStuff, which places the children and rebuilds bodyShape; paint then fills that
 * shape behind them.
 */
#include "gui/midifx/ZuMidiFX_TrigChance.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxNoteChanceData.h"

#include <cmath>

namespace
{
// Layout of the body area (bx, by, bw, bh); heights come from bh.
constexpr double sideOfWidth = 0.05, leftColumnOfUsable = 0.35, gapOfRest = 0.06, boxTrimOfColumn = 0.07;
// The factors are doubles and their products are cut toward zero, so a body 200 high gives rows of
// int(24.4) = 24 pixels.
constexpr double rowOfHeight = 0.122, topOfHeight = 0.048, keyZoneOfHeight = 0.4, keyZoneBottomOfHeight = 0.02;
constexpr double captionGapOfHeight = 0.09, captionOfSpace = 0.28, hiGapOfHeight = 0.045, loGapOfRow = 0.25;
constexpr double keyMarginOfZone = 0.1, whiteKeyOfWidth = 0.1401, keysGapOfHeight = 0.038, keysCaptionTrim = 0.06;
constexpr double keysBottomOfHeight = 0.965, keysTopGapOfCaption = 0.25, shapePadOfRow = 0.238;
constexpr double shapeInsetOfWidth = 0.03;
constexpr float shapeCorner = 2.0f;

constexpr int roleAccent = 24, roleBody = 32, roleBox = 33, roleInner = 37;
constexpr juce::uint32 greyText = 0xffcccccc;
constexpr float textBrighten = 1.3f, boxTextDarken = 0.6f, outlineBrighten = 2.0f, accentDarken = 0.1f;
constexpr float selectorDimmed = 0.35f;
} // namespace

ZuMidiFX_TrigChance::ZuMidiFX_TrigChance (MidiFxNoteChanceData& data)
    : fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    titleLabel.setText ("Chance", juce::dontSendNotification);
    widthRatio = widthFactor;

    addAndMakeVisible (keySelector);
    keySelector.setBgColor (themeColour (roleBody));

    addAndMakeVisible (chanceBox);
    chanceBox.changeLnf (1);
    chanceBox.knob.setTooltip ("Sets the trigger chance for the incoming notes. 0~100%");

    struct Caption { juce::Label& label; const char* text; juce::Justification just; };
    for (auto& c : { Caption { chanceLabel, "Chance", juce::Justification::centred },
                     Caption { keysLabel, "Target Keys", juce::Justification::centredLeft },
                     Caption { rangeLabel, "Target Pitch Range:", juce::Justification::centredLeft },
                     Caption { highLabel, "Hi", juce::Justification::centred },
                     Caption { lowLabel, "Lo", juce::Justification::centred } })
    {
        // The labels are borrowed by reference from the members; the destructor must take the
        // look-and-feel off the same five labels again.
        addAndMakeVisible (c.label);
        c.label.setText (c.text, juce::dontSendNotification);
        c.label.setLookAndFeel (&unitLabelLook.get());
        c.label.setJustificationType (c.just);
    }

    for (auto* box : { &highBox, &lowBox })
    {
        addAndMakeVisible (*box);
        box->changeLnf (1);
        box->knob.setTooltip ("You can set target note range with Hi/Lo values. Out range notes will be go through this effect.");
    }
    // Runs last because it colours the boxes, the labels and the selector set up above. Inside a
    // constructor the call resolves to this class's own version, not to a further override.
    colorMapping();
}

ZuMidiFX_TrigChance::~ZuMidiFX_TrigChance()
{
    // JUCE asserts if a look-and-feel is destroyed while a component still refers to it, so the
    // labels let go of the shared one while they are alive.
    for (auto* label : { &chanceLabel, &keysLabel, &rangeLabel, &highLabel, &lowLabel })
        label->setLookAndFeel (nullptr);
}

juce::String ZuMidiFX_TrigChance::chanceText (double value)
{
    // Floor keeps "100%" for a full chance: 0.995 gives 99.5 and reads "99%".
    return juce::String ((int) std::floor (value * 100.0)) + "%";
}

juce::String ZuMidiFX_TrigChance::noteBoundText (double value)
{
    // The engine bounds the range at int(127 v); the box shows that very note.
    return juce::String ((int) (127.0f * (float) value));
}

void ZuMidiFX_TrigChance::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_chance_onoff");
    chanceBox.setAttachments (state, "fx_chance_ch");
    highBox.setAttachments (state, "fx_chance_tarhi");
    lowBox.setAttachments (state, "fx_chance_tarlo");
    // The formatters come after the attachments because JUCE's slider attachment installs a text
    // function of its own. Set earlier, they would be replaced by the parameter's text.
    chanceBox.knob.textFromValueFunction = [] (double v) { return chanceText (v); };
    highBox.knob.textFromValueFunction = [] (double v) { return noteBoundText (v); };
    lowBox.knob.textFromValueFunction = [] (double v) { return noteBoundText (v); };
    // Brings the enabled state of the controls in line with the power button as it stands after
    // binding.
    onoffButtonStateChange (powerButton.getToggleState());
    keySelector.setAttachments (state);
}

void ZuMidiFX_TrigChance::initialize()
{
    // Defaults that let the effect cover everything: chance 1.0 reads "100%", the bounds 1.0 and
    // 0.0 read "127" and "0", and all twelve pitch classes are on. The toggles send notifications
    // so that their listeners follow the reset.
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    MidiFxUnitState::setNow (chanceBox.knob, 1.0);
    MidiFxUnitState::setNow (highBox.knob, 1.0);
    MidiFxUnitState::setNow (lowBox.knob, 0.0);
    for (int pc = 0; pc < 12; ++pc)
        keySelector.keyForPitchClass (pc).setToggleState (true, juce::sendNotification);
}

void ZuMidiFX_TrigChance::onoffButtonStateChange (bool on)
{
    for (auto* c : std::initializer_list<juce::Component*> { &chanceBox, &keySelector, &highBox, &lowBox })
        c->setEnabled (on);
    // The selector is also faded to 0.35 as a whole, on top of being disabled; the boxes are just
    // disabled.
    keySelector.setAlpha (on ? 1.0f : selectorDimmed);
}

void ZuMidiFX_TrigChance::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, fxData.getVtForSaveingPreset(), *this);
}

void ZuMidiFX_TrigChance::updateFxStateFromVt (const juce::ValueTree& tree)
{
    loadGlobalState (tree);
    // A property absent from the tree leaves its box at the present value, so a partial state
    // changes what it names and nothing else among the three boxes.
    struct Entry { ZuMidiFxNumbBox& box; const char* key; };
    for (auto& e : { Entry { chanceBox, "fx_chance_ch" }, Entry { highBox, "fx_chance_tarhi" }, Entry { lowBox, "fx_chance_tarlo" } })
        if (tree.hasProperty (e.key))
            MidiFxUnitState::setNow (e.box.knob, MidiFxUnitState::number (tree, e.key));
    keySelector.loadStateFromVt (tree);
}

void ZuMidiFX_TrigChance::colorMapping()
{
    // Skin 5 uses a fixed grey for captions and box outlines; the other skins derive the caption
    // colour from the body colour.
    const auto captionText = skinMode == 5 ? juce::Colour (greyText) : themeColour (roleBody).brighter (textBrighten);
    for (auto* label : { &chanceLabel, &keysLabel, &rangeLabel, &highLabel, &lowLabel })
    {
        label->setColour (juce::Label::backgroundColourId, themeColour (roleBox));
        label->setColour (juce::Label::textColourId, captionText);
    }

    const auto outline = skinMode == 5    ? juce::Colour (greyText)
                         : skinMode == 11 ? themeColour (roleAccent).darker (accentDarken)
                                          : themeColour (roleBody).brighter (outlineBrighten);
    for (auto* box : { &chanceBox, &highBox, &lowBox })
    {
        // setBgColor also writes the knob's background colour, so setBoxBgColor has to follow it.
        // In the reverse order the inner colour would be lost.
        box->setBgColor (themeColour (roleBox));
        box->setBoxBgColor (themeColour (roleInner));
        box->setTextColor (themeColour (roleBody).darker (boxTextDarken));
        box->setNumbBoxOutlineColor (outline);
    }

    keySelector.setBgColor (themeColour (roleBody));
    keySelector.colorMapping (skinMode);
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_TrigChance::resized()
{
    // The base class lays out first, since calcGuiBaseStuff reads unitArea, which this class never
    // sets itself.
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_TrigChance::calcGuiBaseStuff()
{
    // Cleared before the early return, so a minimised unit leaves an empty shape and paint skips
    // the fill.
    bodyShape.clear();
    if (isMinimised())
        return;

    const int bx = unitArea.getX(), by = unitArea.getY(), bw = unitArea.getWidth(), bh = unitArea.getHeight();
    const auto of = [bh] (double f) { return (int) (f * bh); };

    // Splits the width into caption column, gap and box column. With bw = 300: m = 15, u = 270, lc
    // = 94, gap = 10, rc = 166, and the box ends up 155 wide at bx + 119. The last column takes
    // what remains, so the parts add up to u despite the truncation.
    const auto m = (int) (sideOfWidth * bw);
    const auto u = juce::jmax (0, bw - 2 * m);
    const auto xl = bx + m;
    const auto lc = juce::jmin (u, (int) (leftColumnOfUsable * u));
    const auto gap = juce::jmin (u - lc, (int) (gapOfRest * (u - lc)));
    const auto xr = xl + lc + gap;
    const auto rc = u - lc - gap;
    const auto boxW = juce::jmax (0, rc - (int) (boxTrimOfColumn * rc));

    const auto r = juce::jmax (0, of (rowOfHeight));
    const auto t = of (topOfHeight);
    const auto labelH = juce::jmax (0, r - 4);
    chanceBox.setBounds (xr, t, boxW, r);
    chanceLabel.setBounds (xl, t + 2, lc, labelH);

    // The space between the chance row and the key zone sets the caption height. With by = 0 and
    // bh = 200: r = 24, t = 9, k = 80, z = 116, y1 = 51, s = 65, so hl = 18.
    const auto k = juce::jmin (bh, of (keyZoneOfHeight));
    const auto z = by + bh - k - of (keyZoneBottomOfHeight);
    const auto y1 = t + r + of (captionGapOfHeight);
    const auto yl = juce::jmin (z, y1);
    const auto s = juce::jmax (0, z - y1);
    const auto hl = juce::jmin (s, (int) (captionOfSpace * s));
    rangeLabel.setBounds (xl + 1, yl, u - 2, hl);

    // The pitch rows stack downward from the caption; continuing with bh = 200, Hi sits at 78 and
    // Lo at 78 + 24 + 6 = 108.
    const auto yh = yl + hl + of (hiGapOfHeight);
    const auto yo = yh + r + (int) (loGapOfRow * r);
    highBox.setBounds (xr, yh, boxW, r);
    highLabel.setBounds (xl, yh + 2, lc, labelH);
    lowBox.setBounds (xr, yo, boxW, r);
    lowLabel.setBounds (xl, yo + 2, lc, labelH);

    const auto keyMargin = (int) (keyMarginOfZone * k);
    const auto k2 = juce::jmax (0, k - 2 * keyMargin);
    // Seven white keys of equal width plus one closing pixel. A key is at least 2 wide, so w never
    // falls below 15; bw = 300 with a margin of 8 gives int(39.788 * 7) + 1 = 279.
    const auto w = (int) (juce::jmax (2.0, whiteKeyOfWidth * juce::jmax (0, bw - 2 * keyMargin)) * 7) + 1;
    const auto left = bx + bw / 2 - w / 2;
    const auto q = yo + r + of (keysGapOfHeight);
    const auto c = juce::jmin (hl, k2 - juce::jmin (k2, (int) (keysCaptionTrim * k2)));
    keysLabel.setBounds (left, q + 1, w, juce::jmax (0, c - 2));
    const auto keysBottom = of (keysBottomOfHeight);
    // Capping the top at keysBottom keeps the selector's height from going negative. For bh = 200
    // it runs from 161 to 193.
    const auto keysTop = juce::jmin (keysBottom, q + c + (int) (keysTopGapOfCaption * c));
    keySelector.setBounds (left, keysTop, w, keysBottom - keysTop);

    const auto e = juce::jmax (1.0, shapeInsetOfWidth * bw);
    const auto p = (int) (shapePadOfRow * r);
    const auto shapeW = (float) juce::jmax (0.0, bw - 2.0 * e);
    // Two backdrops, each reaching p beyond its rows: with r = 24, p is 5, so the chance backdrop
    // spans 4 to 38 and the range backdrop 46 to 137. The target keys lie below both.
    bodyShape.addRoundedRectangle ((float) (bx + e), (float) (t - p), shapeW, (float) (r + 2 * p), shapeCorner);
    bodyShape.addRoundedRectangle ((float) (bx + e), (float) (yl - p), shapeW, (float) (yo + r + p - (yl - p)), shapeCorner);
}

void ZuMidiFX_TrigChance::paint (juce::Graphics& g)
{
    // Painting goes back to front: the shared frame, then the backdrops, then the focus mark,
    // which must stay on top.
    paintGlobalStuff (g);
    if (! bodyShape.isEmpty())
    {
        g.setColour (themeColour (roleBox));
        g.fillPath (bodyShape);
    }
    dDFocusPaint (g);
}
