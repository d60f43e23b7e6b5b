#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <tuple>

/** The schematic curve of one envelope: a rise for the attack, a fall to the sustain level, a
    flat sustain line and a fall to zero for the release, faintly filled and outlined. It pictures
    the knob positions, not the times they stand for: each segment's width is proportional to
    its knob, and its shape knob slides one Bezier control point along it.

    The path is three cubic segments and a line, so it is rebuilt at once on the message thread
    whenever a value, the colour or the size changes; nothing polls and no thread is involved.
    Message thread only. */
class EnvGraphComp : public juce::Component
{
public:
    /** (attack, decay, sustain, release, attack shape, decay/release shape), knob values 0..1. */
    using EnvInfo = std::tuple<float, float, float, float, float, float>;

    EnvGraphComp();
    ~EnvGraphComp() override;

    /** Rebuilds only when one value differs; a NaN never counts as a change. */
    void setEnvInfo (EnvInfo info);
    void setColorMode (int skinMode);
    void resized() override;

    /** The curve for the values in the box; the path stays open along the bottom line. */
    static juce::Path buildPath (EnvInfo info, juce::Rectangle<float> box);
    /** The curve's box inside a component of these local bounds. */
    static juce::Rectangle<float> drawingBox (juce::Rectangle<float> bounds);

    EnvInfo getEnvInfo() const noexcept                 { return info; }
    const juce::Path& getPath() const noexcept          { return path; }
    juce::Colour getCurveColour() const noexcept        { return curveColour; }
    int getPathBuildCount() const noexcept              { return buildCount; }

private:
    void createPath();

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Rectangle<float> box;
    int colorMode = 0;
    EnvInfo info { 0.1f, 0.5f, 0.7f, 0.1f, 0.5f, 0.5f };
    juce::Colour curveColour { 0xffbbdbf3 };
    juce::Path path;
    juce::DrawablePath drawable;
    int buildCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraphComp)
};
