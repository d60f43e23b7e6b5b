#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Paints its component whole into an image of its own and puts that image on the window, so
    the component's pixels depend on what it draws and never on which part of the window a frame
    repaints.

    The window paints each frame into an image that starts at the corner of that frame's dirty
    area, so a component drawn straight into it lands at another offset from frame to frame, and
    the framework's renderer rounds an anti-aliased edge differently at some offsets (and along
    the right edge of a clip that cuts through a shape). A knob turned and turned back could
    then keep an edge pixel a level off what it first showed. Here the component is always drawn
    at the same place within its own pixels: at the fraction of a device pixel where its corner
    falls on the window, so the image is put down by whole pixels, as sharp as straight drawing
    at any scale.

    Nothing is kept between paints: every paint draws the component anew, so whatever repaints
    it (its own repaint, its parent's) shows its current state. Message thread only; the
    component owns it once it is handed over with setCachedComponentImage. */
class PixelStablePainting : public juce::CachedComponentImage
{
public:
    explicit PixelStablePainting (juce::Component& c) noexcept : owner (c) {}

    void paint (juce::Graphics&) override;
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    /** Where the component's top-left corner falls within a device pixel of its window, each
        coordinate in [0, 1): its position on the window's top-level component, through every
        transform on the way, times the window's own scale. */
    static juce::Point<float> devicePhase (const juce::Component&);

private:
    juce::Component& owner;

    JUCE_DECLARE_NON_COPYABLE (PixelStablePainting)
};
