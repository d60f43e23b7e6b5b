#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framed box behind the small panels beside the keyboard: the frame path filled, a black
    outline along it, and a faint light line along both edges of that outline. Its holder sits
    behind all other children of the panel that owns it. */
class ZuFrameDrawables
{
public:
    ZuFrameDrawables() = default;
    ~ZuFrameDrawables();

    /** Adds the holder to the panel, behind everything. */
    void addTo (juce::Component& panel);

    /** Rebuilds the three drawables from the frame path (the holder stays empty of shapes when
        the path is empty). */
    void update (const juce::Path& frame, juce::Colour fill);

    static constexpr float outlineThickness = 1.5f;
    static constexpr float highlightThickness = 0.5f;
    static constexpr float highlightAlpha = 0.1f;

    juce::DrawablePath fillShape, outlineShape, highlightShape;
    juce::DrawableComposite holder;

private:
    JUCE_DECLARE_NON_COPYABLE (ZuFrameDrawables)
};
