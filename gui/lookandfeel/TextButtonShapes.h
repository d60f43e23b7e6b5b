#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Geometry the text-button looks share, as plain functions of sizes so each look's layout can be
    checked by numbers. Every rectangle keeps its width and height at zero or above, and every
    corner size at zero or above, whatever a panel stored, so no look hands a negative or
    non-finite size to a path. */
class TextButtonShapes
{
public:
    TextButtonShapes() = delete;

    /** The rectangle moved in by dx on the left and right and dy on the top and bottom. */
    static juce::Rectangle<float> inset (juce::Rectangle<float>, float dx, float dy);

    /** A whole-pixel inset taken from the button's height: trunc(factor x height). */
    static int heightInset (int height, float factor);

    /** The local bounds of a w x h button less trunc(factor x h) on every side. */
    static juce::Rectangle<int> captionArea (int w, int h, float factor);

    /** The half-pixel body (0.5, 0.5, w - 1, h - 1) that lets a 1-pixel stroke land on whole
        pixels. */
    static juce::Rectangle<float> halfPixelBody (int w, int h);

    /** The body as a rounded rectangle whose corners stay square on the sides where the button
        joins a neighbour (juce::Button::ConnectedOn... flags), so a row reads as one bar. */
    static juce::Path connectedBody (juce::Rectangle<float> body, float cornerSize, int connectedEdges);

    /** A corner size safe for the framework's rounded shapes: not negative, not NaN. */
    static float safeCorner (float cornerSize);

    /** Two vertical lines along the left and right sides of the frame. */
    static void drawSideLines (juce::Graphics&, juce::Rectangle<float> frame, float thickness);
};
