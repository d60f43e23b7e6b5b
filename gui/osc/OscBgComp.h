#pragma once

#include "gui/foundation/Vantor_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The oscillator section's background: a body, a header strip and the title "OSCILLATOR",
    kept as three shapes built once per size or colour change; the component is opaque and
    buffered to an image, so ordinary repaints draw a cached picture. The section panel copies its skin mode in and sets the header height. */
class OscBgComp : public juce::Component
{
public:
    explicit OscBgComp (juce::Colour colour);
    ~OscBgComp() override;

    /** Rebuilds the three shapes from the current size, header height and skin mode. */
    void createBgPath();

    void resized() override;
    void paint (juce::Graphics&) override;

    juce::SharedResourcePointer<Vantor_ColorTheme> theme;
    juce::Colour bgColor;
    int headerHeight = 10;
    int skinMode = 0;

    static constexpr float cornerSize = 0.0f;        // the theme's panel corner, square as built
    static constexpr float titleHeightFactor = 0.6f; // of the header strip

private:
    struct Shape { juce::Path path; juce::Colour fill; };
    std::array<Shape, 3> shapes;   // body, header strip, title

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscBgComp)
};
