#pragma once

#include "gui/foundation/ZuCLAF_Base.h"

/** The editor's general flat button: the button area in "bgcolor", a body with optionally rounded
    corners ("corner", pixels) in the on or off button colour, a 1-pixel outline in
    "outlinecolor" that turns opaque while the enabled button is hovered, and a caption: the
    button's text in "fontface" at "fontsize" of the text area's height, or with "issvg" 1 the
    icon "svgtype" names ("metoronome" or the power symbol "onoff").

    The body shows "on" only while the button is toggled and enabled; a disabled button shows no
    caption at all. */
class ZuCLAF_FlatButton : public ZuCLAF_Base
{
public:
    ZuCLAF_FlatButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** (0.5, 0.5, w - 1, h - 1): the body reaches to half a pixel from the edge. */
    static juce::Rectangle<float> bodyArea (int w, int h);
    /** The bounds less trunc(0.1 x h) on every side. */
    static juce::Rectangle<float> textArea (int w, int h);
    /** The icon area: the bounds less trunc(0.06 x h), and for the power symbol a further 10 % of
        that area's width and height on each side. */
    static juce::Rectangle<float> iconArea (int w, int h, bool powerSymbol);

    /** The background both flat looks share: area fill, body and outline over the given body. */
    static void drawFlatBackground (juce::Graphics&, juce::Button&, juce::Rectangle<float> body,
                                    bool highlighted);

    static constexpr float textInsetFactor = 0.1f;
    static constexpr float powerSymbolInsetFactor = 0.1f;
    static constexpr float defaultFontFactor = 0.8f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuCLAF_FlatButton)
};
