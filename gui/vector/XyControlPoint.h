#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"
#include "gui/vector/XyConstrainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The round handle of a breakpoint pad. It knows its position as factors 0..1 (x to the right,
    y upwards) and hands its mouse gestures to the first pad above it, which drags it. */
class XyControlPoint : public juce::Component
{
public:
    /** A pad other than the breakpoint editor's that drags its handles: a handle's press
        selects it there and starts the drag (the event is in the pad's coordinates). */
    struct Pad
    {
        virtual ~Pad() = default;
        virtual void pointPressed (XyControlPoint& point, const juce::MouseEvent& inPad) = 0;
    };

    XyControlPoint();
    ~XyControlPoint() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Fill: the accent of the mode brightened; outline: that fill darkened. Repaints. */
    void setSkinMode (int mode);
    /** The bounds in the parent, as floats. */
    juce::Rectangle<float> getRect() const;
    /** Stores the factors; neither moves nor repaints the handle. */
    void setPosFactor (juce::Point<float> f) noexcept { posFactor = f; }
    juce::Point<float> getPosFactor() const noexcept { return posFactor; }
    void drawCtrlPoint (juce::Graphics&);

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    XyConstrainer constrainer;
    juce::Point<float> posFactor { 0.0f, 1.0f };
    juce::Rectangle<float> pointRect;
    int skinMode = 0;
    juce::Colour fillColour, outlineColour;

private:
    bool isHighlighted() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyControlPoint)
};
