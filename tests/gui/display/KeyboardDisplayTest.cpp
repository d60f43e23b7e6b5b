// The on-screen keys on a real display: a click plays its note, a drag keeps the first note.
#include "gui/display/DisplayRequirement.h"
#include "gui/shell/CustomKeyComp.h"
#include "gui/shell/KeyboardPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Builds a left-button event whose current and mouse-down positions are both p, so a drag made
// with it carries no distance; only the dragged flag tells it from a press.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, dragged);
}

// Aims at 90 % of the key's height, below the ends of the black keys, so that a white key is hit
// and not a black neighbour overlapping it. On a key 100 px tall that is 90 px down.
juce::Point<float> keyPoint (CustomKeyComp& keys, int note)
{
    const auto r = keys.getRectangleForKey (note);
    return { r.getCentreX(), r.getY() + 0.9f * r.getHeight() };
}
} // namespace

TEST (KeyboardDisplay, AClickPlaysItsNoteAndADragKeepsOnlyTheFirst)
{
    VANTOR_REQUIRE_X_DISPLAY();

    juce::MidiKeyboardState state;
    CustomKeyComp keys (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keys.setAvailableRange (KeyboardPanel::lowestNote, KeyboardPanel::highestNote);
    keys.setLowestVisibleKey (KeyboardPanel::lowestNote);
    keys.setBounds (100, 100, 864, 136);
    keys.setKeyWidth (24.0f);
    keys.addToDesktop (0);
    keys.setVisible (true);
    // Runs the message loop for 200 ms so that the new window can appear before the mouse events
    // are handed to it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    keys.mouseDown (mouseAt (keys, keyPoint (keys, 60), false));
    EXPECT_TRUE (state.isNoteOn (1, 60));
    keys.mouseDrag (mouseAt (keys, keyPoint (keys, 64), true));
    EXPECT_TRUE (state.isNoteOn (1, 60));
    EXPECT_FALSE (state.isNoteOn (1, 64)) << "the keys passed over are not played";
    // The release comes over key 64, yet it must end note 60, the one the press started; otherwise
    // the note would hang.
    keys.mouseUp (mouseAt (keys, keyPoint (keys, 64), true));
    EXPECT_FALSE (state.isNoteOn (1, 60));

    keys.removeFromDesktop();
}
