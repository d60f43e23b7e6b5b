/*
 * Tests the panel base class through a small subclass that records the hooks called on it. Note
 * naming, starting values and knob set-up need only a bare panel. The pop-up tests place the panel
 * inside a real editor's main panel, because the call-out box appears as a child of the editor and
 * is looked for there. The overwrite test follows the whole path: open the box, check its layout,
 * click a button, then run the message loop until the answer has reached the panel and the box is
 * gone.
 */
#include "gui/EditorFixture.h"
#include "gui/GuiTestFixture.h"
#include "gui/foundation/ZuGuiBase.h"
#include "gui/browser/ZuOverWritePresetWndw.h"

namespace
{
/** A panel that counts the hooks the base calls. */
struct CountingPanel : ZuGuiBase
{
    void panelInit() override { ++inits; }
    void updateCompColor() override { ++recolours; }
    // Answers are appended, not overwritten, so a button that answered twice would break the
    // comparison with a one-element list.
    void calloutBoxButtonIsClicked (int id) override { answers.push_back (id); }

    int inits = 0, recolours = 0;
    std::vector<int> answers;
};

// Looks at direct children only and returns the first box, or null if there is none. Callers use
// null both as a failure to open and as the sign that the box has closed. The pointer is borrowed.
juce::CallOutBox* findCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
    return nullptr;
}
} // namespace

TEST (PanelBase, NoteNamesFollowTheHostsOctaveNumbering)
{
    struct Case { int note; const char* host; const char* expected; };
    // The octave is note / 12 less an offset set by the host: 60 / 12 = 5 gives C3 with offset 2,
    // C4 with 1 and C5 with 0. A negative octave puts the minus before the letter: note 23 is 1 -
    // 2 = -1, written "-B1".
    const Case cases[] {
        { 60, "Unknown", "C3" }, { 60, "Reaper", "C4" }, { 60, "FruityLoops", "C5" },
        { 0, "Unknown", "-C2" }, { 0, "FruityLoops", "C0" }, { 0, "ProTools", "-C1" },
        { 23, "Unknown", "-B1" }, { 24, "Unknown", "C0" }, { 127, "Unknown", "G8" },
        { 61, "ProTools", "C#4" }, { 61, "Cakewalk Sonar 8", "C#4" }, { 61, "Cakewalk Sonar", "C#4" },
        { 61, "Cakewalk by Bandlab", "C#4" }, { 70, "Ableton Live", "A#3" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ZuGuiBase::noteStrForHost (c.note, c.host), c.expected) << c.note << " in " << c.host;

    // This test program is no host the framework knows: the generic numbering.
    CountingPanel panel;
    EXPECT_EQ (panel.getNoteStr (60), "C3");
}

TEST (PanelBase, StartsWithItsMemberValuesAndSetBaseColorAlwaysRecolours)
{
    CountingPanel panel;
    EXPECT_EQ (panel.baseColor, juce::Colour (0xffffffff));
    EXPECT_EQ (panel.panelBgColor, juce::Colour (0x00000000));
    EXPECT_EQ (panel.skinMode, 0);
    EXPECT_FALSE (panel.canDeleteFromRack);
    EXPECT_DOUBLE_EQ (panel.knobVelocityOffset, 0.033);
    EXPECT_DOUBLE_EQ (panel.sliderVelocityOffset, 0.041);

    auto colour = juce::Colour (0xff123456);
    panel.setBaseColor (colour);
    panel.setBaseColor (colour);
    EXPECT_EQ (panel.baseColor, colour);
    // A virtual call made in the base constructor would not reach CountingPanel's override, so
    // both counts come from the two setBaseColor calls.
    EXPECT_EQ (panel.recolours, 2) << "an unchanged colour recolours too";
}

TEST (PanelBase, MakePanelKnobSetsUpTheStandardKnob)
{
    CountingPanel panel;
    juce::Slider knob;
    juce::LookAndFeel_V4 look;
    panel.makePanelKnob (knob, look, "cutoff", "Cutoff frequency", true, nullptr);

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "cutoff");
    EXPECT_EQ (knob.getTooltip(), "Cutoff frequency");
    EXPECT_EQ (&knob.getLookAndFeel(), &look);
    // This is the float 0.3f widened to double. The comparison is exact, so the literal 0.3 would
    // not match.
    EXPECT_EQ ((double) knob.getProperties()["popupfontsize"], 0.30000001192092896);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    // The angles are 1.25 pi and 2.75 pi, clockwise from the top: a sweep of 270 degrees from
    // lower left to lower right, with the gap at the bottom.
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 3.9269909858703613f);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 8.63938045501709f);
    EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (knob.getRange(), juce::Range<double> (0.0, 1.0));
    // An interval of 0 means the slider does not snap to steps within its range.
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.findColour (juce::Slider::rotarySliderOutlineColourId), juce::Colour (0xff000000));
    EXPECT_EQ (knob.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffdddddd));
    // look is declared after knob and so is destroyed first. The knob has to let go of it before
    // that happens.
    knob.setLookAndFeel (nullptr);
}

TEST (PanelBase, PanelMenuOpensNothingWithoutADisplay)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is present; the menu itself is tested under tests/gui/display";

    EditorFixture f;
    CountingPanel panel;
    juce::TextButton menuButton;
    f.mainPanel().addAndMakeVisible (panel);
    panel.addAndMakeVisible (menuButton);
    panel.openPanelMenu (&menuButton);
    EXPECT_EQ (f.editor->getNumChildComponents(), 2) << "background and main panel only";
    f.mainPanel().removeChildComponent (&panel);
}

TEST (PanelBase, OverwriteCallOutIsSizedFromTheEditorAndEachButtonAnswersOnce)
{
    struct Case { const char* button; int answer; };
    for (const auto& c : { Case { "Overwrite", 0 }, Case { "Save as new", 1 } })
    {
        // Each button gets a new editor and panel, so answers starts empty and no box is left over
        // from the previous case.
        EditorFixture f;
        // The pixel sizes checked below belong to this editor size, so a different one stops the
        // test here instead of failing each of them.
        ASSERT_EQ (f.editor->getBounds(), juce::Rectangle<int> (0, 0, 1204, 750));
        CountingPanel panel;
        juce::Component anchor;
        f.mainPanel().addAndMakeVisible (panel);
        panel.setBounds (100, 500, 300, 100);
        panel.addAndMakeVisible (anchor);
        anchor.setBounds (10, 10, 30, 20);

        panel.openOverWritePresetWndw (anchor);
        auto* box = findCallOut (*f.editor);
        ASSERT_NE (box, nullptr) << c.button;
        EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xff303030));
        EXPECT_EQ (box->findColour (juce::BubbleComponent::outlineColourId), juce::Colour (0xffaaaaaa));

        auto* window = dynamic_cast<ZuOverWritePresetWndw*> (box->getChildComponent (0));
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 228);
        EXPECT_EQ (window->getHeight(), 120);
        EXPECT_EQ (window->getTextArea(), juce::Rectangle<int> (18, 25, 192, 18));
        // The row is symmetrical: 22 + 80 + 24 + 80 + 22 = 228, the window's width.
        EXPECT_EQ (window->getOverwriteButton().getBounds(), juce::Rectangle<int> (22, 66, 80, 34));
        EXPECT_EQ (window->getSaveAsNewButton().getBounds(), juce::Rectangle<int> (126, 66, 80, 34));

        auto& button = c.answer == 0 ? window->getOverwriteButton() : window->getSaveAsNewButton();
        EXPECT_EQ (button.getButtonText(), c.button);
        // triggerClick only posts the click. Nothing reaches the panel until the message loop runs
        // in the next step.
        button.triggerClick();
        // Waits for both the answer and the closing, which need not happen at the same moment.
        // From here on box, window and button may be gone, so the checks below search the editor
        // again instead of using them.
        EditorFixture::pumpUntil ([&] { return ! panel.answers.empty() && findCallOut (*f.editor) == nullptr; });

        EXPECT_EQ (panel.answers, std::vector<int> { c.answer }) << c.button;
        EXPECT_EQ (findCallOut (*f.editor), nullptr) << "the box closes after " << c.button;
        // Adding the panel did not hand over ownership: the main panel holds a plain pointer to
        // this local, which is taken out before the local goes out of scope.
        f.mainPanel().removeChildComponent (&panel);
    }
}
