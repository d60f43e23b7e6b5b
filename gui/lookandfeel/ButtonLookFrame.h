#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <initializer_list>

/** What every text-button look shares on top of WidgetLookFrame: which of the button's four
    colour ids a state paints with, the caption font in its two height conventions, and the
    caption drawn as an icon.

    A button shows "on" when it is toggled, and for the looks that ask for it only while it is also
    enabled, so a disabled button shows its "off" colours. Each look decides per element (body
    fill, caption) which rule it follows. */
class ButtonLookFrame
{
public:
    ButtonLookFrame() = delete;

    enum class OnWhen
    {
        toggled,             ///< the toggle state alone
        toggledAndEnabled    ///< toggled, and enabled as well
    };

    static bool showsOn (const juce::Button&, OnWhen);

    /** buttonOnColourId when on, else buttonColourId. */
    static int bodyColourId (bool on);
    /** textColourOnId when on, else textColourOffId. */
    static int captionColourId (bool on);

    static juce::Colour bodyColour (const juce::Button&, OnWhen);
    static juce::Colour captionColour (const juce::Button&, OnWhen);

    /** While it lives, what is drawn on g is dimmed when the button is disabled: a disabled
        button still shows what it would do, only faded. */
    class DimmedWhenDisabled
    {
    public:
        DimmedWhenDisabled (juce::Graphics&, const juce::Button&);
        ~DimmedWhenDisabled();

    private:
        juce::Graphics& g;
        bool dimmed;

        JUCE_DECLARE_NON_COPYABLE (DimmedWhenDisabled)
    };

    static constexpr float disabledCaptionAlpha = 0.4f;

    //==============================================================================
    enum class HeightIs
    {
        fontHeight,    ///< the font's own height (ascent plus descent)
        pointHeight    ///< a point height: taller by the face's height-to-points factor
    };

    /** The bold caption font of the named face, referenceHeight x factor tall in the given
        convention. */
    static juce::Font captionFont (juce::LookAndFeel& look, const juce::String& faceName,
                                   float referenceHeight, float factor, HeightIs);

    /** The caption on one line, squeezed down to 30 % of its width (unless a look asks for
        another scale) before it is cut; font and colour stay set on g. */
    static void drawCaption (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                             const juce::Font&, juce::Colour,
                             juce::Justification = juce::Justification::centred,
                             float minimumHorizontalScale = captionMinimumScale);

    //==============================================================================
    /** Icon path data (juce::Path::loadPathFromData) under the name a button's "svgtype" gives. */
    struct Icon
    {
        const char* name;
        const void* data;
        std::size_t size;
    };

    /** True when the button's "issvg" property is 1: its caption is an icon instead of text. */
    static bool hasIconCaption (const juce::Button&);

    /** The area an icon caption fills: the bounds inset by trunc(0.06 x height) on every side. */
    static juce::Rectangle<int> iconArea (juce::Rectangle<int> bounds);

    /** Loads the icon named by the button's "svgtype" from the looks' icons, fits it into
        iconArea() with its proportions kept and fills it in the colour. No name, or a name none of
        the icons carries, draws nothing. */
    static void drawIconCaption (juce::Graphics&, const juce::Button&, juce::Colour,
                                 std::initializer_list<Icon> icons);

    static constexpr float captionMinimumScale = 0.3f;
    static constexpr float iconInsetFactor = 0.06f;
};
