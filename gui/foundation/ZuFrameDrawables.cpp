/*
 * Derives a fill, an outline and a highlight from one frame path and shows them through a single
 * holder component. addTo() attaches that holder to a panel, and update() refills it whenever the
 * frame or colour changes.
 */
#include "gui/foundation/ZuFrameDrawables.h"

ZuFrameDrawables::~ZuFrameDrawables()
{
    holder.removeAllChildren();   // the shapes are members, never owned by the holder
}

void ZuFrameDrawables::addTo (juce::Component& panel)
{
    panel.addAndMakeVisible (holder);
    holder.toBack();
    holder.setInterceptsMouseClicks (false, false);
}

void ZuFrameDrawables::update (const juce::Path& frame, juce::Colour fill)
{
    holder.removeAllChildren();

    if (! frame.isEmpty())
    {
        fillShape.setPath (frame);
        fillShape.setFill (fill);

        juce::Path outline;
        juce::PathStrokeType (outlineThickness).createStrokedPath (outline, frame);
        outlineShape.setPath (outline);
        outlineShape.setFill (juce::Colours::black);

        juce::Path highlight;
        // Strokes the outline's own edges, which lie 0.75 either side of the frame, so each light
        // line covers 0.5 to 1.0 from it.
        juce::PathStrokeType (highlightThickness).createStrokedPath (highlight, outline);
        highlightShape.setPath (highlight);
        highlightShape.setFill (juce::Colours::white.withAlpha (highlightAlpha));
    }

    // Later children paint over earlier ones, so the fill goes in first.
    holder.addAndMakeVisible (fillShape);
    holder.addAndMakeVisible (outlineShape);
    holder.addAndMakeVisible (highlightShape);
}
