#pragma once

#include "gui/foundation/ZuGuiBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The background of the voice panels that carry a title strip (mixer, envelopes): the body in
    the section colour under a header strip with the title centred in it. It is rendered once per
    layout or colour change into an image at the display's pixel scale and shown through a
    drawable scaled back, so repaints draw one cached image. Also places the strip's "Menu"
    button. Message thread only. */
class ZuHeaderPanelBg
{
public:
    /** The primary display's scale, 1 without a display. */
    static float displayScale();

    /** Renders the background of a w x h panel whose strip is headerHeight high and hands it to
        `target` with the transform scale (1 / scale). The image is never smaller than 1 x 1. */
    static void render (juce::DrawableImage& target, const ZuGuiBase& panel, const juce::String& title,
                        int w, int h, int headerHeight, float scale);

    /** The "Menu" button's place in a strip of that height whose panel top is `top`. */
    static juce::Rectangle<int> menuButtonBounds (int headerHeight, int top);

    /** Styles the strip's "Menu" button; its click is the owner's. */
    static void styleMenuButton (juce::TextButton& button, juce::LookAndFeel& svgLook, const ZuGuiBase& panel, bool firstColours);
};
