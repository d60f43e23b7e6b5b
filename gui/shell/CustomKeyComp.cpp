/*
 * Paints flat piano keys and holds a mouse drag to its first note. Each draw method fills the
 * key's whole area with the separator colour and paints a smaller body over it, so the uncovered
 * rim forms the lines between keys.
 */
#include "gui/shell/CustomKeyComp.h"

namespace
{
constexpr float whiteCorner = 1.0f;
constexpr float whiteOutline = 0.5f;
constexpr float whiteOutlineDarken = 0.1f;
constexpr float lastKeyEdge = 2.8f;   // closes the keyboard's right end
} // namespace

CustomKeyComp::CustomKeyComp (juce::MidiKeyboardState& keyboardState, Orientation keyOrientation)
    : juce::MidiKeyboardComponent (keyboardState, keyOrientation)
{
}

juce::Rectangle<float> CustomKeyComp::whiteKeyBody (juce::Rectangle<float> a)
{
    // One pixel goes on each side and one more at the top: a 20 x 100 area at the origin gives a
    // body at (1, 2) of 18 x 97.
    const auto inner = juce::jmax (a.getHeight() - 2.0f, 0.0f);
    const auto top = juce::jmin (inner, 1.0f);
    return { a.getX() + 1.0f, a.getY() + 1.0f + top, juce::jmax (a.getWidth() - 2.0f, 0.0f), inner - top };
}

juce::Rectangle<float> CustomKeyComp::blackKeyBody (juce::Rectangle<float> a, bool isDown)
{
    // In a 10 x 64 area, h is 60: a pressed key is 60 long, an idle one 54.
    const auto h = juce::jmax (a.getHeight() - 4.0f, 0.0f);
    return { a.getX() + 2.0f, a.getY() + 2.0f, juce::jmax (a.getWidth() - 4.0f, 0.0f),
             isDown ? h : idleBlackKeyLength * h };
}

void CustomKeyComp::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                   juce::Colour, juce::Colour)
{
    const auto separator = findColour (keySeparatorLineColourId);
    g.setColour (separator);
    g.fillRect (area);

    const auto body = whiteKeyBody (area);
    const auto c = isDown ? findColour (keyDownOverlayColourId) : findColour (whiteNoteColourId);

    juce::Path shape;
    shape.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(),
                               whiteCorner, whiteCorner, false, false, true, true);
    g.setColour (c);
    g.fillPath (shape);
    g.setColour (c.darker (whiteOutlineDarken));
    g.strokePath (shape, juce::PathStrokeType (whiteOutline));

    // No neighbour draws a line to the right of the last key. The test uses this class's own
    // constant, so it has to match the top of the range the keyboard is given.
    if (note == highestNote)
    {
        g.setColour (separator);
        g.drawLine (body.getRight(), body.getY(), body.getRight(),
                    area.getY() + 1.0f + juce::jmax (area.getHeight() - 2.0f, 0.0f), lastKeyEdge);
    }
}

void CustomKeyComp::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                   juce::Colour)
{
    g.setColour (findColour (keySeparatorLineColourId));
    g.fillRect (area);
    g.setColour (isDown ? findColour (keyDownOverlayColourId) : findColour (blackNoteColourId));
    g.fillRect (blackKeyBody (area, isDown));
}

bool CustomKeyComp::mouseDraggedToKey (int, const juce::MouseEvent&)
{
    // JUCE asks here before it moves the held note to the key under the mouse; false refuses.
    return false;
}
