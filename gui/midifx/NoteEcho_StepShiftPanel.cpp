/*
 * Holds one rotary-style number box per step and links each to its own timing-shift parameter.
 * Values reach the boxes through the attachments, through a loaded state tree or through a reset
 * to zero. The column list is only stored when it arrives; calcGuiBaseStuff() turns it into box
 * positions, so the list must be there before the layout runs. colorMapping() hands the theme's
 * colours to the boxes.
 */
#include "gui/midifx/NoteEcho_StepShiftPanel.h"

#include "gui/midifx/MidiFxUnitState.h"

#include <cmath>

namespace
{
constexpr float arcStart = 4.0840702f, arcEnd = 8.4823008f;   // 1.3 pi to 2.7 pi
constexpr int roleAccent = 24, roleOn = 36, roleLane = 38;
constexpr float accentDarken = 0.2f, outlineAlpha = 0.8f;
} // namespace

NoteEcho_StepShiftPanel::NoteEcho_StepShiftPanel()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& box = boxes[(size_t) i];
        addAndMakeVisible (box);
        box.setLookAndFeel (&boxLook.get());
        box.setName (juce::String (i + 1));
        box.getProperties().set ("fontsize", 0.55);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // The two angles lie evenly around 2 pi, which is straight up in JUCE's clockwise angles,
        // so the middle of the range points to the top. The last argument stops a drag at the ends
        // instead of wrapping round.
        box.setRotaryParameters (arcStart, arcEnd, true);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box.setDoubleClickReturnValue (true, 0.0);
        box.setTooltip ("Sets the timing offset of this step");
        // Holding ctrl or alt during a drag swaps between absolute and velocity-based dragging.
        box.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true,
                                       (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    }
    setTooltip ("Sets the step timing shift");
}

NoteEcho_StepShiftPanel::~NoteEcho_StepShiftPanel()
{
    // The attachments refer to the boxes and the boxes point at the shared look, so both ties are
    // cut while all of them still exist.
    attachments.clear();
    for (auto& box : boxes)
        box.setLookAndFeel (nullptr);
}

juce::String NoteEcho_StepShiftPanel::shiftText (double value)
{
    // Flooring goes towards minus infinity, so negative shifts round away from zero: -0.5 gives
    // -166.5, then -167, then -16.7. Zero gets no sign.
    return (value > 0.0 ? "+" : "") + MidiFxUnitState::shortNumber (std::floor (333.0 * value) * 0.1) + "%";
}

void NoteEcho_StepShiftPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // The old attachments go first, so a second call never leaves two of them driving one box.
    attachments.clear();
    for (int i = 0; i < numSteps; ++i)
    {
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, "fx_necho_stepshift" + juce::String (i + 1), boxes[(size_t) i]));
        // The reset goes to no shift, whatever the attachment made the double-click value.
        boxes[(size_t) i].setDoubleClickReturnValue (true, 0.0);
        // The attachment's constructor installs the parameter's own text conversion, so this one
        // must be set after it.
        boxes[(size_t) i].textFromValueFunction = [] (double v) { return shiftText (v); };
    }
}

void NoteEcho_StepShiftPanel::loadStateFromVt (const juce::ValueTree& tree)
{
    for (int i = 0; i < numSteps; ++i)
    {
        const auto key = "fx_necho_stepshift" + juce::String (i + 1);
        // A step the tree doesn't mention keeps its present value; call initialize() first if it
        // should fall back to zero.
        if (tree.hasProperty (key))
            MidiFxUnitState::setNow (boxes[(size_t) i], MidiFxUnitState::number (tree, key));
    }
}

void NoteEcho_StepShiftPanel::initialize()
{
    for (auto& box : boxes)
        MidiFxUnitState::setNow (box, 0.0);
}

void NoteEcho_StepShiftPanel::setStepSize (int count)
{
    // A count of 3 enables boxes 1 to 3; zero or less disables all of them, and 8 or more enables
    // all.
    for (int i = 0; i < numSteps; ++i)
        boxes[(size_t) i].setEnabled (i < count);
}

void NoteEcho_StepShiftPanel::setBaseBoundsList (const juce::RectangleList<int>& list)
{
    if (&list != &columns)
        columns = list;
}

void NoteEcho_StepShiftPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void NoteEcho_StepShiftPanel::resized()
{
    calcGuiBaseStuff();
}

void NoteEcho_StepShiftPanel::calcGuiBaseStuff()
{
    // The first column's width serves all boxes. With no columns the boxes get zero width, and a
    // box without a column of its own goes to x 0.
    const auto width = columns.isEmpty() ? 0 : columns.getRectangle (0).getWidth();
    for (int i = 0; i < numSteps; ++i)
    {
        const auto x = i < columns.getNumRectangles() ? columns.getRectangle (i).getX() : 0;
        boxes[(size_t) i].setBounds (x, 0, width, juce::jmax (0, getHeight()));
    }
}

void NoteEcho_StepShiftPanel::colorMapping()
{
    const auto accent = skinMode == 2    ? themeColour (roleAccent)
                        : skinMode == 11 ? themeColour (roleAccent).darker (accentDarken)
                                         : themeColour (roleOn);
    for (auto& box : boxes)
    {
        box.setColour (juce::Slider::backgroundColourId, themeColour (roleLane));
        box.setColour (juce::Slider::rotarySliderOutlineColourId, accent.withAlpha (outlineAlpha));
        box.setColour (juce::Slider::textBoxTextColourId, accent);
    }
    repaint();
}
