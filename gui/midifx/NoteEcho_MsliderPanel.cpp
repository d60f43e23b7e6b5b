/*
 * Lets one mouse sweep set a row of vertical slider bars. The bars ignore the mouse, and the lane
 * forwards events to them in their own coordinates. The member captured is the bar with a press in
 * progress: a drag onto another bar ends that press with a made-up release and starts a new one
 * there. Layout turns the stored columns into bar bounds and into the x limits that dragging uses,
 * so it must run after setBaseBoundsList.
 */
#include "gui/midifx/NoteEcho_MsliderPanel.h"

#include "gui/midifx/MidiFxUnitState.h"

namespace
{
constexpr int roleAccent = 24, roleTrack = 4, roleLane = 38;
constexpr juce::uint32 greyTrack = 0xffcccccc;
bool usesGreyTrack (int skin) { return skin == 5 || skin == 8 || skin == 9 || skin == 10; }
} // namespace

NoteEcho_MsliderPanel::NoteEcho_MsliderPanel()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& bar = bars[(size_t) i];
        addAndMakeVisible (bar);
        bar.setName (juce::String (i + 1));
        bar.setLookAndFeel (&barLook.get());
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // If a bar took the press itself, the drag would stay with it and could not pass to its
        // neighbours.
        bar.setInterceptsMouseClicks (false, false);
        bar.setTooltip ("Sets the velocity amount level of this step");
        // The true flag lets the user swap between absolute and velocity dragging by holding Ctrl
        // or Alt.
        bar.setVelocityModeParameters (1.0, 1, sliderVelocityOffset, true,
                                       (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    }
    colorMapping();
}

NoteEcho_MsliderPanel::~NoteEcho_MsliderPanel()
{
    // Attachments listen to the bars and so are released before them.
    attachments.clear();
    for (auto& bar : bars)
        bar.setLookAndFeel (nullptr);
}

void NoteEcho_MsliderPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();
    for (int i = 0; i < numSteps; ++i)
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, "fx_necho_stepvel" + juce::String (i + 1), bars[(size_t) i]));
}

void NoteEcho_MsliderPanel::loadStateFromVt (const juce::ValueTree& tree)
{
    for (int i = 0; i < numSteps; ++i)
    {
        const auto key = "fx_necho_stepvel" + juce::String (i + 1);
        // Steps without a stored value keep their present level.
        if (tree.hasProperty (key))
            MidiFxUnitState::setNow (bars[(size_t) i], MidiFxUnitState::number (tree, key));
    }
}

void NoteEcho_MsliderPanel::initialize()
{
    // Bars beyond the active step count are reset as well.
    for (auto& bar : bars)
        MidiFxUnitState::setNow (bar, 1.0);
}

void NoteEcho_MsliderPanel::setStepSize (int count)
{
    for (int i = 0; i < numSteps; ++i)
        bars[(size_t) i].setEnabled (i < count);
}

void NoteEcho_MsliderPanel::setBaseBoundsList (const juce::RectangleList<int>& list)
{
    if (&list != &columns)
        columns = list;
}

ZuSlider* NoteEcho_MsliderPanel::getSliderAtLocation (juce::Point<int> p)
{
    // The enabled state is not checked here, so a disabled bar can be found and captured too;
    // ignoring the press is left to the bar.
    for (auto& bar : bars)
        if (bar.getBounds().contains (p))
            return &bar;
    return nullptr;
}

// The position is converted because a bar reads it relative to itself. The handler is named
// through Component but the call is virtual, so the bar's own override runs.
void NoteEcho_MsliderPanel::send (ZuSlider& bar, const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&))
{
    (bar.*handler) (e.getEventRelativeTo (&bar));
}

void NoteEcho_MsliderPanel::release()
{
    if (captured != nullptr)
    {
        // The lane's own event stands for the bar's release; only its position matters.
        const auto e = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         this, this, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
        send (*captured, e, &juce::Component::mouseUp);
    }
    // Clearing the pointer makes a second release do nothing.
    captured = nullptr;
}

void NoteEcho_MsliderPanel::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* bar = getSliderAtLocation (e.getPosition()))
        send (*bar, e, &juce::Component::mouseEnter);
}

void NoteEcho_MsliderPanel::mouseExit (const juce::MouseEvent& e)
{
    release();
    // No record is kept of which bar received mouseEnter, so all of them are told that the pointer
    // has gone.
    for (auto& bar : bars)
    {
        send (bar, e, &juce::Component::mouseUp);
        send (bar, e, &juce::Component::mouseExit);
    }
}

void NoteEcho_MsliderPanel::mouseDown (const juce::MouseEvent& e)
{
    // Ends a press that is still open, so that two bars are never held at once.
    release();
    captured = getSliderAtLocation (e.getPosition());
    if (captured != nullptr)
        send (*captured, e, &juce::Component::mouseDown);
}

void NoteEcho_MsliderPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Only x picks the step: the probe runs along the middle of the first bar's row.
    const auto x = e.x < dragLeft ? dragLeft : juce::jmin (e.x, dragRight);
    // Clamping x keeps a drag past either end on the first or last bar. Only the search uses this
    // point: the event is forwarded with its real y, so the level still follows the pointer.
    auto* bar = getSliderAtLocation ({ x, bars[0].getBounds().getCentreY() });
    if (bar == nullptr)
    {
        captured = nullptr;
        return;
    }
    if (bar == captured)
    {
        send (*bar, e, &juce::Component::mouseDrag);
        return;
    }
    // The old bar gets its release before the new one gets its press, which keeps the two drag
    // gestures from overlapping.
    release();
    captured = bar;
    send (*bar, e, &juce::Component::mouseDown);
}

void NoteEcho_MsliderPanel::mouseUp (const juce::MouseEvent& e)
{
    if (captured != nullptr)
        send (*captured, e, &juce::Component::mouseUp);
    captured = nullptr;
}

void NoteEcho_MsliderPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    handleDoubleClick (e);
}

void NoteEcho_MsliderPanel::handleDoubleClick (const juce::MouseEvent& e)
{
    if (auto* bar = getSliderAtLocation (e.getPosition()))
    {
        // Capturing the bar first makes the release below send it the mouse-up that closes the
        // double click.
        captured = bar;
        send (*bar, e, &juce::Component::mouseDoubleClick);
        release();
        return;
    }
    release();
}

void NoteEcho_MsliderPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void NoteEcho_MsliderPanel::resized()
{
    calcGuiBaseStuff();
}

void NoteEcho_MsliderPanel::calcGuiBaseStuff()
{
    const auto width = columns.isEmpty() ? 0 : columns.getRectangle (0).getWidth();
    const auto height = juce::jmax (0, getHeight());
    for (int i = 0; i < numSteps; ++i)
    {
        const auto x = i < columns.getNumRectangles() ? columns.getRectangle (i).getX() : 0;
        bars[(size_t) i].setBounds (x, 0, width, height);
    }
    if (columns.isEmpty())
    {
        // With no columns the limits are crossed, so x becomes 1 or -1, and the zero-width bars
        // cannot be hit.
        dragLeft = 1;
        dragRight = -1;
        return;
    }
    // The limits lie one pixel inside the outer columns, because a rectangle's right edge is not
    // part of it. Columns from x 10 to 186 give 11 and 185, which relies on the list running from
    // left to right.
    dragLeft = columns.getRectangle (0).getX() + 1;
    dragRight = columns.getRectangle (columns.getNumRectangles() - 1).getRight() - 1;
}

void NoteEcho_MsliderPanel::colorMapping()
{
    for (auto& bar : bars)
    {
        bar.setColour (juce::Slider::backgroundColourId, themeColour (roleLane));
        // Skins 5, 8, 9 and 10 use a fixed grey track instead of the theme's.
        bar.setColour (juce::Slider::trackColourId, usesGreyTrack (skinMode) ? juce::Colour (greyTrack) : themeColour (roleTrack));
        bar.setColour (juce::Slider::thumbColourId, themeColour (roleAccent));
        // Fully transparent colours hide the slider's outlines and text, leaving only the bar.
        for (auto id : { juce::Slider::textBoxOutlineColourId, juce::Slider::rotarySliderOutlineColourId, juce::Slider::textBoxTextColourId })
            bar.setColour (id, juce::Colour (0x00000000));
    }
    repaint();
}
