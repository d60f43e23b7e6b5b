#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The right-click of every MIDI-learnable control (buttons, knobs, combo boxes): a small
    learn window next to the control, showing the controller the control's parameter is bound
    to, in a call-out box over the editor. Message thread only. */
class MidiLearnRightClick
{
public:
    /** Whether a press is made with the right mouse button, as the event itself says. Asking the
        X server for the buttons held now would mark the framework's button record stale, and an
        editor whose host idles seldom handles a drag's queued moves after the hand has let go:
        each move would then read the button as up and the drag would change nothing. */
    static bool isRightButtonPress (const juce::MouseEvent& event);

    /** The controller number (0..127) of the lowest slot holding the parameter ID, or "--".
        An empty ID belongs to no slot, so an empty slot is never reported as its controller. */
    static juce::String controllerText (const std::array<juce::String, 128>& slots, const juce::String& paramId);

    /** The learn window's size in an editor of the given width. */
    static juce::Rectangle<int> windowSize (int editorWidth);

    /** Opens the learn window for the widget's parameter inside the enclosing editor. Nothing
        opens (and nullptr comes back) for a widget outside an editor or without a parameter. */
    static juce::CallOutBox* open (juce::Component& widget, const juce::String& paramId);

    static constexpr juce::uint32 calloutFill = 0xff393939, calloutOutline = 0xff000000;
};
