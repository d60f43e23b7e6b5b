#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The on-screen keyboard: flat keys with rounded lower corners, a pressed black key drawn
    longer than an idle one, no hover highlight and no note names. Dragging from a pressed key
    keeps that first note: the keys passed over are not played. */
class CustomKeyComp : public juce::MidiKeyboardComponent
{
public:
    CustomKeyComp (juce::MidiKeyboardState&, Orientation);

    void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;
    bool mouseDraggedToKey (int note, const juce::MouseEvent&) override;

    /** The lit body of a white key in its area. */
    static juce::Rectangle<float> whiteKeyBody (juce::Rectangle<float> area);
    /** The lit body of a black key: an idle key is drawn 10 % shorter than a pressed one. */
    static juce::Rectangle<float> blackKeyBody (juce::Rectangle<float> area, bool isDown);

    static constexpr int highestNote = 96;
    static constexpr float idleBlackKeyLength = 0.9f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomKeyComp)
};
