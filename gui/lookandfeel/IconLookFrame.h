#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

/** What the icon button looks share: reading icon path data, fitting an icon into a box without
    ever handing the renderer a degenerate transform, insets taken from the button height, and the
    rounded body whose corners turn square where a button joins its neighbours.

    Every helper is safe for any size a panel may give a button: an empty box, an empty icon or a
    box that is not finite draws nothing (fitting with kept proportions into an empty box would
    otherwise leave the icon at its raw size of several hundred units). */
class IconLookFrame
{
public:
    IconLookFrame() = delete;

    /** The icon read from path stream data of the given length. */
    static juce::Path load (const void* data, std::size_t size);

    template <std::size_t N>
    static juce::Path load (const unsigned char (&data)[N])
    {
        return load (data, N);
    }

    /** A copy scaled uniformly to fill the box in one direction, centred in the other; empty when
        the icon or the box is. */
    static juce::Path fitted (const juce::Path& icon, juce::Rectangle<float> box);

    /** A copy whose bounds cover the box exactly (separate x and y scales); empty when the icon
        or the box is. */
    static juce::Path stretched (const juce::Path& icon, juce::Rectangle<float> box);

    /** The fitted icon scaled by factor about the centre of the box. A factor that is not a usable
        size (0, negative) gives an empty path; one above maximumScale is held there. */
    static juce::Path fittedAndScaled (const juce::Path& icon, juce::Rectangle<float> box,
                                       float factor);

    static void fill (juce::Graphics&, const juce::Path&, juce::Colour);
    static void stroke (juce::Graphics&, const juce::Path&, float width, juce::Colour);

    //==============================================================================
    /** (m, m, w - 2m, h - 2m), never below zero in size. */
    static juce::Rectangle<float> insetBox (float width, float height, float inset);

    /** The inset factor x height for the factors panels store on buttons: a factor beyond
        +-maximumInsetFactor is held there, so no inset can grow a box past every finite size. */
    static float insetFromHeight (float factor, float height);

    /** A rounded rectangle over area with the corner size; a corner is square when the button is
        connected on either of the two sides that meet there. Empty for an empty area. */
    static juce::Path connectedBody (juce::Rectangle<float> area, float cornerSize,
                                     const juce::Button&);

    /** The same shape scaled about the centre of its own bounds. */
    static juce::Path scaledAboutCentre (const juce::Path&, float factor);

    static constexpr float maximumInsetFactor = 1.0f;
    static constexpr float maximumScale = 16.0f;
};
