// The transposer's 25-key keyboard: which key shows which transposition, and what a click reports.

#include "../GuiTestFixture.h"

#include "gui/midifx/myMidiKeyComp2.h"

TEST (TransposerKeyboard, KeysForStepsAndClicks)
{
    myMidiKeyComp2 keys;
    keys.setSize (400, 60);
    keys.setVisible (true);

    struct Case { int transposition; bool white; int expectedLeftRank; };
    // rank among keys of the same colour, counted from the left
    const Case cases[] = { { -12, true, 0 }, { 0, true, 7 }, { 12, true, 14 }, { -11, false, 0 }, { 1, false, 5 } };
    for (const auto& c : cases)
    {
        auto& key = keys.keyForStep (c.transposition + 12);
        EXPECT_EQ (key.isWhite, c.white) << c.transposition;
        const auto& steps = c.white ? std::vector<int> (myMidiKeyComp2::whiteKeySteps.begin(), myMidiKeyComp2::whiteKeySteps.end())
                                    : std::vector<int> (myMidiKeyComp2::blackKeySteps.begin(), myMidiKeyComp2::blackKeySteps.end());
        EXPECT_EQ (steps[(size_t) c.expectedLeftRank], c.transposition + 12);
    }

    int reported = -1;
    keys.onKeyStep = [&] (int step) { reported = step; };
    keys.showStep (12);
    keys.keyForStep (13).triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (reported, 13) << "the black key with step 13 means +1";
    EXPECT_TRUE (keys.keyForStep (13).getToggleState());
    EXPECT_FALSE (keys.keyForStep (12).getToggleState()) << "exactly one key stays lit";

    // The black key lies over the white keys and takes the click where they overlap.
    const auto& black = keys.keyForStep (13);
    EXPECT_EQ (keys.getComponentAt (black.getBounds().getCentre()), &black);
}
