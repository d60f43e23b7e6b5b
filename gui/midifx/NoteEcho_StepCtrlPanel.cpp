/*
 * Stacks the velocity, on/off and shift lanes inside one rounded frame and passes each call from
 * the owner on to all three. It holds no step data itself: parameter links, loaded values, the
 * step count and the column grid are handed straight to the lanes. What it works out is the frame
 * and the vertical split, redone on each resize.
 */
#include "gui/midifx/NoteEcho_StepCtrlPanel.h"

namespace
{
constexpr double frameOfHeight = 0.99, velocityOfInner = 0.62, velocityGap = 0.07;
constexpr double onOffOfRest = 0.4, onOffGap = 0.33, spacerOfRest = 0.19, shiftBottomGap = 0.1;
constexpr int inset = 2;
constexpr int roleBody = 32, roleLane = 38;
constexpr float frameCorner = 2.0f, frameLine = 0.5f, frameOutlineBrighten = 0.8f;
} // namespace

NoteEcho_StepCtrlPanel::NoteEcho_StepCtrlPanel()
{
    addAndMakeVisible (velocityLane);
    addAndMakeVisible (onOffLane);
    addAndMakeVisible (shiftLane);
}

NoteEcho_StepCtrlPanel::~NoteEcho_StepCtrlPanel() = default;

void NoteEcho_StepCtrlPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    velocityLane.setAttachments (state);
    onOffLane.setAttachments (state);
    shiftLane.setAttachments (state);
}

void NoteEcho_StepCtrlPanel::loadStateFromVt (const juce::ValueTree& tree)
{
    velocityLane.loadStateFromVt (tree);
    onOffLane.loadStateFromVt (tree);
    shiftLane.loadStateFromVt (tree);
}

void NoteEcho_StepCtrlPanel::initialize()
{
    velocityLane.initialize();
    onOffLane.initialize();
    shiftLane.initialize();
}

void NoteEcho_StepCtrlPanel::setStepSize (int count)
{
    velocityLane.setStepSize (count);
    onOffLane.setStepSize (count);
    shiftLane.setStepSize (count);
}

// The columns go down unchanged although each lane starts `inset` pixels in from the left, so the
// shift lane reads their x values from its own edge, not from this panel's.
void NoteEcho_StepCtrlPanel::setBaseBoundsList (const juce::RectangleList<int>& columns)
{
    velocityLane.setBaseBoundsList (columns);
    onOffLane.setBaseBoundsList (columns);
    shiftLane.setBaseBoundsList (columns);
}

void NoteEcho_StepCtrlPanel::resized()
{
    calcGuiBaseStuff();
}

// Each share is cut from what the shares above it left over, truncated to whole pixels. A height
// of 200 gives a frame of 198 and an inner height of 194: the velocity share is 120 with a gap of
// 8 on top, the switches take 29 of the remaining 74, a spacer takes 8 of the next 45, and the
// shift lane gets 37 less a bottom gap of 3. The jmax calls keep a tiny panel from producing
// negative sizes.
void NoteEcho_StepCtrlPanel::calcGuiBaseStuff()
{
    const auto w = getWidth(), h = getHeight();
    const auto frameH = juce::jmin ((int) (frameOfHeight * h), h);
    frame = { 0.0, 0.0, (double) w, (double) frameH };

    const auto iw = juce::jmax (w - 2 * inset, 0);
    const auto ih = juce::jmax (frameH - 2 * inset, 0);

    const auto a = juce::jmin ((int) (velocityOfInner * ih), ih);
    const auto ga = juce::jmin ((int) (velocityGap * a), a);
    velocityLane.setBounds (inset, inset + ga, iw, a - ga);

    auto r = ih - a;
    const auto b = juce::jmin ((int) (onOffOfRest * r), r);
    const auto gb = juce::jmin ((int) (onOffGap * b), b);
    onOffLane.setBounds (inset, inset + a + gb, iw, b - gb);

    r -= b;
    const auto c = juce::jmin ((int) (spacerOfRest * r), r);
    r -= c;
    const auto gc = juce::jmin ((int) (shiftBottomGap * r), r);
    shiftLane.setBounds (inset, inset + a + b + c, iw, r - gc);
}

void NoteEcho_StepCtrlPanel::colorMapping()
{
    for (auto* lane : std::initializer_list<ZuGuiBase*> { &velocityLane, &onOffLane, &shiftLane })
    {
        // The skin has to be set first, because the lane chooses its colours by it inside
        // colorMapping().
        lane->skinMode = skinMode;
        lane->colorMapping();
    }
    repaint();
}

void NoteEcho_StepCtrlPanel::paint (juce::Graphics& g)
{
    // The frame stops a hundredth short of the bottom, so the body colour shows there and around
    // the rounded corners.
    g.fillAll (themeColour (roleBody));
    const auto box = frame.toFloat();
    g.setColour (themeColour (roleLane));
    g.fillRoundedRectangle (box, frameCorner);
    g.setColour (themeColour (roleLane).brighter (frameOutlineBrighten));
    g.drawRoundedRectangle (box, frameCorner, frameLine);
}
