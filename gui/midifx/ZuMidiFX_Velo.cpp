/*
 * Edits a velocity effect: a curve panel, a random amount and a target range. The boxes work
 * through parameter attachments, while the curve takes its own path: the editor's onTable callback
 * delivers a sampled table to setWsTable, a timer waits for the drawing to settle, and
 * timerCallback puts the table into the data model under its lock. The curve tree is shared with
 * the editor, and unitTree adds a copy of it to whatever is saved. On restore, updateFxStateFromVt
 * writes the boxes and the tree, then has the editor rebuild its points.
 */
#include "gui/midifx/ZuMidiFX_Velo.h"

#include "gui/midifx/MidiFxUnitState.h"
#include "midifx/MidiFxVeloData.h"
#include "midifx/ZuMidiFX_VeloEngine.h"

#include <cmath>

namespace
{
// Layout: the curve square on the left of the body (X, Y, W, H), the boxes in a column beside
// it, rows measured from the panel's own height PH.
constexpr float squareMarginOfHeight = 0.03f, columnGapOfWidth = 0.012f;
// rowTopA, rowTopB and rowTopC are cut to whole pixels one by one before they are added. At a
// panel height of 210 they give 8 + 10 + 14 = 32, where their sum of 0.16 would give 33.
constexpr float rowTopA = 0.04f, rowTopB = 0.05f, rowTopC = 0.07f, rowOfHeight = 0.125f, captionOfHeight = 0.105f;
constexpr float labelOfColumn = 0.245f, boxGapOfRest = 0.1f, boxTrimOfRest = 0.08f;
constexpr float captionGapOfHeight = 0.1f, hiGapOfHeight = 0.065f, loGapOfHeight = 0.05f;
constexpr float rangeBoxLiftOfCaption = 0.35f, rangeBoxDropOfRow = 0.5f, randomBoxPadOfRow = 0.27f;
constexpr float boxCorner = 2.0f;
constexpr int minMargin = 2;

constexpr int roleAccent = 24, roleBody = 32, roleBox = 33, roleInner = 37;
constexpr juce::uint32 lightGrey = 0xffcccccc;
constexpr float textBrighten = 1.3f, boxTextDarken = 0.6f, outlineBrighten = 2.0f, accentDarken = 0.1f;

// Cuts toward zero: a factor of 0.125 on 210 gives 26.25 and returns 26.
int trunc (float factor, int size) { return (int) (factor * (float) size); }
} // namespace

ZuMidiFX_Velo::ZuMidiFX_Velo (juce::ValueTree curveTree, juce::UndoManager& undo, MidiFxVeloData& data)
    : shapePanel (curveTree, undo), curve (curveTree), undoManager (undo), fxData (data)
{
    canDeleteFromRack = true;
    setMidiFxFlag();
    // Sized up front because timerCallback swaps this buffer with the model's; setWsTable keeps up
    // the same size rule for later tables.
    pendingTable.resize (MidiFxVeloData::tableSize);
    pendingTable.fill (0.0f);
    presetExtension = ".midifxvel";
    titleLabel.setText ("Velocity", juce::dontSendNotification);
    widthRatio = widthFactor;

    addAndMakeVisible (shapePanel);
    // The callback captures this, which is why the destructor has to clear it.
    shapePanel.curveEditor.onTable = [this] (juce::Array<float> table) { setWsTable (std::move (table)); };

    struct Caption { juce::Label& label; const char* text; float fontSize; juce::Justification just; };
    for (auto& c : { Caption { rndLabel, "Rnd", 0.65f, juce::Justification::centred },
                     Caption { rangeLabel, "Target Velo Range:", 0.7f, juce::Justification::centredLeft },
                     Caption { rangeLabels[0], "Hi", 0.7f, juce::Justification::centred },
                     Caption { rangeLabels[1], "Lo", 0.7f, juce::Justification::centred } })
    {
        addAndMakeVisible (c.label);
        c.label.setText (c.text, juce::dontSendNotification);
        c.label.getProperties().set ("fontsize", c.fontSize);
        c.label.setLookAndFeel (&unitLabelLook.get());
        c.label.setJustificationType (c.just);
    }

    addAndMakeVisible (rndBox);
    rndBox.changeLnf (1);
    rndBox.knob.setTooltip ("Sets the amount of random applied to the incoming velocity");
    for (auto& box : rangeBoxes)
    {
        addAndMakeVisible (box);
        box.changeLnf (1);
        box.knob.setTooltip ("Velocity value in this range will be processed by this effect, out range value will go through.");
    }
    // Comes after the children are set up because it recolours all of them, the curve panel
    // included.
    colorMapping();
}

ZuMidiFX_Velo::~ZuMidiFX_Velo()
{
    // A table still waiting for its 10 ms is dropped here. Clearing onTable matters because
    // pendingTable is destroyed before shapePanel, so a late callback would write into a dead
    // member.
    stopTimer (handOverTimer);
    shapePanel.curveEditor.onTable = nullptr;
    for (auto* label : captions())
        label->setLookAndFeel (nullptr);
}

// Whole percent, rounded down: 0.25 reads "25%". The two range texts below ask the engine's own
// functions instead, so the boxes cannot drift from the limits those functions compute.
juce::String ZuMidiFX_Velo::randomText (double v) { return juce::String ((int) std::floor (100.0 * v)) + "%"; }
juce::String ZuMidiFX_Velo::highRangeText (double v) { return juce::String (ZuMidiFX_VeloEngine::highestMidiVelocityBelow ((float) v)); }
juce::String ZuMidiFX_Velo::lowRangeText (double v) { return juce::String (ZuMidiFX_VeloEngine::lowestMidiVelocityAbove ((float) v)); }

void ZuMidiFX_Velo::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    setPowerButtonAttach (state, "fx_vel_onoff");
    rndBox.setAttachments (state, "fx_vel_rnd");
    rangeBoxes[0].setAttachments (state, "fx_vel_rnghi");
    rangeBoxes[1].setAttachments (state, "fx_vel_rnglo");
    // Assigned after binding, because JUCE's slider attachment sets a text function of its own and
    // would overwrite these.
    rndBox.knob.textFromValueFunction = randomText;
    rangeBoxes[0].knob.textFromValueFunction = highRangeText;
    rangeBoxes[1].knob.textFromValueFunction = lowRangeText;
    onoffButtonStateChange (powerButton.getToggleState());
}

void ZuMidiFX_Velo::setWsTable (juce::Array<float> table)
{
    // A table of another length is ignored and leaves a pending one, with its timer, as it was.
    // The swap in timerCallback relies on this to keep the model's tables at tableSize.
    if (table.size() != MidiFxVeloData::tableSize)
        return;
    pendingTable = std::move (table);
    // The load count is noted with the table, so timerCallback can tell whether a state was loaded
    // in between. If it reads 3 here and 4 when the timer fires, the table is discarded.
    tablesLoadedAtRequest = fxData.tablesLoaded.load();
    // Starting a running timer restarts its interval. Tables arriving at 0, 4 and 8 ms therefore
    // cause one hand-over, about 10 ms after the last.
    startTimer (handOverTimer, handOverDelayMs);
}

void ZuMidiFX_Velo::timerCallback (int timerID)
{
    if (timerID != handOverTimer)
        return;
    // Makes the timer a one-shot; otherwise it would fire again every 10 ms and swap the older
    // buffer back in.
    stopTimer (handOverTimer);

    // A state loaded since the table was drawn brought its own table, which is newer.
    if (fxData.tablesLoaded.load() != tablesLoadedAtRequest)
        return;

    // The swap keeps allocation off both sides: the model's previous buffer comes back to be
    // overwritten by the next table.
    const juce::ScopedLock sl (fxData.modelLock);
    // The lock is held to the end of the function, so whoever takes it sees the new hand-over
    // table, the stored copy and the changed flag together. The copy must follow the swap, since
    // before it curveHandover still holds the previous curve.
    pendingTable.swapWith (fxData.curveHandover);
    fxData.curveStored = fxData.curveHandover;
    fxData.curveChanged = true;
}

void ZuMidiFX_Velo::initialize()
{
    minimizeButton.setToggleState (false, juce::sendNotification);
    powerButton.setToggleState (true, juce::sendNotification);
    // No random amount and a range from 0.0 to 1.0, the full travel of both boxes.
    MidiFxUnitState::setNow (rndBox.knob, 0.0);
    MidiFxUnitState::setNow (rangeBoxes[0].knob, 1.0);
    MidiFxUnitState::setNow (rangeBoxes[1].knob, 0.0);
    shapePanel.curveEditor.reset();
}

void ZuMidiFX_Velo::onoffButtonStateChange (bool on)
{
    shapePanel.setEnabled (on);
    shapePanel.repaint();
    rangeBoxes[0].setEnabled (on);
    rangeBoxes[1].setEnabled (on);
    rndBox.setEnabled (on);
}

juce::ValueTree ZuMidiFX_Velo::unitTree()
{
    auto tree = fxData.getVtForSaveingPreset();
    // A ValueTree node has one parent at a time, so a copy is attached and the live curve stays
    // where it is. updateFxStateFromVt looks this child up as "velocurve", so the curve tree must
    // be of that type to survive a save and reload.
    tree.appendChild (curve.createCopy(), nullptr);
    return tree;
}

void ZuMidiFX_Velo::addLocalVtToParentVt (juce::ValueTree& parent)
{
    MidiFxUnitState::append (parent, unitTree(), *this);
}

juce::XmlElement ZuMidiFX_Velo::getXmlStateForSaveingPreset (const juce::String& presetName)
{
    return MidiFxUnitState::presetXml (unitTree(), *this, presetName);
}

void ZuMidiFX_Velo::updateFxStateFromVt (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;
    loadGlobalState (tree);
    struct Entry { ZuMidiFxNumbBox& box; const char* key; };
    // Boxes whose property is missing from the tree keep their values, and a missing curve
    // likewise leaves the current one alone.
    for (auto& e : { Entry { rndBox, "fx_vel_rnd" }, Entry { rangeBoxes[0], "fx_vel_rnghi" }, Entry { rangeBoxes[1], "fx_vel_rnglo" } })
        if (tree.hasProperty (e.key))
            MidiFxUnitState::setNow (e.box.knob, MidiFxUnitState::number (tree, e.key));

    const auto stored = tree.getChildWithName ("velocurve");
    if (stored.isValid())
    {
        undoManager.beginNewTransaction();   // a restored curve is one undo step of its own
        // Copies into the existing node instead of assigning the handle. Assigning would point
        // curve at the loaded tree while the editor kept working on the old one.
        curve.copyPropertiesAndChildrenFrom (stored, &undoManager);
        // The rebuild hands the new table over at once, shown or not.
        shapePanel.curveEditor.updateControlPointsWithTree (curve);
    }
}

void ZuMidiFX_Velo::colorMapping()
{
    const auto body = themeColour (roleBody);
    // Skins 5 and 11 both take grey captions, but they part ways at the outline below, where 11
    // uses a darkened accent colour.
    const auto captionText = skinMode == 5 || skinMode == 11 ? juce::Colour (lightGrey) : body.brighter (textBrighten);
    titleLabel.setColour (juce::Label::backgroundColourId, themeColour (roleBox));
    titleLabel.setColour (juce::Label::textColourId, body.brighter (textBrighten));
    for (auto* label : captions())
    {
        label->setColour (juce::Label::backgroundColourId, themeColour (roleBox));
        label->setColour (juce::Label::textColourId, captionText);
    }

    const auto outline = skinMode == 5    ? juce::Colour (lightGrey)
                         : skinMode == 11 ? themeColour (roleAccent).darker (accentDarken)
                                          : body.brighter (outlineBrighten);
    for (auto* box : { &rangeBoxes[0], &rangeBoxes[1], &rndBox })
    {
        // The order counts: setBgColor writes the knob background too, and setBoxBgColor then
        // replaces it with the inner colour.
        box->setBgColor (themeColour (roleBox));
        box->setBoxBgColor (themeColour (roleInner));
        box->setTextColor (body.darker (boxTextDarken));
        box->setNumbBoxOutlineColor (outline);
    }

    // The panel picks its colours by its own skinMode, so that is set before its colorMapping
    // runs.
    shapePanel.skinMode = skinMode;
    shapePanel.colorMapping();
    colorMappingGlobalStuff();
    repaint();
}

void ZuMidiFX_Velo::resized()
{
    resizeGlobalStuff();
    calcGuiBaseStuff();
}

void ZuMidiFX_Velo::calcGuiBaseStuff()
{
    ctrlAreaPath.clear();
    if (isMinimised())
    {
        // The curve panel is hidden while minimised and shown again below once the unit is laid
        // out unfolded. The path stays empty, so paint draws no backdrop.
        shapePanel.setVisible (false);
        return;
    }

    const int X = unitArea.getX(), Y = unitArea.getY(), W = unitArea.getWidth(), H = unitArea.getHeight();
    const int PW = getWidth(), PH = getHeight();

    // The curve's width follows the smaller side of the body, its height follows H. With W = 310
    // and H = 180: m = 5 and both sq and sqH are 170, so the panel gets 168 by 168 after its
    // inset.
    const auto s = juce::jmin (H, W);
    const auto m = juce::jmax (trunc (squareMarginOfHeight, H), minMargin);
    const auto sq = juce::jmax (s - 2 * m, 0), sqH = juce::jmax (H - 2 * m, 0);
    shapePanel.setVisible (true);
    shapePanel.setBounds (X + 3, Y + m + 1, juce::jmax (sq - 2, 0), juce::jmax (sqH - 2, 0));

    // The column takes what the curve leaves, measured to the panel's full width. With X = 0, sq =
    // 170 and PW = 315: g = 3, right = 310, start = 175, cw = 135. A curve reaching past right
    // gives a width of 0, not a negative one.
    const auto g = juce::jmax (trunc (columnGapOfWidth, PW), 2);
    const auto right = PW - g - 2;
    const auto start = X + sq + 2 + g;
    const auto cx = juce::jmin (right, start), cw = juce::jmax (right - start, 0);

    const auto rowY = trunc (rowTopA, PH) + juce::jmax (trunc (rowTopB, PH), 0) + trunc (rowTopC, PH);
    const auto rowH = juce::jmax (trunc (rowOfHeight, PH), 0);
    const auto pitch = juce::jmax (trunc (captionOfHeight, PH), 0);

    // For cw = 135 the caption takes 33 and leaves 102; the box starts 10 further on at 218 and is
    // 92 - 8 = 84 wide.
    const auto labW = juce::jmin (trunc (labelOfColumn, cw), cw);
    const auto rest = cw - labW;
    const auto bx = cx + labW + trunc (boxGapOfRest, rest);
    const auto bw = juce::jmax (rest - trunc (boxGapOfRest, rest), 0);
    const auto trim = trunc (boxTrimOfRest, rest);

    // Tops of the Rnd, Hi and Lo rows, with the range caption between the first two. At PH = 210:
    // y0 = 32, y1 = 32 + 26 + 21 + 22 + 13 = 114, y2 = 114 + 26 + 10 = 150.
    const auto y0 = rowY;
    const auto y1 = y0 + rowH + trunc (captionGapOfHeight, PH) + pitch + trunc (hiGapOfHeight, PH);
    const auto y2 = y1 + rowH + trunc (loGapOfHeight, PH);

    const std::array<std::pair<juce::Label*, ZuMidiFxNumbBox*>, 3> rows {
        { { &rndLabel, &rndBox }, { &rangeLabels[0], &rangeBoxes[0] }, { &rangeLabels[1], &rangeBoxes[1] } }
    };
    const std::array<int, 3> tops { y0, y1, y2 };
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].first->setBounds (cx, tops[i] + 2, labW, juce::jmax (rowH - 4, 0));
        rows[i].second->setBounds (bx, tops[i], juce::jmax (bw - trim, 0), rowH);
    }
    rangeLabel.setBounds (cx, y0 + rowH + trunc (captionGapOfHeight, PH) + 2, juce::jmax (right - cx, 0), juce::jmax (pitch - 4, 0));

    const auto left = X + sq + 2, boxRight = bx + bw;
    const auto ax = juce::jmin (left, boxRight), aw = juce::jmax (boxRight - left, 0);
    // The range backdrop starts a little above its caption and ends half a row below Lo: 79 - 7 =
    // 72 down to 150 + 26 + 13 = 189 at PH = 210. The random backdrop pads its row by e = 7 and
    // spans 25 to 65.
    const auto top = y0 + rowH + trunc (captionGapOfHeight, PH) - trunc (rangeBoxLiftOfCaption, pitch);
    const auto bottom = y2 + rowH + trunc (rangeBoxDropOfRow, rowH);
    ctrlAreaPath.addRoundedRectangle ((float) ax, (float) juce::jmin (top, bottom), (float) aw, (float) juce::jmax (bottom - top, 0), boxCorner);
    const auto e = trunc (randomBoxPadOfRow, rowH);
    const auto rTop = juce::jmin (y0 - e, y0 + rowH + e);
    ctrlAreaPath.addRoundedRectangle ((float) ax, (float) rTop, (float) aw, (float) (y0 + rowH + e - rTop), boxCorner);
}

void ZuMidiFX_Velo::paint (juce::Graphics& g)
{
    // fillAll covers the whole panel, so it has to come before everything else drawn here.
    g.fillAll (themeColour (roleBody));
    paintGlobalStuff (g);
    if (! isMinimised() && ! ctrlAreaPath.isEmpty())
    {
        g.setColour (themeColour (roleBox));
        g.fillPath (ctrlAreaPath);
    }
    dDFocusPaint (g);
}
