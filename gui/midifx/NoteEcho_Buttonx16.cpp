/*
 * Runs a row of toggle buttons whose mouse handling sits in the parent lane. The lane looks up the
 * button under the pointer, sets its toggle state with notification, and the attachments pass that
 * on to the parameters. The member current links the handlers: it is the highlighted button while
 * hovering and the last one visited during a sweep. Column bounds are only stored by
 * setBaseBoundsList, so a layout has to follow before the buttons move.
 */
#include "gui/midifx/NoteEcho_Buttonx16.h"

#include "gui/midifx/MidiFxUnitState.h"

namespace
{
constexpr int roleAccent = 24, roleOff = 35, roleOn = 36, roleLane = 38;
constexpr float textOffDarken = 0.3f, offDarken = 0.9f, accentDarken = 0.2f;
} // namespace

NoteEcho_Buttonx16::NoteEcho_Buttonx16()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& button = buttons[(size_t) i];
        addAndMakeVisible (button);
        button.setButtonText (juce::String (i + 1));
        button.setLookAndFeel (&buttonLook.get());
        // A button that took the press would also receive the whole drag, and the sweep across its
        // neighbours would never reach the lane.
        button.setInterceptsMouseClicks (false, false);
        button.setClickingTogglesState (true);
        button.setTooltip ("Step On/Off: ");
        button.setColour (juce::TextButton::buttonOnColourId, themeColour (roleOn));
        button.setColour (juce::TextButton::buttonColourId, themeColour (roleOff));
        button.setColour (juce::TextButton::textColourOffId, themeColour (roleOn).darker (textOffDarken));
        button.setColour (juce::TextButton::textColourOnId, themeColour (roleOn));
    }
    setTooltip ("Sets the step on/off");
}

NoteEcho_Buttonx16::~NoteEcho_Buttonx16()
{
    // The attachments listen to the buttons, so they go while the buttons are still alive.
    attachments.clear();
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void NoteEcho_Buttonx16::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // Old bindings are dropped first, so that no button is tied to two parameters at once.
    attachments.clear();
    for (int i = 0; i < numSteps; ++i)
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, "fx_necho_steponoff" + juce::String (i + 1), buttons[(size_t) i]));
}

void NoteEcho_Buttonx16::loadStateFromVt (const juce::ValueTree& tree)
{
    for (int i = 0; i < numSteps; ++i)
    {
        const auto key = "fx_necho_steponoff" + juce::String (i + 1);
        // Stored values above 0.5 mean on; a missing key leaves the button as it is.
        if (tree.hasProperty (key))
            buttons[(size_t) i].setToggleState (MidiFxUnitState::number (tree, key) > 0.5f, juce::sendNotification);
    }
}

void NoteEcho_Buttonx16::initialize()
{
    // Disabled steps are switched on too, so they are already on if the step count grows later.
    for (auto& button : buttons)
        button.setToggleState (true, juce::sendNotification);
}

void NoteEcho_Buttonx16::setStepSize (int count)
{
    for (int i = 0; i < numSteps; ++i)
        buttons[(size_t) i].setEnabled (i < count);
}

void NoteEcho_Buttonx16::setBaseBoundsList (const juce::RectangleList<int>& list)
{
    // The columns member is public, so a caller may hand it back; the check skips copying the list
    // onto itself.
    if (&list != &columns)
        columns = list;
}

juce::TextButton* NoteEcho_Buttonx16::getButtonAtLocation (juce::Point<int> p)
{
    for (auto& button : buttons)
        if (button.isEnabled() && button.getBounds().contains (p))
            return &button;
    return nullptr;
}

void NoteEcho_Buttonx16::setCurrent (juce::TextButton* button)
{
    // Buttons that ignore the mouse get no hover state of their own, so it is set by hand,
    // clearing the old button before marking the new one.
    if (current != nullptr)
        current->setState (juce::Button::buttonNormal);
    current = button;
    if (current != nullptr)
        current->setState (juce::Button::buttonOver);
}

void NoteEcho_Buttonx16::mouseEnter (const juce::MouseEvent& e) { setCurrent (getButtonAtLocation (e.getPosition())); }
void NoteEcho_Buttonx16::mouseMove (const juce::MouseEvent& e) { setCurrent (getButtonAtLocation (e.getPosition())); }
void NoteEcho_Buttonx16::mouseExit (const juce::MouseEvent&) { setCurrent (nullptr); }
void NoteEcho_Buttonx16::mouseUp (const juce::MouseEvent&) { current = nullptr; }

void NoteEcho_Buttonx16::mouseDown (const juce::MouseEvent& e)
{
    current = getButtonAtLocation (e.getPosition());
    if (current == nullptr)
        return;
    // The notification reaches the button's click listeners, which is how a JUCE button attachment
    // learns of the change.
    current->setToggleState (! current->getToggleState(), juce::sendNotification);
    // The sweep copies this new state instead of flipping: pressing a step that is off turns it
    // on, and passing the next two leaves both on, whatever they were.
    paintState = current->getToggleState();
}

void NoteEcho_Buttonx16::mouseDrag (const juce::MouseEvent& e)
{
    // The probe height is fixed at 0, the top edge of the buttons, so the sweep goes on when the
    // pointer leaves the lane vertically.
    auto* found = getButtonAtLocation ({ e.x, dragProbeY });
    const auto previous = current;
    if (previous != nullptr)
        previous->setState (juce::Button::buttonNormal);
    // Comparing with the previous button avoids sending the same step again while the pointer
    // stays on it.
    if (found != nullptr && found != previous)
        found->setToggleState (paintState, juce::sendNotification);
    current = found;
}

void NoteEcho_Buttonx16::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (roleLane));
}

void NoteEcho_Buttonx16::resized()
{
    calcGuiBaseStuff();
}

void NoteEcho_Buttonx16::calcGuiBaseStuff()
{
    // The first column's width serves every button, and only x is read from the others. A step
    // without a column goes to x 0.
    const auto width = columns.isEmpty() ? 0 : columns.getRectangle (0).getWidth();
    for (int i = 0; i < numSteps; ++i)
    {
        const auto x = i < columns.getNumRectangles() ? columns.getRectangle (i).getX() : 0;
        buttons[(size_t) i].setBounds (x, 0, width, juce::jmax (0, getHeight()));
    }
}

void NoteEcho_Buttonx16::colorMapping()
{
    // Skin 2 uses the accent role for both states, while skin 11 uses it for the on colour alone
    // and keeps its off colour derived from the on role.
    const auto accent = skinMode == 2 ? themeColour (roleAccent) : themeColour (roleOn);
    const auto on = skinMode == 11 ? themeColour (roleAccent).darker (accentDarken) : accent;
    for (auto& button : buttons)
    {
        button.getProperties().set ("bgcolor", themeColour (roleLane).toString());
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::buttonColourId, accent.darker (offDarken));
        button.repaint();
    }
    repaint();
}
