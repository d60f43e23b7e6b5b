// The frame every rack unit shares: header layout and colours, the drop side of unit drags,
// double-click minimise, deletion and the unit state keys.
#include "gui/GuiTestFixture.h"
#include "gui/foundation/WidgetTestKit.h"

namespace widgettest
{
namespace
{
// Held at file scope, so the expected colours are read from the one Theme instance that every
// holder of a SharedResourcePointer shares.
juce::SharedResourcePointer<Theme> theme;

// The drag has no source component, so a unit under test can judge it by its description text
// alone.
juce::DragAndDropTarget::SourceDetails drag (const juce::String& description)
{
    return { description, nullptr, { 5, 5 } };
}
} // namespace

TEST (RackUnitPanel, HeaderLayoutOfAUnit200High)
{
    // The title rectangle is the label's bounds before its transform, which is why its width is
    // the unit's height.
    struct Case { int w, h; bool minimised; juce::Rectangle<int> power, minimise, menu, title, unit; juce::Rectangle<float> header; };
    // Buttons are squares of the strip's width less one pixel of padding each side: 22 gives 20,
    // 26 gives 24, and 8 drops the padding. Going down, power starts at 4, minimise 7 below it (4
    // + 20 + 7 = 31), and menu ends 4 above the bottom (200 - 4 - 20 = 176).
    const Case cases[] {
        { 150, 200, false, { 1, 4, 20, 20 }, { 1, 31, 20, 20 }, { 1, 176, 20, 20 }, { -98, 86, 200, 20 }, { 22, 0, 128, 200 }, { 0, 0, 22, 200 } },
        // minimised: the header is the whole unit and the body keeps its last place
        { 26, 200, true, { 1, 4, 24, 24 }, { 1, 35, 24, 24 }, { 1, 172, 24, 24 }, { -98, 86, 200, 24 }, { 22, 0, 128, 200 }, { 0, 0, 26, 200 } },
        // narrower than the strip: the strip is the unit and the buttons lose their padding
        { 8, 200, false, { 0, 4, 8, 8 }, { 0, 19, 8, 8 }, { 0, 188, 8, 8 }, { -98, 86, 200, 8 }, { 8, 0, 0, 200 }, { 0, 0, 8, 200 } },
    };

    // One unit runs through all the cases, so their order matters: the minimised case expects the
    // body rectangle that the 150 wide case left behind.
    TestUnit unit (true, 2);
    for (const auto& c : cases)
    {
        // The state is set before the layout, because the strip's width and the body depend on it.
        // No notification is sent, so only the explicit layout below reacts.
        if (! c.minimised)
            unit.minimizeButton.setToggleState (false, juce::dontSendNotification);
        else
            unit.minimizeButton.setToggleState (true, juce::dontSendNotification);
        unit.setBounds (0, 0, c.w, c.h);
        // setBounds lays out only when the size changes; the direct call makes sure the toggle
        // state is taken up as well.
        unit.resized();
        const auto where = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_EQ (unit.powerButton.getBounds(), c.power) << where;
        EXPECT_EQ (unit.minimizeButton.getBounds(), c.minimise) << where;
        EXPECT_EQ (unit.menuButton.getBounds(), c.menu) << where;
        EXPECT_EQ (unit.titleLabel.getBounds(), c.title) << where;
        EXPECT_EQ (unit.unitArea, c.unit) << where;
        EXPECT_EQ (unit.headerArea, c.header) << where;
        // Only a unit showing its body has a header path; minimised, the path must be emptied.
        EXPECT_EQ (unit.headerPath.isEmpty(), c.minimised) << where;
    }

    // the title turns a quarter turn about (0.075 h, h / 2): it stands upright over the strip
    unit.minimizeButton.setToggleState (false, juce::dontSendNotification);
    unit.setBounds (0, 0, 150, 200);
    unit.resized();
    // getBoundsInParent includes the transform, unlike getBounds. Turning about (15, 100) takes
    // the label's centre from (2, 96) to (11, 113), the middle of the 22 wide strip.
    EXPECT_EQ (unit.titleLabel.getBoundsInParent(), juce::Rectangle<int> (0, 13, 22, 200));
    // Two points on the label's centre line, in text direction. The turn takes them to (11, 213)
    // and (11, 115), so the later point ends up higher.
    auto left = juce::Point<float> (-98.0f, 96.0f), right = juce::Point<float> (0.0f, 96.0f);
    left.applyTransform (unit.titleLabel.getTransform());
    right.applyTransform (unit.titleLabel.getTransform());
    EXPECT_GT (left.y, right.y) << "the text runs upwards";
}

TEST (RackUnitPanel, HeaderAndBodyTakeTheRacksColoursInEveryScheme)
{
    struct Case { bool midi; int scheme; Theme::Role header, body; };
    // Each rack is tried in scheme 0, which has its own minimise icon colour, and in one other
    // scheme.
    for (const auto& c : { Case { true, 0, Theme::midiFxHeaderButton, Theme::midiFxUnitBg },
                           Case { true, 7, Theme::midiFxHeaderButton, Theme::midiFxUnitBg },
                           Case { false, 0, Theme::unitHeaderButton, Theme::fxUnitBg },
                           Case { false, 12, Theme::unitHeaderButton, Theme::fxUnitBg } })
    {
        TestUnit unit (c.midi, 2);
        unit.skinMode = c.scheme;
        // The mapping has to follow the scheme change, since the label and button colours checked
        // below are stored in the components and not looked up when read.
        unit.colorMappingGlobalStuff();
        unit.setBounds (0, 0, 150, 200);
        const auto image = guitest::snapshot (unit);
        const auto header = theme->getColour (c.header, c.scheme), rack = theme->getColour (Theme::rackBg, c.scheme);

        EXPECT_TRUE (guitest::pixelIs (image, 11, 120, header)) << c.scheme;    // strip, below the title's text
        EXPECT_TRUE (guitest::pixelIs (image, 100, 100, theme->getColour (c.body, c.scheme))) << c.scheme;
        // The wide tolerance of 60 leaves room for the corner's antialiased edge.
        EXPECT_TRUE (guitest::pixelIs (image, 0, 0, rack, 60)) << "rounded corner shows the rack, scheme " << c.scheme;
        EXPECT_EQ (unit.titleLabel.findColour (juce::Label::backgroundColourId), header);

        // the minimise icon would vanish in scheme 0 on the rack colour: it follows the header there
        const auto minimiseOff = unit.minimizeButton.findColour (juce::TextButton::textColourOffId);
        EXPECT_EQ (minimiseOff, c.scheme == 0 ? header.darker (0.5f) : rack.darker (0.4f)) << c.scheme;

        unit.minimizeButton.setToggleState (true, juce::dontSendNotification);
        // The size stays the same here, so nothing else would lay the unit out again. Afterwards
        // the point that showed the body at (100, 100) lies in the header.
        unit.resized();
        EXPECT_TRUE (guitest::pixelIs (guitest::snapshot (unit), 100, 100, header)) << "minimised, scheme " << c.scheme;
    }

    TestUnit fresh (false, 20);   // before any mapping, scheme 0 has no exception yet
    EXPECT_EQ (fresh.minimizeButton.findColour (juce::TextButton::textColourOffId),
               theme->getColour (Theme::rackBg, 0).darker (0.4f));
}

TEST (RackUnitPanel, DropsReachTheRackWithTheDraggedAndTargetTypeIds)
{
    RecordingMidiRack midiRack;
    // Declared after its rack, the unit is destroyed first and takes itself out of its parent;
    // addAndMakeVisible hands over no ownership.
    TestUnit midiUnit (true, 2);
    midiRack.addAndMakeVisible (midiUnit);

    RecordingAudioRack audioRack;
    TestUnit audioUnit (false, 17);
    audioRack.addAndMakeVisible (audioUnit);

    struct Case { TestUnit* unit; const char* description; bool interested; };
    // Unit 2 refuses its own id, two-digit ids and the zero-padded "05"; unit 17 takes 0 and 29
    // but not itself or 35. "midifx9" is the odd one: the MIDI unit shows interest, yet the drop
    // below records no move.
    for (const auto& c : { Case { &midiUnit, "midifx5", true }, Case { &midiUnit, "midifx9", true },
                           Case { &midiUnit, "midifx2", false }, Case { &midiUnit, "midifx10", false },
                           Case { &midiUnit, "midifx05", false }, Case { &midiUnit, "preset", false },
                           Case { &audioUnit, "midifx29", true }, Case { &audioUnit, "midifx0", true },
                           Case { &audioUnit, "midifx17", false }, Case { &audioUnit, "midifx35", false } })
    {
        EXPECT_EQ (c.unit->isInterestedInDragSource (drag (c.description)), c.interested) << c.description;
        // JUCE drops only on interested targets, but here the refused descriptions are dropped
        // too, so itemDropped has to filter for itself.
        c.unit->itemDropped (drag (c.description));
    }

    // the MIDI rack reorders ids up to 8; a unit never lands on itself; strangers are ignored
    EXPECT_EQ (midiRack.moves, (std::vector<std::pair<int, int>> { { 5, 2 } }));
    // Each pair is the dragged id, then the target's id, in the order of the drops.
    EXPECT_EQ (audioRack.moves, (std::vector<std::pair<int, int>> { { 29, 17 }, { 0, 17 } }));
}

TEST (RackUnitPanel, ADraggedUnitMarksItsLandingPlaceUntilItLeaves)
{
    TestUnit unit (true, 2);
    unit.setBounds (0, 0, 150, 200);
    // The marker is drawn slightly transparent, so the pixel read back is a mix with the body
    // colour and not this colour itself.
    const auto marker = juce::Colour (0xffe4dd43).brighter (0.1f).withAlpha (0.9f);

    unit.itemDragEnter (drag ("midifx4"));
    auto image = guitest::snapshot (unit);
    // Alpha 0.9 over the body leaves nine tenths marker and one tenth body, which is what
    // interpolating by 0.1 yields: a marker channel of 230 over a body channel of 50 gives 212.
    // The tolerance of 12 absorbs rounding.
    EXPECT_TRUE (guitest::pixelIs (image, 75, 1, marker.withAlpha (1.0f).interpolatedWith (
                                                     theme->getColour (Theme::midiFxUnitBg, 0), 0.1f), 12));

    // Leaving has to clear the flag as well as the picture; the new snapshot paints the unit again
    // from that state.
    unit.itemDragExit (drag ("midifx4"));
    EXPECT_FALSE (unit.dragOver);
    image = guitest::snapshot (unit);
    EXPECT_TRUE (guitest::pixelIs (image, 75, 1, theme->getColour (Theme::midiFxUnitBg, 0)));
}

TEST (RackUnitPanel, DoubleClickMinimisesAndRestoresAndTheRackRelaysOut)
{
    RecordingMidiRack rack;
    TestUnit unit (true, 2);
    rack.addAndMakeVisible (unit);
    unit.setBounds (0, 0, 150, 200);

    // The point lies in the header strip, between the minimise button (ending at y 51) and the
    // menu button (starting at 176). The event goes straight to the unit, bypassing hit testing.
    unit.mouseDoubleClick (mouseEvent (unit, { 10.0f, 60.0f }, leftButton, 2));
    EXPECT_TRUE (unit.isMinimised());
    EXPECT_EQ (rack.relayouts, 1);

    unit.mouseDoubleClick (mouseEvent (unit, { 10.0f, 60.0f }, leftButton, 2));
    EXPECT_FALSE (unit.isMinimised());
    // The count is cumulative: restoring asks the rack for a second layout, just as minimising
    // asked for the first.
    EXPECT_EQ (rack.relayouts, 2);

    TestUnit loose (false, 20);   // outside a rack the click changes the state and tells nobody
    loose.mouseDoubleClick (mouseEvent (loose, { 10.0f, 60.0f }, leftButton, 2));
    EXPECT_TRUE (loose.isMinimised());
}

TEST (RackUnitPanel, DeleteRemovesTheUnitFromItsRackAndResetsIt)
{
    RecordingMidiRack midiRack;
    TestUnit midiUnit (true, 6);
    midiRack.addAndMakeVisible (midiUnit);
    // The handler is called with the menu id directly, so no popup has to open.
    midiUnit.menuHandler (ZuMidiFxPanelBase::deleteId);
    // The rack is told the unit's type id, not its position among the children.
    EXPECT_EQ (midiRack.deleted, std::vector<int> { 6 });
    EXPECT_EQ (midiUnit.inits, 1);

    RecordingAudioRack audioRack;
    TestUnit audioUnit (false, 33);
    audioRack.addAndMakeVisible (audioUnit);
    audioUnit.menuHandler (ZuMidiFxPanelBase::deleteId);
    EXPECT_EQ (audioRack.deleted, std::vector<int> { 33 });

    TestUnit loose (false, 33);
    loose.menuHandler (ZuMidiFxPanelBase::deleteId);
    EXPECT_EQ (loose.inits, 1) << "a unit in no rack only resets";

    const auto menu = midiUnit.getDeleteItemMenu();
    // The iterator starts before the first item, so next() must succeed before getItem() is read;
    // the second next() proves the menu holds nothing else.
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().itemID, 1005);
    EXPECT_EQ (it.getItem().text, "Delete This FX");
    EXPECT_FALSE (it.next());
}

TEST (RackUnitPanel, UnitTreesSetOnlyTheStatesTheyHold)
{
    TestUnit unit (true, 2);
    // Power starts on so that an empty tree can be told apart from one that resets the unit: a
    // missing property must leave the button as it was.
    unit.powerButton.setToggleState (true, juce::dontSendNotification);

    unit.loadGlobalState (juce::ValueTree ("UNIT"));
    EXPECT_TRUE (unit.powerButton.getToggleState());
    EXPECT_FALSE (unit.isMinimised());

    juce::ValueTree tree ("UNIT");
    // One state is an int and the other a string, so both forms must convert to a bool: 0 reads as
    // off, "1" as on.
    tree.setProperty ("fx_harm_onoff", 0, nullptr).setProperty ("minimized", "1", nullptr);
    unit.loadGlobalState (tree);
    EXPECT_FALSE (unit.powerButton.getToggleState());
    EXPECT_TRUE (unit.isMinimised());
}

TEST (SyncedValueText, NoteValuesOfDelayTimesAndRates)
{
    struct Case { bool delay; int variant; double value; const char* text; };
    // The top of the range tolerates a small overshoot: a delay of 1.00001 still reads 1/1, while
    // 1.0001 has no note value. The rate's margin is tighter, as 1.0000091 is already outside.
    // Variants 1 and 2 append T and D even when no note value matches, hence the bare "D"; variant
    // 5 appends nothing.
    const Case cases[] {
        { true, 0, 0.0, "1/128" }, { true, 2, 1.0, "1/1D" }, { true, 1, 0.5, "1/16T" }, { true, 0, 0.999, "1/1" },
        { true, 5, 0.25, "1/64" }, { true, 2, -0.01, "D" }, { true, 0, 1.0001, "" }, { true, 1, 1.00001, "1/1T" },
        { false, 0, 1.0, "8/1" }, { false, 0, 0.0, "1/128" }, { false, 0, 0.5, "1/4" }, { false, 1, 0.8, "2/1T" },
        { false, 2, 1.0000091, "D" }, { false, 0, std::numeric_limits<double>::quiet_NaN(), "" },
    };

    for (const auto& c : cases)
    {
        // Starting from a filled string shows that the result replaces the text, also where the
        // expected result is empty.
        juce::String text ("stale");
        if (c.delay)
            ZuMidiFxPanelBase::getSyncedDelayTimeStr (text, c.variant, c.value);
        else
            ZuMidiFxPanelBase::getSyncedRateStr (text, c.variant, c.value);
        EXPECT_EQ (text, c.text) << (c.delay ? "delay " : "rate ") << c.value << " variant " << c.variant;
    }
}
} // namespace widgettest
