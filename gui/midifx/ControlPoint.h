#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A draggable point of the velocity curve: a disc for a break point (the curve runs through it),
    a cross for a curve point (it bends the curve). It hands every mouse event on to its field,
    which does the editing; it only knows its kind, the edge it is pinned to and its position as
    factors of the field (x 0 = left, y 0 = top). */
class ControlPoint : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    ControlPoint();

    void setBreakPointFlag (bool isBreak);
    /** Factors from a position in the field's coordinates: y over the height held to 0..1, x over
        the width held to at most 1 and at least 0 (break point) or 0.005 (curve point). */
    void updatePosFactor (juce::Point<float> positionInParent);
    void updatePosFactor (const juce::MouseEvent&);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool breakFlag = true;
    int edgeMode = 2;          // 0 pinned left, 1 pinned right, 2 free
    float xFactor = 0.0f;
    float yFactor = 1.0f;
    juce::Colour baseColour = juce::Colour (0xff232629).brighter (2.3f);

private:
    bool isHot() const;

    juce::Rectangle<float> drawRect;
    juce::Path cross;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPoint)
};
